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

    // A thread that sleeps on the clock holds one of these while it runs, so a virtual clock
    // knows whom to wait for.
    class Sleeper : NoCopy {
    public:
        explicit Sleeper(AudioClock &clock) : m_Clock(clock) {}
        ~Sleeper();

        // Returns once iMilliseconds of the clock's time have passed, or at once after bKeepOn
        // was cleared and WakeAll called.
        void SleepFor(int iMilliseconds, const std::atomic<bool> &bKeepOn);

    private:
        void Settle();

        AudioClock &m_Clock;
        bool m_bOwed = false; // woken by Advance and not asleep again yet
    };

    // Ends every sleep whose flag was cleared.
    void WakeAll();

    // Ends every sleep now, as if its time had come: on a virtual clock the next Advance waits
    // for the sleepers to settle again.
    void ReleaseAll();

    // Virtual clock: moves on by iFrames, then waits until every thread whose sleep ended by then
    // has done its work and sleeps again (or has ended).
    void Advance(int iFrames);

    int64_t NowFrames() const { return m_iNow.load(); }

private:
    friend class Sleeper;

    void WaitForSettled(std::unique_lock<std::mutex> &lock);

    const int m_iFramesPerSecond;
    bool m_bVirtual = false;

    struct Wait {
        int64_t iWake = 0;
        bool bReleased = false; // Advance passed iWake and waits for the sleeper to settle
    };

    std::mutex m_Mutex;
    std::condition_variable m_TimeMoved;
    std::condition_variable m_SleeperSettled;
    std::atomic<int64_t> m_iNow = 0;
    std::vector<Wait *> m_Waits; // virtual sleepers, in no order
    int m_iOwed = 0;             // released sleepers that have not settled
};

} // namespace plat
