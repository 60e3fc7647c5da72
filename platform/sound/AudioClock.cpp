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

// The caller holds the clock's mutex.
void AudioClock::Sleeper::Settle() {
    if (m_bOwed) {
        m_bOwed = false;
        --m_Clock.m_iOwed;
        m_Clock.m_SleeperSettled.notify_all();
    }
}

void AudioClock::Sleeper::SleepFor(int iMilliseconds, const std::atomic<bool> &bKeepOn) {
    AudioClock &clock = m_Clock;
    std::unique_lock lock(clock.m_Mutex);
    Settle();
    if (!bKeepOn) {
        return;
    }
    Wait wait;
    wait.iWake =
        clock.m_iNow + static_cast<int64_t>(iMilliseconds) * clock.m_iFramesPerSecond / 1000;
    clock.m_Waits.push_back(&wait);
    const auto over = [&] { return wait.bReleased || !bKeepOn; };
    if (clock.m_bVirtual) {
        clock.m_TimeMoved.wait(lock, over);
    } else {
        clock.m_TimeMoved.wait_for(lock, std::chrono::milliseconds(iMilliseconds), over);
    }
    if (wait.bReleased) {
        m_bOwed = clock.m_bVirtual;
    } else {
        std::erase(clock.m_Waits, &wait);
    }
}

void AudioClock::WakeAll() {
    const std::lock_guard lock(m_Mutex);
    m_TimeMoved.notify_all();
}

void AudioClock::ReleaseAll() {
    const std::lock_guard lock(m_Mutex);
    for (Wait *pWait : m_Waits) {
        pWait->bReleased = true;
        m_iOwed += m_bVirtual ? 1 : 0;
    }
    m_Waits.clear();
    m_TimeMoved.notify_all();
}

void AudioClock::Advance(int iFrames) {
    std::unique_lock lock(m_Mutex);
    if (m_bVirtual) {
        WaitForSettled(lock); // sleepers that ReleaseAll woke finish first
    }
    m_iNow += iFrames;
    if (!m_bVirtual) {
        return;
    }
    const auto due = [this](const Wait *pWait) { return pWait->iWake <= m_iNow; };
    bool bReleased = false;
    for (Wait *pWait : m_Waits) {
        if (due(pWait)) {
            pWait->bReleased = true;
            ++m_iOwed;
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
