// shell/Timer.h: the engine's clock, in seconds
#pragma once

#include <cstdint>

enum {
    TIMER_RESET,
    TIMER_START,
    TIMER_STOP,
    TIMER_ADVANCE,       // a stopped timer moves on by 0.1 s
    TIMER_ABSOLUTE_TIME, // since the machine started: too large for a float
    TIMER_SINCE_RESET,
    TIMER_SINCE_LAST_CALL,
};

// A stopwatch on the performance counter, or on the millisecond tick where there is none.
class ETimer {
public:
    ETimer();

    // The time for the three queries, 0 for the other commands, -1 for an unknown one.
    double Query(int iCommand);

private:
    int64_t ReadClock() const;
    double ToSeconds(int64_t iCounts) const;

    bool m_bHasCounter;
    int64_t m_iFrequency;
    int64_t m_iBaseTime = 0;
    int64_t m_iStopTime = 0;
    int64_t m_iLastCallTime = 0;
    bool m_bStopped = false;
};

// The one timer that the whole program shares.
double QueryTimer(int iCommand);
