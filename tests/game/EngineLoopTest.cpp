// The engine under the real main loop.
#include "game/MainGame.h"
#include "game/Menu.h"
#include "tests/support/Application.h"
#include "tests/support/CallTrace.h"
#include "world/Engine.h"

namespace {

// World changes and key presses are driven here through the application's own frames. A world
// asked for during a frame has to wait until that frame's steps are over, and a later request
// replaces an earlier one. Keys reach the game only while the menu is inactive.
class EngineLoopTest : public ApplicationTest {};

TEST_F(EngineLoopTest, TheLastWorldRequestedInsideAFrameStartsOnceAfterIt) {
    WriteFile("first.w", "light\nname first\n");
    WriteFile("second.w", "light\nname second\n");
    StartInPlay();
    g_Engine.m_bWorldRendering = true;

    CallTrace trace;
    trace.m_OnCall = [](const std::string &sMethod) {
        if (sMethod == "EEngineObject::Update") {
            g_Engine.SetWorldToStart("first.w");
            g_Engine.SetWorldToStart("second.w");
        }
    };
    RunFrames(1);
    // Without this, each later frame would request the worlds again and the count of one start
    // would fail.
    trace.m_OnCall = nullptr;
    const auto itStart = std::ranges::find(trace.m_Calls, "CMainGame::OnStartWorld");
    EXPECT_LT(std::ranges::find(trace.m_Calls, "EPVS::InitIfNeeded"), itStart);
    // A start that never came would leave the iterator at the end, which the comparison above
    // would accept.
    EXPECT_NE(itStart, trace.m_Calls.end());

    RunFrames(3);
    EXPECT_EQ(std::ranges::count(trace.m_Calls, "CMainGame::OnStartWorld"), 1);
    EXPECT_STREQ(g_Engine.GetLoadedWorld(), "second.w");
    EXPECT_TRUE(g_Engine.FindObject("second", true));
    EXPECT_FALSE(g_Engine.m_bWorldRendering || g_Engine.m_bWorldChangePending);
}

TEST_F(EngineLoopTest, TheGameSeesNoKeyWhileTheMenuIsActive) {
    StartInPlay();
    g_MainGame.m_bStarted = false;
    for (const bool bMenu : {true, false}) {
        g_Menu.m_bActive = bMenu;
        g_Engine.OnKeyDown('A');
        EXPECT_EQ(g_MainGame.m_bStarted, !bMenu);
    }
}

} // namespace
