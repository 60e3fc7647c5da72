/*
 * Runs one fixed sequence of timer commands on a fake clock, once with the high-resolution counter
 * and once with only the millisecond tick, and expects the same answers from both.
 */
#include "shell/Timer.h"

#include <gtest/gtest.h>

#include "platform/os/Clock.h"

namespace {

TEST(TimerTest, CommandsOnTheCounterAndOnTheMillisecondTick) {
    // 40 days are 3,456,000,000 milliseconds, more than a signed 32-bit number holds.
    constexpr double UPTIME = 40 * 24 * 3600.0;
    // Times build on the steps before: 1.5 + 0.002 + 0.498 gives 2.0 at the stop, the 3 seconds
    // after it do not count, and TIMER_ADVANCE adds 0.1. An unknown command gives -1.
    const struct {
        double dWait;
        int iCommand;
        double dResult;
    } steps[] = {
        {0.0, TIMER_RESET, 0.0},
        {1.5, TIMER_SINCE_LAST_CALL, 1.5},
        {0.0, TIMER_SINCE_LAST_CALL, 0.0},
        {0.002, TIMER_SINCE_LAST_CALL, 0.002},
        {0.498, TIMER_STOP, 0.0},
        {3.0, TIMER_SINCE_RESET, 2.0},
        {0.0, TIMER_ABSOLUTE_TIME, UPTIME + 5.0},
        {1.0, TIMER_STOP, 0.0}, // a second stop does not move the first
        {0.0, TIMER_ADVANCE, 0.0},
        {0.0, TIMER_SINCE_RESET, 2.1},
        {0.0, TIMER_SINCE_LAST_CALL, 0.1},
        {1.0, TIMER_START, 0.0},
        {1.0, TIMER_SINCE_RESET, 3.1},
        {0.0, TIMER_ADVANCE, 0.0}, // nothing while it runs
        {0.0, TIMER_SINCE_LAST_CALL, 1.0},
        {1.0, TIMER_START, 0.0},
        {0.0, TIMER_SINCE_RESET, 4.1},
        {0.0, TIMER_STOP, 0.0},
        {1.0, TIMER_RESET, 0.0},
        {1.0, TIMER_SINCE_RESET, 1.0},
        {0.0, 7, -1.0},
    };

    for (const bool bHasCounter : {true, false}) {
        plat::FakeClock clock(UPTIME, bHasCounter);
        ETimer timer;
        for (const auto &step : steps) {
            clock.Advance(step.dWait);
            EXPECT_NEAR(timer.Query(step.iCommand), step.dResult, 1e-9)
                << "step " << &step - steps << ", counter " << bHasCounter;
        }
    }
}

} // namespace
