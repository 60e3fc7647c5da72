// The flock of hens: put down ahead of the player, fleeing from the tractor and counted once a
// scare, calming down only beyond the scare distance, and absent from arenas.
#include "game/HenMgr.h"

#include <gmock/gmock.h>

#include "game/MainGame.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "tests/game/support/RaceTrack.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

float FlatDistance(const DV &a, const DV &b) {
    return plat::Length(DV(a.x - b.x, 0.0f, a.z - b.z));
}

using HenMgrTest = RaceTrackTest;

TEST_F(HenMgrTest, TheFlockIsPutDownSixtyAheadTwoSecondsAfterTheHensStart) {
    StartRow(ROW_LONG_RUN, "", 151);
    for (const strHen &hen : g_HenMgr.m_Hens) {
        ASSERT_TRUE(IsLive(hen.hObject)) << ConsoleLog();
    }
    EXPECT_GT(g_HenMgr.m_vAnchor.x, 1000.0f) << "out of reach until the first placing";
    RunGameFrames(60 * 2 + 5);
    EXPECT_NEAR(g_HenMgr.m_vAnchor.z, g_Player.m_dPathProgress + FLOCK_AHEAD, 1.0f);
    EXPECT_NEAR(g_HenMgr.m_vAnchor.y, 0.0f, 0.01f) << "dropped onto the ground";
    for (const strHen &hen : g_HenMgr.m_Hens) {
        const float fSpread = FlatDistance(hen.vPosition, g_HenMgr.m_vAnchor);
        EXPECT_GE(fSpread, 1.99f);
        EXPECT_LE(fSpread, 6.01f);
        EXPECT_TRUE(hen.iState == HEN_SCRATCHING || hen.iState == HEN_PECKING);
    }
}

TEST_F(HenMgrTest, AHenFleesFromTheTractorIsCountedOnceAndStopsBeyondSeven) {
    StartRow(ROW_LONG_RUN, "", 151);
    RunGameFrames(60 * 2 + 5);
    strHen &hen = g_HenMgr.m_Hens[0];
    const DV vStart = hen.vPosition;
    uint32_t &dwHens = g_ProfileMgr.GetCurrentProfile().m_dwHens;
    const uint32_t dwBefore = dwHens;
    const float fFrame = g_Engine.GetFrameTime();
    ASSERT_GT(fFrame, 0.0f);

    // The player is put 5 units from the hen (below 6) and stays where it stood; the hen runs
    // well short of 6 in ten frames.
    g_Player.m_vPosition = vStart + DV(-5.0f, 0.0f, 0.0f);
    for (int i = 0; i < 10; i++) {
        g_HenMgr.UpdateHen(&hen);
    }
    EXPECT_TRUE(hen.bFleeing);
    EXPECT_EQ(hen.iState, HEN_RUNNING);
    EXPECT_EQ(dwHens, dwBefore + 1) << "once per scare, not per frame";
    EXPECT_NEAR(hen.vPosition.x - vStart.x, 10 * fFrame * HEN_RUN_SPEED, 0.01f)
        << "straight away from where the player was";
    EXPECT_NEAR(hen.vPosition.z, vStart.z, 0.01f);

    // Between 6 and 7 it runs on; beyond 7 it stops where it is and idles.
    const struct {
        float fGap;
        bool bFleeing;
    } steps[] = {{6.5f, true}, {7.5f, false}, {6.5f, false}, {5.5f, true}};
    for (const auto &step : steps) {
        g_Player.m_vPosition = hen.vPosition + DV(-step.fGap, 0.0f, 0.0f);
        g_HenMgr.UpdateHen(&hen);
        EXPECT_EQ(hen.bFleeing, step.bFleeing) << step.fGap;
    }
    EXPECT_EQ(dwHens, dwBefore + 2) << "the second scare counts again";
}

TEST_F(HenMgrTest, OnALapPathTheFlockWrapsPastTheStart) {
    StartRow(ROW_DEMO_LAPS, "", 151);
    const double dLength = g_Player.m_dPathLength;
    ASSERT_GT(dLength, 60.0);
    g_Player.m_dPathProgress = dLength - 30.0;
    g_HenMgr.Replace();
    DV vExpected;
    g_BezierMgr.GetPointAtDistance(g_Player.m_szStartPath, 30.0, &vExpected, nullptr);
    EXPECT_NEAR(g_HenMgr.m_vAnchor.x, vExpected.x, 0.01f);
    EXPECT_NEAR(g_HenMgr.m_vAnchor.z, vExpected.z, 0.01f);
}

TEST_F(HenMgrTest, AnArenaHasNoHens) {
    StartRow(ROW_LONG_ARENA, "", 200);
    for (const strHen &hen : g_HenMgr.m_Hens) {
        EXPECT_EQ(hen.hObject, nullptr);
    }
}

} // namespace
