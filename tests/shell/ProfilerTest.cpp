/*
 * Checks the profiler against a fake clock, so that durations are exact and no test waits. Slots
 * are timed by a pair of Start and Stop or by a Scope, and add up from BeginFrame until the next
 * BeginFrame clears them.
 */
#include "shell/Profiler.h"

#include "platform/os/Clock.h"
#include "shell/Console.h"
#include "tests/support/Sandbox.h"

namespace {

class ProfilerTest : public SandboxTest {
protected:
    // A new profiler is switched off and would time nothing.
    ProfilerTest() { m_Profiler.SetEnabled(1); }

    double Time(unsigned uSlot, double dSeconds) {
        m_Profiler.Start(uSlot);
        m_Clock.Advance(dSeconds);
        return m_Profiler.Stop(uSlot);
    }

    // Declared before the profiler, so the clock is in place before the profiler is constructed
    // and is destroyed after it.
    plat::FakeClock m_Clock;
    EProfiler m_Profiler;
};

TEST_F(ProfilerTest, ASlotSumsItsRunsWithinOneFrame) {
    m_Profiler.BeginFrame();
    m_Profiler.Start(511);
    m_Clock.Advance(4.0);
    EXPECT_DOUBLE_EQ(Time(511, 0.5), 0.5); // the second start counts
    EXPECT_DOUBLE_EQ(Time(511, 0.25), 0.25);
    m_Profiler.EndFrame();

    // The 4 seconds before the second Start are lost to the slot, 0.5 + 0.25, but still count in
    // the frame.
    EXPECT_DOUBLE_EQ(m_Profiler.GetSlot(511).dSeconds, 0.75);
    EXPECT_DOUBLE_EQ(m_Profiler.GetFrameSeconds(), 4.75);

    m_Profiler.BeginFrame();
    EXPECT_EQ(m_Profiler.GetSlot(511).dSeconds, 0.0);
}

TEST_F(ProfilerTest, AScopeTimesItsSlotHoweverItIsLeft) {
    m_Profiler.BeginFrame();
    // Leaving early adds 0.5 and the full run 0.75, which makes the 1.25 expected below.
    const auto LeaveEarly = [this](bool bEarly) {
        const EProfiler::Scope timed(m_Profiler, 3);
        m_Clock.Advance(0.5);
        if (bEarly) {
            return;
        }
        m_Clock.Advance(0.25);
    };
    LeaveEarly(true);
    LeaveEarly(false);
    m_Clock.Advance(4.0); // outside both scopes
    EXPECT_DOUBLE_EQ(m_Profiler.GetSlot(3).dSeconds, 1.25);
}

int64_t s_iOtherCounter = 0;

TEST_F(ProfilerTest, AnotherCounterTimesTheSlotsUntilTheDefaultIsGivenBack) {
    m_Profiler.SetCounterSource([] { return s_iOtherCounter; });
    m_Profiler.BeginFrame();
    m_Profiler.Start(7);
    m_Clock.Advance(3.0); // the program's counter moves, the given one does not
    s_iOtherCounter += plat::COUNTER_FREQUENCY / 4;
    EXPECT_DOUBLE_EQ(m_Profiler.Stop(7), 0.25);
    m_Profiler.EndFrame();
    EXPECT_DOUBLE_EQ(m_Profiler.GetFrameSeconds(), 0.25);

    // Null gives back the default counter, which follows the fake clock again.
    m_Profiler.SetCounterSource(nullptr);
    EXPECT_DOUBLE_EQ(Time(7, 0.5), 0.5);
}

TEST_F(ProfilerTest, TimesNothingOutsideTheTableOrWhenDisabled) {
    EXPECT_EQ(Time(MAX_PROFILER_SLOTS, 1.0), 0.0);

    m_Profiler.Disable();
    EXPECT_EQ(Time(0, 1.0), 0.0);
    EXPECT_EQ(m_Profiler.GetSlot(0).dSeconds, 0.0);
}

TEST_F(ProfilerTest, TheConsoleValueSwitchesTheProgramsProfilerAlone) {
    // The console value belongs to g_Profiler; other instances keep their own switch, as the
    // checks in both directions show.
    g_Console.ExecCommand("Profiler 1");
    EXPECT_TRUE(g_Profiler.IsEnabled());
    EXPECT_FALSE(EProfiler().IsEnabled());

    g_Profiler.Disable();
    EXPECT_TRUE(m_Profiler.IsEnabled());
    EXPECT_FALSE(g_Profiler.IsEnabled());
}

} // namespace
