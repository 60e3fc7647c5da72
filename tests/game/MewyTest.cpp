// The gulls of an arena: placed below their markers, two growing in first, scared up by the
// tractor, and the race ended once by the flight after the twentieth take-off.
#include "game/Mewy.h"

#include <gmock/gmock.h>

#include "game/Panel.h"
#include "game/Player.h"
#include "tests/game/support/RaceTrack.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

constexpr int ROW_DEMO_ARENA = 3; // of the demo's own track list

// Each test begins two frames into the arena race and then calls Step itself, so the delta times
// it passes are what move the gulls' timers from there on.
class MewyTest : public ApplicationTest {
protected:
    void SetUp() override {
        CopyDemoData();
        Start("OstatniaTrasa " + std::to_string(ROW_DEMO_ARENA) + "\n");
        RunFrames(2);
        g_Player.m_vPosition = DV(1000.0f, 0.0f, 1000.0f); // far from every perch
    }
    int Count(bool (*pfTest)(const strGull &)) const {
        int iCount = 0;
        for (const strGull &gull : g_Mewy.m_Gulls) {
            iCount += pfTest(gull) ? 1 : 0;
        }
        return iCount;
    }
    static void Steps(int iCount) {
        for (int i = 0; i < iCount; i++) {
            g_Mewy.Step(0.05f);
        }
    }
    // A timer of 100 outlasts every step a test takes after this, so no gull turns up unasked; a
    // test then lowers the timer of the one gull it wants to follow.
    static void HideAll() {
        for (strGull &gull : g_Mewy.m_Gulls) {
            gull.bActive = false;
            gull.fTimer = 100.0f;
        }
    }
};

TEST_F(MewyTest, GullsSitBelowTheirMarkersAndTwoGrowInFirst) {
    for (int i = 0; i < MAX_GULLS; i++) {
        const strGull &gull = g_Mewy.m_Gulls[i];
        ASSERT_TRUE(IsLive(gull.hObject)) << ConsoleLog();
        EXPECT_FALSE(gull.hObject->m_dwFlags & FLAG_VISIBLE);
        EXPECT_NEAR(gull.vPerch.y, 0.0f, 0.01f) << "on the road below the marker";
        // A timer of zero marks a gull chosen to come at once. The others wait longer the higher
        // their index: gull 4 gets from 30 up to 40 seconds.
        if (gull.fTimer != 0.0f) {
            EXPECT_GE(gull.fTimer, 10.0f + 5.0f * i);
            EXPECT_LT(gull.fTimer, 20.0f + 5.0f * i);
        }
    }
    const int iEarly = Count([](const strGull &g) { return g.fTimer == 0.0f; });
    EXPECT_TRUE(iEarly == 1 || iEarly == 2) << iEarly;

    // Half a second takes the zero timers to -0.5, and a negative timer means the gull is growing.
    // The others had at least 10 seconds, so they stay positive and are skipped below.
    g_Mewy.Step(0.5f);
    for (const strGull &gull : g_Mewy.m_Gulls) {
        if (gull.fTimer < 0.0f) {
            EXPECT_TRUE(gull.hObject->m_dwFlags & FLAG_VISIBLE);
            DV vScale;
            g_Engine.GetObjectScale(gull.hObject, &vScale);
            EXPECT_NEAR(vScale.x, 0.011f, 1e-4f) << "half grown after half a second";
        }
    }
    // Now 1.1 seconds have passed, more than the growth takes, so the early gulls are active and
    // sitting while the rest still wait.
    g_Mewy.Step(0.6f);
    EXPECT_EQ(Count([](const strGull &g) { return g.bActive && g.bSitting; }), iEarly);
}

TEST_F(MewyTest, AHiddenGullWaitsNearThePlayerAndWhileFourSit) {
    HideAll();
    strGull &gull = g_Mewy.m_Gulls[5];
    gull.fTimer = 3.0f;
    g_Player.m_vPosition = gull.vPerch + DV(9.0f, 0.0f, 0.0f);
    g_Mewy.Step(1.0f);
    EXPECT_EQ(gull.fTimer, 3.0f) << "within 10 it does not count down";
    g_Player.m_vPosition = DV(1000.0f, 0.0f, 1000.0f);
    for (int i = 0; i < 4; i++) {
        g_Mewy.m_Gulls[i].bActive = true;
        g_Mewy.m_Gulls[i].bSitting = true;
    }
    g_Mewy.Step(1.0f);
    EXPECT_EQ(gull.fTimer, 3.0f) << "four gulls sit";
    // Clearing bActive is enough to take a gull out of the sitting count, even though its bSitting
    // stays true; the waiting timer then drops from 3 to 2.
    g_Mewy.m_Gulls[0].bActive = false;
    g_Mewy.Step(1.0f);
    EXPECT_EQ(gull.fTimer, 2.0f);
}

TEST_F(MewyTest, TheFlightAfterTheTwentiethTakeOffEndsTheRaceOnce) {
    HideAll();
    strGull &gull = g_Mewy.m_Gulls[3];
    // Two seconds below zero is past the end of the growth, so a single short step is enough to
    // seat the gull.
    gull.fTimer = -2.0f;
    g_Mewy.Step(0.05f);
    ASSERT_TRUE(gull.bActive && gull.bSitting);

    // One short of the limit, so the take-off provoked by the tractor 3 units away is the one that
    // counts.
    g_Mewy.m_iTakeOffs = GULL_TAKE_OFFS_TO_FINISH - 1;
    g_Player.m_vPosition = gull.vPerch + DV(3.0f, 0.0f, 0.0f);
    g_Mewy.Step(0.05f);
    EXPECT_EQ(g_Mewy.m_iTakeOffs, GULL_TAKE_OFFS_TO_FINISH);
    EXPECT_FALSE(gull.bSitting);
    EXPECT_FALSE(g_Player.m_bRaceOver) << "not at the take-off";
    g_Mewy.Step(0.05f);
    EXPECT_GT(gull.hObject->m_vPosition.z, gull.vPerch.z) << "every gull flies off along +Z";
    EXPECT_GT(gull.hObject->m_vPosition.y, gull.vPerch.y);
    // The minimap marks it where it flies.
    const strHudRaceState hud = Panel::ReadRaceState();
    ASSERT_EQ(hud.iBirds, 1);
    EXPECT_FLOAT_EQ(hud.birds[0].fX, gull.hObject->m_vPosition.x);
    EXPECT_FLOAT_EQ(hud.birds[0].fZ, gull.hObject->m_vPosition.z);

    Steps(24); // 0.3 of flight time a step: 7.8 by now
    EXPECT_FALSE(g_Player.m_bRaceOver);
    // The take-off step, the one after it and the 24 above make 26 steps, or 7.8; this one reaches
    // 8.1 and ends the flight. The gull is then hidden again with a fresh wait of 15 to 25
    // seconds.
    Steps(1);
    EXPECT_TRUE(g_Player.m_bRaceOver) << "at most 1.33 s after the take-off";
    EXPECT_FALSE(gull.bActive);
    EXPECT_GE(gull.fTimer, 15.0f);
    EXPECT_LT(gull.fTimer, 25.0f);
}

class MewyMissingMarkersTest : public RaceTrackTest {};

TEST_F(MewyMissingMarkersTest, AMissingMarkerOrRoadLeavesThatGullOut) {
    // This world has no r0 at all, and its r1 stands at 3000, 3000 with no road found beneath it,
    // so each of the two messages has its own cause.
    WriteFile("worlds\\long.w", std::string("mesh prefabs\\demo\\ground.x\npesel 1 1 0\n"
                                            "name ground\nflags 67108877\n\n"
                                            "mesh prefabs\\special\\marker.x\npesel 1 2 1\n"
                                            "name r1\nxpos 3000\nzpos 3000\n"));
    StartRow(ROW_LONG_ARENA, "", 2);
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("Can't find marker r0"));
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("BRAK drogi pod markerem r1"));
    for (const strGull &gull : g_Mewy.m_Gulls) {
        EXPECT_EQ(gull.hObject, nullptr);
    }
    g_Mewy.Step(30.0f); // nothing to show, and nothing breaks
}

} // namespace
