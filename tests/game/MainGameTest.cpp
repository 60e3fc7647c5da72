#include "game/MainGame.h"

#include "game/LoadingScreen.h"
#include "game/Menu.h"
#include "game/TrackList.h"
#include "shell/Text.h"
#include "tests/support/Application.h"
#include "world/Engine.h"
#include "world/GameAI.h"

namespace {

class MainGameTest : public ApplicationTest {
protected:
    // Up to the frame that starts the world.
    void StartOnTrack(const char *szWorld) {
        CopyCut(g_TrackList.m_Tracks[1].szWorld, szWorld);
        g_TrackList.m_dwTrasy = 2;
        Start("OstatniaTrasa 1\n");
        RunFrames(1);
    }

    void RunToFrame(int iFrame) { RunFrames(iFrame - static_cast<int>(g_MainGame.m_dwFrame)); }

    void TapKey() {
        PressKey(plat::SCAN_SPACE);
        ReleaseKey(plat::SCAN_SPACE);
        HandleMessages();
    }
};

TEST_F(MainGameTest, AWorldIsHandedOverFrameByFrameAndThenWaitsForAKey) {
    WriteFile("empty.w", "\n");
    StartOnTrack("empty.w");
    ASSERT_TRUE(g_Engine.m_bWorldRunning);

    RunToFrame(150);
    EXPECT_FALSE(g_GameAI.m_bActive);
    RunToFrame(151);
    EXPECT_TRUE(g_GameAI.m_bActive);

    RunToFrame(208);
    EXPECT_TRUE(g_Engine.m_bLevelStarted && g_LoadingScreen.m_bShown);
    EXPECT_FALSE(g_Engine.m_bWorldRendering || g_Menu.m_bActive);
    RunToFrame(209);
    EXPECT_TRUE(g_Engine.m_bWorldRendering);
    EXPECT_FALSE(g_LoadingScreen.m_bShown);

    RunToFrame(210);
    TapKey();
    EXPECT_FALSE(g_MainGame.m_bStarted);

    // The menu takes the keys and holds the level where it is.
    RunToFrame(211);
    g_Menu.Open(MENU_SCREEN_MAIN, false);
    TapKey();
    RunFrames(3);
    EXPECT_FALSE(g_MainGame.m_bStarted);
    EXPECT_EQ(g_MainGame.m_dwFrame, 211u);

    g_Menu.Close();
    TapKey();
    EXPECT_TRUE(g_MainGame.m_bStarted);
}

TEST_F(MainGameTest, AWorldThatDoesNotLoadLeadsToTheMainMenu) {
    StartOnTrack("missing.w");
    RunToFrame(200);
    EXPECT_FALSE(g_Menu.m_bActive);
    RunFrames(1);
    EXPECT_TRUE(g_Menu.m_bActive);
}

} // namespace
