// The player's tractor in the demo world, started as the game starts a race: from the first row
// of the track list, placed on its start path, then driven by held keys along the road.
#include "game/Player.h"

#include <gmock/gmock.h>

#include "game/MainGame.h"
#include "game/ProfileMgr.h"
#include "physics/PhysXEngineMgr.h"
#include "shell/Console.h"
#include "tests/support/Application.h"
#include "world/BezierMgr.h"
#include "world/Object.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;

class PlayerTest : public ApplicationTest {
protected:
    void RunGameFrames(int iCount) {
        for (int i = 0; i < iCount; ++i) {
            m_Clock.Advance(FRAME_SECONDS);
            RunFrames(1);
        }
    }
    // A profile driving tractor 0, which has never been saved.
    static void ChooseTractor0() {
        g_ProfileMgr.SetDefaults(0);
        strProfile &profile = g_ProfileMgr.GetProfile(0);
        profile.m_bUsed = true;
        profile.m_iCurrentTractor = 0;
        profile.m_bOwned[0] = true;
        g_ProfileMgr.SelectProfile(0);
    }
};

TEST_F(PlayerTest, TheDemoTractorIsPlacedOnTheStartPathAndDrivesAlongIt) {
    CopyDemoData();
    Start("OstatniaTrasa 0\n");
    ChooseTractor0();
    while (g_MainGame.m_dwFrame < 100) {
        RunGameFrames(1);
    }
    ASSERT_TRUE(IsLive(g_Player.m_hVehicle)) << ConsoleLog();
    ASSERT_NE(g_Player.m_pTruck, nullptr) << ConsoleLog();
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("Respawn exit"));
    EXPECT_STREQ(g_Player.m_szStartPath, "race_loop_a");
    EXPECT_NE(g_ProfileMgr.GetCurrentTractor(), nullptr) << "the unsaved profile is kept";

    // On the ground at the start node, facing along the path.
    const strBezierNode *pStart = g_BezierMgr.FindNode("race_loop_a");
    ASSERT_NE(pStart, nullptr);
    const DV vStart = g_Player.m_vPosition;
    EXPECT_NEAR(vStart.x, pStart->pos.x, 0.5f);
    EXPECT_NEAR(vStart.z, pStart->pos.z, 0.5f);

    // A key starts the countdown; then the forward key held drives.
    while (g_MainGame.m_dwFrame < 215) {
        RunGameFrames(1);
    }
    PressKey(plat::SCAN_SPACE);
    ReleaseKey(plat::SCAN_SPACE);
    HandleMessages();
    RunGameFrames(10);
    ASSERT_TRUE(g_Player.m_bRacing);
    DV vPathDirection;
    g_BezierMgr.GetPointAtDistance("race_loop_a", g_Player.m_dStartProgress, nullptr, &vPathDirection);
    const DV vBefore = g_Player.m_vPosition;
    PressKey(plat::SCAN_UP);
    RunGameFrames(4 * 60);
    ReleaseKey(plat::SCAN_UP);
    EXPECT_GT(g_Player.m_fSpeed, 3.0f);
    EXPECT_EQ(g_Player.m_Engine.m_iGear, GEAR_FORWARD);
    const DV vMoved = g_Player.m_vPosition - vBefore;
    EXPECT_GT(plat::Length(vMoved), 10.0f);
    EXPECT_GT(plat::Dot(plat::Normalize(vMoved), plat::Normalize(vPathDirection)), 0.7f)
        << "forward along the road";
    EXPECT_GT(g_Player.m_vUp.y, 0.9f);
}

} // namespace
