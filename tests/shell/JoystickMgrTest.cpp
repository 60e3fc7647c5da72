/*
 * Runs the joystick manager against virtual controllers and a recording haptic device. A test
 * writes the effect files and plugs in controllers first, because both are picked up when the
 * application starts; after that it polls and calls the manager. The haptic device returns its
 * calls as text, numbered by effect, and TakeCalls also empties the record, so each check sees
 * only what happened since the last one.
 */
#include "shell/JoystickMgr.h"

#include <deque>
#include <set>

#include "platform/input/EffectFile.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/os/Number.h"
#include "platform/os/Random.h"
#include "shell/Application.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "tests/support/Application.h"
#include "tests/support/GameStandIn.h"

namespace {

using testing::AnyOf;
using testing::HasSubstr;

// The steering value counts from 1: this selects controller 0, and 0 stands for none.
constexpr const char *WITH_FIRST_CONTROLLER = "StartMenu 1\nsteering 1\n";

class JoystickMgrTest : public ApplicationTest {
protected:
    plat::VirtualJoystick &Plug(const plat::VirtualJoystickDesc &desc = {}) {
        return m_Joysticks.emplace_back(desc);
    }

    // The files of the six groups, with so many effects each.
    static void WriteEffects(const std::array<size_t, NUM_FORCE_GROUPS> &counts) {
        // Same order as the force groups. Effects are numbered through the files in this order,
        // and the expected calls rely on it.
        const char *const names[] = {"slizg", "zwir", "spring", "hit0", "hit1", "hitbig"};
        for (size_t i = 0; i < counts.size(); ++i) {
            const std::vector<plat::EffectDesc> effects(counts[i], {.uDuration = 100});
            plat::WriteEffectFile(plat::Format("effects\\ff\\%s.ffe", names[i]).c_str(), effects);
        }
    }

    // Effect files must be written before this call. The returned device belongs to the controller
    // in m_Joysticks and goes away with it.
    plat::RecordingHaptic &StartWithForceFeedback() {
        plat::RecordingHaptic *pHaptic = Plug({.bForceFeedback = true}).GetHaptic();
        Start(WITH_FIRST_CONTROLLER);
        m_Game.m_bRacing = true;
        return *pHaptic;
    }

    // The first poll only acquires the controller.
    void PollTwice() {
        PollInput();
        PollInput();
    }

    // A deque, because references handed out by Plug must stay valid when more controllers are
    // added.
    std::deque<plat::VirtualJoystick> m_Joysticks;

    GameStandIn m_Game;
};

TEST_F(JoystickMgrTest, OfNineControllersEightAreListedAndNoneIsTakenUnasked) {
    for (int i = 0; i < 9; ++i) {
        Plug({.szName = plat::Format("Pad %i", i).c_str(), .bForceFeedback = true});
    }
    WriteEffects({1, 1, 1, 1, 1, 1});
    // Only eight are listed, so number 9 does not exist and the setting falls back to 0 rather
    // than to another controller.
    Start("StartMenu 1\nsteering 9\n");

    EXPECT_EQ(g_JoystickMgr.GetControllerCount(), 8);
    EXPECT_STREQ(g_JoystickMgr.GetControllerName(7), "Pad 7");
    EXPECT_STREQ(g_JoystickMgr.GetControllerName(8), "*");
    EXPECT_STREQ(g_JoystickMgr.GetControllerName(-1), "*");
    EXPECT_EQ(g_Config.steering, 0);

    m_Joysticks[0].SetAxis(plat::JOYSTICK_X, 32767);
    PollTwice();
    g_JoystickMgr.StartHitEffect(true);
    EXPECT_EQ(g_JoystickMgr.GetSelectedController(), NO_CONTROLLER);
    EXPECT_EQ(g_JoystickMgr.GetSteering(), 0.0f);
    EXPECT_EQ(m_Joysticks[0].GetHaptic()->TakeCalls(), "");
}

TEST_F(JoystickMgrTest, TheThrottleIsTheYAxisPlusTheFirstSlider) {
    // Y alone gives 1. The seventh axis is the first slider and adds another 1; the eighth adds
    // nothing, nor do the axes between Y and the slider.
    const std::pair<int, float> cases[] = {{2, 1.0f}, {6, 1.0f}, {7, 2.0f}, {8, 2.0f}};
    for (const auto &[iAxes, fThrottle] : cases) {
        plat::VirtualJoystick &wheel = Plug({.iAxes = iAxes});
        wheel.SetAxis(plat::JOYSTICK_X, -16384);
        for (int i = plat::JOYSTICK_Y; i < iAxes; ++i) {
            wheel.SetAxis(static_cast<plat::JoystickAxis>(i), 32767);
        }
    }
    Start();

    for (int i = 0; i < std::ssize(cases); ++i) {
        g_JoystickMgr.SelectController(i);
        PollTwice();
        // -16384 is half of the negative range of 32768.
        EXPECT_EQ(g_JoystickMgr.GetSteering(), -0.5f) << i;
        EXPECT_EQ(g_JoystickMgr.GetThrottle(), cases[i].second) << i;
    }
}

TEST_F(JoystickMgrTest, AnUnpluggedControllerIsReportedOnceAndLetsGoOfEverything) {
    WriteEffects({1, 1, 1, 1, 1, 1});
    plat::VirtualJoystick &wheel = Plug({.bForceFeedback = true});
    Start(WITH_FIRST_CONTROLLER);
    // Controller buttons follow from input 260, so 262 is button 2.
    g_CommandMgr.m_Bindings[COMMAND_HORN] = {262, 0};
    wheel.SetAxis(plat::JOYSTICK_X, 32767);
    wheel.SetButton(2, true);
    PollTwice();
    ASSERT_TRUE(g_CommandMgr.IsCommandDown(COMMAND_HORN));

    // Destroying the virtual device is what unplugs it. The reference wheel must not be used after
    // this.
    m_Joysticks.clear();
    PollTwice();
    g_JoystickMgr.StartHitEffect(true);
    EXPECT_FALSE(g_CommandMgr.IsCommandDown(COMMAND_HORN));
    EXPECT_EQ(g_JoystickMgr.GetSteering(), 0.0f);
    EXPECT_EQ(
        std::ranges::count(ReadLines("!console.txt"), "Game controller unplugged: Virtual wheel"),
        1);
}

TEST_F(JoystickMgrTest, TheControllerIsDeadInTheBackgroundAndComesBack) {
    Plug().SetButton(0, true);
    Start(WITH_FIRST_CONTROLLER);
    // The return to true shows that the controller is acquired again; the first of the two polls
    // does that.
    for (const bool bFocused : {true, false, true}) {
        plat::InjectFocus(g_hWnd, bFocused);
        PollTwice();
        EXPECT_EQ(g_CommandMgr.IsInputDown(260), bFocused);
    }
}

TEST_F(JoystickMgrTest, TheControllerFollowsTheFocusOfTheWindowItWasGiven) {
    const plat::WindowHandle hWindow = plat::OpenWindow({.szTitle = "Own"});
    plat::BringWindowToTop(hWindow);
    Plug().SetButton(0, true);
    g_JoystickMgr.Init(hWindow);
    g_JoystickMgr.SelectController(0);

    for (const bool bFocused : {true, false}) {
        plat::InjectFocus(hWindow, bFocused);
        // The application's loop is not running, so the focus message has to be delivered by hand
        // before the manager can notice it.
        for (plat::Message message; plat::TakeMessage(&message);) {
            plat::DispatchMessage(message);
        }
        g_JoystickMgr.Poll();
        g_JoystickMgr.Poll();
        EXPECT_EQ(g_CommandMgr.IsInputDown(260), bFocused);
    }
    g_JoystickMgr.Release();
}

TEST_F(JoystickMgrTest, TenEffectsAreSharedOutInFileOrder) {
    // Fourteen effects for ten places: slide gets 0 to 3, gravel 4 to 7, spring 8 and the first
    // small hit file 9. The rest of that file and the last two groups get nothing.
    WriteEffects({4, 4, 1, 3, 1, 1});
    plat::RecordingHaptic &haptic = StartWithForceFeedback();
    EXPECT_EQ(haptic.GetUploads().size(), 10u);
    haptic.TakeCalls();

    g_JoystickMgr.StartSurfaceEffect(FORCE_GROUP_SLIDE);
    // Effect 8 is the spring, which was running since the start and has to make way.
    EXPECT_EQ(haptic.TakeCalls(), "stop 8, loop 0, loop 1, loop 2, loop 3");
    g_JoystickMgr.StartSurfaceEffect(FORCE_GROUP_GRAVEL);
    EXPECT_EQ(haptic.TakeCalls(), "stop 0, stop 1, stop 2, stop 3, loop 4, loop 5, loop 6, loop 7");
    g_JoystickMgr.StartHitEffect(true);
    EXPECT_EQ(haptic.TakeCalls(), "");

    std::set<std::string> smallHits;
    plat::SeedRandom(1);
    // A small hit picks one of two groups at random, and one of them is empty here. The fixed seed
    // makes the eight draws repeatable.
    for (int i = 0; i < 8; ++i) {
        g_JoystickMgr.StartHitEffect(false);
        smallHits.insert(haptic.TakeCalls());
    }
    EXPECT_THAT(smallHits, testing::ElementsAre("", "play 9"));
}

TEST_F(JoystickMgrTest, TheSpringGivesWayToASurfaceAndComesBack) {
    WriteEffects({1, 1, 2, 1, 1, 1});
    plat::RecordingHaptic &haptic = StartWithForceFeedback();
    // The effects are slide 0, gravel 1, spring 2 and 3, small hits 4 and 5, big hit 6. Loading
    // stops each effect, starts the spring and ends with a small hit from either group.
    const std::string sLoading = "stop 0, stop 1, stop 2, stop 3, loop 2, stop 4, stop 5, stop 6, ";
    EXPECT_THAT(haptic.TakeCalls(), AnyOf(sLoading + "play 4", sLoading + "play 5"));

    g_JoystickMgr.UpdateSpringEffect();
    EXPECT_EQ(haptic.TakeCalls(), "");

    // While the surface effect runs, updating the spring adds no call; a hit plays on top without
    // stopping anything.
    g_JoystickMgr.StartSurfaceEffect(FORCE_GROUP_GRAVEL);
    g_JoystickMgr.UpdateSpringEffect();
    g_JoystickMgr.StartHitEffect(true);
    EXPECT_EQ(haptic.TakeCalls(), "stop 2, loop 1, play 6");
    EXPECT_EQ(g_JoystickMgr.GetRunningSurfaceGroup(), FORCE_GROUP_GRAVEL);

    // Outside a race no surface effect starts, so gravel is merely stopped and the spring returns.
    m_Game.m_bRacing = false;
    g_JoystickMgr.StartSurfaceEffect(FORCE_GROUP_SLIDE);
    g_JoystickMgr.StopSurfaceEffect();
    g_JoystickMgr.UpdateSpringEffect();
    EXPECT_EQ(haptic.TakeCalls(), "stop 1, loop 2");
}

TEST_F(JoystickMgrTest, ChoosingNoControllerKeepsTheSelectionButNotItsEffects) {
    WriteEffects({1, 0, 1, 0, 0, 1});
    plat::RecordingHaptic &haptic = StartWithForceFeedback();
    g_JoystickMgr.StartSurfaceEffect(FORCE_GROUP_SLIDE);
    haptic.TakeCalls();

    g_JoystickMgr.SelectController(NO_CONTROLLER);
    g_JoystickMgr.StartHitEffect(true);
    g_JoystickMgr.StopSurfaceEffect();
    g_JoystickMgr.UpdateSpringEffect();
    // The three uploaded effects are erased once, and the calls after that no longer reach the
    // device.
    EXPECT_EQ(haptic.TakeCalls(), "erase 0, erase 1, erase 2");
    EXPECT_EQ(g_JoystickMgr.GetSelectedController(), 0);
}

TEST_F(JoystickMgrTest, TheDemosEffectsAllFitAndADamagedFileCostsOnlyItsGroup) {
    CopyDemoData();
    // The header claims far more data than follows. The string is split because F would otherwise
    // be read as another digit of the escape \x7F.
    WriteFile("effects\\ff\\spring.ffe", "RIFF\xFF\xFF\xFF\x7F"
                                         "FORC");
    plat::RecordingHaptic &haptic = StartWithForceFeedback();
    haptic.TakeCalls();

    g_JoystickMgr.UpdateSpringEffect();
    g_JoystickMgr.StartHitEffect(true);
    // The spring has no effect left and stays silent, while one big hit plays both effects of its
    // group.
    EXPECT_EQ(haptic.TakeCalls(), "play 5, play 6");
    EXPECT_THAT(ReadLines("!error.txt"), testing::ElementsAre(HasSubstr("spring.ffe")));
}

} // namespace
