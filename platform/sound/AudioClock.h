// platform/sound/AudioClock.h: the time that the mixer and the music thread keep
//
// A real clock runs with the wall clock while a sound card plays. A virtual one moves only when
// the device renders samples; then a thread that sleeps on it wakes at the sample where its
// sleep ends, does its work, and the rendering waits until it sleeps again. Thus a headless run
// with a fixed frame time produces the same samples every time, music included.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/os/NoCopy.h"

namespace plat {

class AudioClock : NoCopy {
public:
    explicit AudioClock(int iFramesPerSecond) : m_iFramesPerSecond(iFramesPerSecond) {}

    void SetVirtual(bool bVirtual) { m_bVirtual = bVirtual; }
    bool IsVirtual() const { return m_bVirtual; }

    class Sleeper;

private:
    struct Wait {
        int64_t iWake = 0;
        Sleeper *pSleeper = nullptr;
        bool bReleased = false;
    };

public:
    // A thread that sleeps on the clock holds one of these while it runs, so a virtual clock
    // knows whom to wait for.
    class Sleeper : NoCopy {
    public:
        explicit Sleeper(AudioClock &clock) : m_Clock(clock) {}
        ~Sleeper();

        // Returns once iMilliseconds of the clock's time have passed, at once after bKeepOn
        // was cleared and WakeAll called, or after a Nudge.
        void SleepFor(int iMilliseconds, const std::atomic<bool> &bKeepOn);

        // From another thread: ends the sleep now, or the next one at its start. On a virtual
        // clock the next Advance waits until the sleeper sleeps again.
        void Nudge();

    private:
        friend class AudioClock;

        void Settle();
        void CountOwed();

        AudioClock &m_Clock;
        // All under the clock's mutex
        Wait *m_pWait = nullptr;
        int m_iOwed = 0; // passes that Advance waits for
        bool m_bNudged = false;
    };

    // Ends every sleep whose flag was cleared.
    void WakeAll();

    // Virtual clock: moves on by iFrames, then waits until every thread whose sleep ended by then
    // has done its work and sleeps again (or has ended).
    void Advance(int iFrames);

    int64_t NowFrames() const { return m_iNow.load(); }

    // Threads asleep on a virtual clock, so that a test can wait for one to fall asleep.
    int CountSleepers();

private:
    void Release(Wait *pWait);
    void WaitForSettled(std::unique_lock<std::mutex> &lock);

    const int m_iFramesPerSecond;
    bool m_bVirtual = false;

    std::mutex m_Mutex;
    std::condition_variable m_TimeMoved;
    std::condition_variable m_SleeperSettled;
    std::atomic<int64_t> m_iNow = 0;
    std::vector<Wait *> m_Waits; // in no order
    int m_iOwed = 0;             // passes of released sleepers that have not settled
};

} // namespace plat
