#include "shell/GameSeam.h"

#include <algorithm>

#include <gmock/gmock.h>

#include "tests/support/Application.h"
#include "tests/support/GameStandIn.h"
#include "world/Engine.h"

namespace {

using testing::ElementsAre;

class GameSeamTest : public ApplicationTest {
protected:
    ~GameSeamTest() override { Finish(); } // while the stand-in still answers

    GameStandIn m_Game;
};

TEST_F(GameSeamTest, TheEngineCallsTheGameInTheOrderOfAFrameAndOfAWorldStart) {
    WriteFile("a.w", "\n");
    Start("StartMenu 1\n");
    EXPECT_THAT(m_Game.m_Calls, ElementsAre("CMainGame::Init"));

    // A frame that asks for a world, which starts after it: the console's loading screen draws
    // the game's part of it at once, and the game hears of the world before and after it is read.
    m_Game.m_Calls.clear();
    g_Engine.SetWorldToStart("a.w");
    RunFrames(1);
    EXPECT_THAT(m_Game.m_Calls,
                ElementsAre("CMainGame::PreUpdate", "CMainGame::Update",
                            "CMainGame::StartMusic(null)", "CMainGame::OnStartWorld",
                            "CLoadingScreen::Update", "CLoadingScreen::DrawSubtitle",
                            "CLoadingScreen::Show", "CMainGame::InitWorld",
                            "CLoadingScreen::OnWorldLoaded"));

    // A frame of play draws the game's layer over the world; the menu takes its place.
    g_Engine.m_bWorldRendering = true;
    m_Game.m_dwFrame = 300;
    for (const bool bMenu : {false, true}) {
        m_Game.m_bMenuActive = bMenu;
        m_Game.m_Calls.clear();
        RunFrames(1);
        EXPECT_THAT(m_Game.m_Calls, ElementsAre("CMainGame::PreUpdate", "CMainGame::Update",
                                                bMenu ? "CMenu::Render" : "CMainGame::Render"));
    }

    // The loading screen draws itself after the frame while it is shown.
    m_Game.m_bMenuActive = false;
    m_Game.m_bLoadingShown = true;
    m_Game.m_Calls.clear();
    RunFrames(1);
    EXPECT_THAT(m_Game.m_Calls, testing::Contains("CLoadingScreen::Render"));
    EXPECT_EQ(m_Game.m_Calls.back(), "CLoadingScreen::Render");

    // The next world ends this one first.
    m_Game.m_bLoadingShown = false;
    m_Game.m_Calls.clear();
    g_Engine.SetWorldToStart("a.w");
    RunFrames(1);
    const auto Find = [&](const char *szCall) {
        return std::find(m_Game.m_Calls.begin(), m_Game.m_Calls.end(), szCall);
    };
    ASSERT_NE(Find("CMainGame::ReleaseWorld"), m_Game.m_Calls.end());
    EXPECT_LT(Find("CMainGame::ReleaseWorld"), Find("CMainGame::OnStartWorld"));
}

} // namespace
