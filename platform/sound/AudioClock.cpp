#include "platform/sound/AudioClock.h"

#include <chrono>

#include "platform/os/Log.h"

namespace plat {

namespace {

// A music pass takes well under a millisecond; a sleeper that has not settled in this long is
// stuck, and the mixer goes on without it rather than freeze the game.
constexpr auto MAX_SETTLE_WAIT = std::chrono::seconds(2);

} // namespace

AudioClock::Sleeper::~Sleeper() {
    const std::lock_guard lock(m_Clock.m_Mutex);
    Settle();
}

void AudioClock::Sleeper::Settle() {
    if (m_iOwed) {
        m_Clock.m_iOwed -= m_iOwed;
        m_iOwed = 0;
        m_Clock.m_SleeperSettled.notify_all();
    }
}

void AudioClock::Sleeper::CountOwed() {
    if (m_Clock.m_bVirtual) {
        ++m_iOwed;
        ++m_Clock.m_iOwed;
    }
}

void AudioClock::Sleeper::SleepFor(int iMilliseconds, const std::atomic<bool> &bKeepOn) {
    AudioClock &clock = m_Clock;
    std::unique_lock lock(clock.m_Mutex);
    if (m_bNudged) {
        m_bNudged = false; // its pass is owed until the next sleep
        return;
    }
    Settle();
    if (!bKeepOn) {
        return;
    }
    Wait wait;
    wait.iWake =
        clock.m_iNow + static_cast<int64_t>(iMilliseconds) * clock.m_iFramesPerSecond / 1000;
    wait.pSleeper = this;
    clock.m_Waits.push_back(&wait);
    m_pWait = &wait;
    const auto over = [&] { return wait.bReleased || !bKeepOn; };
    if (clock.m_bVirtual) {
        clock.m_TimeMoved.wait(lock, over);
    } else {
        clock.m_TimeMoved.wait_for(lock, std::chrono::milliseconds(iMilliseconds), over);
    }
    m_pWait = nullptr;
    if (!wait.bReleased) {
        std::erase(clock.m_Waits, &wait);
    }
}

void AudioClock::Sleeper::Nudge() {
    const std::lock_guard lock(m_Clock.m_Mutex);
    if (m_pWait) {
        m_Clock.Release(m_pWait);
        std::erase(m_Clock.m_Waits, m_pWait);
    } else if (!m_bNudged) {
        m_bNudged = true;
        CountOwed();
    }
    m_Clock.m_TimeMoved.notify_all();
}

int AudioClock::CountSleepers() {
    const std::lock_guard lock(m_Mutex);
    return static_cast<int>(m_Waits.size());
}

void AudioClock::WakeAll() {
    const std::lock_guard lock(m_Mutex);
    m_TimeMoved.notify_all();
}

// The caller holds the mutex and takes the wait off the list.
void AudioClock::Release(Wait *pWait) {
    pWait->bReleased = true;
    pWait->pSleeper->CountOwed();
}

void AudioClock::Advance(int iFrames) {
    std::unique_lock lock(m_Mutex);
    if (!m_bVirtual) {
        m_iNow += iFrames;
        return;
    }
    WaitForSettled(lock); // nudged sleepers finish first
    m_iNow += iFrames;
    const auto due = [this](const Wait *pWait) { return pWait->iWake <= m_iNow; };
    bool bReleased = false;
    for (Wait *pWait : m_Waits) {
        if (due(pWait)) {
            Release(pWait);
            bReleased = true;
        }
    }
    if (!bReleased) {
        return;
    }
    std::erase_if(m_Waits, due);
    m_TimeMoved.notify_all();
    WaitForSettled(lock);
}

void AudioClock::WaitForSettled(std::unique_lock<std::mutex> &lock) {
    if (!m_SleeperSettled.wait_for(lock, MAX_SETTLE_WAIT, [this] { return m_iOwed <= 0; })) {
        Log("A thread on the audio clock did not sleep again; the mixer goes on without it");
        m_iOwed = 0;
    }
}

} // namespace plat
