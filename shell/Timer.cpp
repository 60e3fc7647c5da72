/*
 * Keeps a time that can be stopped, stepped and resumed, as marks in clock counts that become
 * seconds only on return. Query reads the clock once, so a command works from a single moment, and
 * takes the stop time as the present while stopped.
 */
#include "shell/Timer.h"

#include "platform/os/Clock.h"

namespace {

constexpr int64_t TICK_FREQUENCY = 1000;
constexpr int64_t ADVANCES_PER_SECOND = 10;

} // namespace

ETimer::ETimer()
    : m_bHasCounter(plat::CounterFrequency() != 0),
      m_iFrequency(m_bHasCounter ? plat::CounterFrequency() : TICK_FREQUENCY) {}

double ETimer::Query(int iCommand) {
    const int64_t iClock = ReadClock();
    const int64_t iNow = m_bStopped ? m_iStopTime : iClock;

    switch (iCommand) {
    case TIMER_RESET:
        m_iBaseTime = m_iLastCallTime = iClock;
        m_bStopped = false;
        return 0.0;
    case TIMER_START:
        // Stopped at 300 and started at 500, the base moves on by 200, so the pause is not
        // counted. While running, the difference is 0.
        m_iBaseTime += iClock - iNow;
        m_iLastCallTime = iClock;
        m_bStopped = false;
        return 0.0;
    case TIMER_STOP:
        if (!m_bStopped) {
            m_iStopTime = m_iLastCallTime = iClock;
            m_bStopped = true;
        }
        return 0.0;
    case TIMER_ADVANCE:
        m_iStopTime += m_iFrequency / ADVANCES_PER_SECOND;
        return 0.0;
    case TIMER_ABSOLUTE_TIME:
        return ToSeconds(iClock);
    case TIMER_SINCE_RESET:
        return ToSeconds(iNow - m_iBaseTime);
    case TIMER_SINCE_LAST_CALL: {
        const int64_t iElapsed = iNow - m_iLastCallTime;
        m_iLastCallTime = iNow;
        return ToSeconds(iElapsed);
    }
    default:
        return -1.0;
    }
}

int64_t ETimer::ReadClock() const {
    return m_bHasCounter ? plat::ReadCounter() : plat::TickMilliseconds();
}

double ETimer::ToSeconds(int64_t iCounts) const {
    return static_cast<double>(iCounts) / static_cast<double>(m_iFrequency);
}

double QueryTimer(int iCommand) {
    static ETimer s_Timer;
    return s_Timer.Query(iCommand);
}
