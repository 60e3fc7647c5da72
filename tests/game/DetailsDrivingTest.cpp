// The race's details met by the real tractor driven down the long road: it takes a pickup that
// lies in its way, and the race samples it for skid marks.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "game/ItemMgr.h"
#include "game/MainGame.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/SkidMarks.h"
#include "physics/TruckSlot.h"
#include "tests/game/support/RaceTrack.h"
#include "tests/support/NullGraphics.h"
#include "world/Engine.h"

namespace {

class DetailsDrivingTest : private NullGraphics, public RaceTrackTest {
protected:
    void StartRacing() {
        StartRow(ROW_LONG_RUN, "RandomSeed 31\n", 215);
        PressKey(plat::SCAN_SPACE);
        ReleaseKey(plat::SCAN_SPACE);
        HandleMessages();
        // The countdown's three seconds, then the race.
        for (int i = 0; i < 60 * 5 && !g_Player.m_bRacing; i++) {
            RunGameFrames(1);
        }
        ASSERT_TRUE(g_Player.m_bRacing);
    }

    // A pickup of that kind alone on the road 12 units ahead, 1.5 above it, where the layout puts
    // pickups; the tractor drives on until it has taken it, for five seconds at the most.
    const strItem *DriveThroughPickup(int iKind) {
        g_ItemMgr.RemoveAll();
        DV vAhead = g_Player.m_vPosition + g_Player.m_vForward * 12.0f;
        vAhead.y = 1.5f;
        const EOrientation level;
        const strItem *pItem = g_ItemMgr.AddItem(iKind, &vAhead, &level);
        for (int i = 0; pItem && i < 60 * 5 && !pItem->bTaken; i++) {
            RunGameFrames(1);
        }
        return pItem;
    }
};

TEST_F(DetailsDrivingTest, TheTractorTakesAPickupOnItsWay) {
    StartRacing();
    PressKey(plat::SCAN_UP);
    RunGameFrames(60 * 2);
    const uint32_t dwBeans = g_ProfileMgr.GetCurrentProfile().m_dwBeans;
    const strItem *pItem = DriveThroughPickup(ITEM_BEAN);
    ReleaseKey(plat::SCAN_UP);
    ASSERT_NE(pItem, nullptr);
    EXPECT_TRUE(pItem->bTaken);
    EXPECT_EQ(g_ProfileMgr.GetCurrentProfile().m_dwBeans, dwBeans + 1);
}

// The demo's tractor steers less the faster it goes: at full lock its slip stays below the limit
// at every speed it reaches, so steering alone lays no marks; here the race's own frames sample
// it, with the slip of its steering.
TEST_F(DetailsDrivingTest, TheRaceSamplesTheTractorForSkidMarks) {
    StartRacing();
    PressKey(plat::SCAN_UP);
    PressKey(plat::SCAN_LEFT);
    RunGameFrames(60 * 2);
    ReleaseKey(plat::SCAN_LEFT);
    ReleaseKey(plat::SCAN_UP);
    ASSERT_NE(g_Player.m_pTruck, nullptr);
    EXPECT_THAT(g_SkidMarks.m_vWheelPoints[TC_FRONT_LEFT], testing::Not(testing::Eq(DV())));
    EXPECT_LT(g_SkidMarks.m_fSlip, -0.3f) << "steering left";
    EXPECT_GT(g_SkidMarks.m_fSlip, -SKID_SLIP_LIMIT);
    EXPECT_FALSE(g_SkidMarks.m_bSkidding);
}

// On oil the body spins while the tractor goes on its way: that is a slide, and it leaves marks
// and counts in the profile.
TEST_F(DetailsDrivingTest, AnOilSpinAtSpeedLeavesMarks) {
    StartRacing();
    PressKey(plat::SCAN_UP);
    RunGameFrames(60 * 4);
    const float fSkidTime = g_ProfileMgr.GetCurrentProfile().m_fSkidTime;
    const strItem *pItem = DriveThroughPickup(ITEM_OIL);
    ASSERT_NE(pItem, nullptr);
    ASSERT_TRUE(pItem->bTaken);
    bool bSkidded = false;
    for (int i = 0; i < 60 * 2 && !bSkidded; i++) {
        RunGameFrames(1);
        bSkidded = g_SkidMarks.m_bSkidding;
    }
    EXPECT_TRUE(bSkidded) << "slip " << g_SkidMarks.m_fSlip;
    EXPECT_NE(g_SkidMarks.m_iLeftStrip, NO_SKID_STRIP);
    RunGameFrames(1);
    ReleaseKey(plat::SCAN_UP);
    EXPECT_GT(g_ProfileMgr.GetCurrentProfile().m_fSkidTime, fSkidTime);
}

// The body whirls round twice on oil while the chase camera keeps looking the way the tractor was
// heading, and the camera's reverse flag stays as it was. No pixels are needed: the game draws on
// a device that makes none.
TEST_F(DetailsDrivingTest, TheChaseCameraHoldsItsViewThroughAnOilSpin) {
    setenv("QUARLEN_GRAPHICS", "null", 1);
    StartRacing();
    unsetenv("QUARLEN_GRAPHICS");
    PressKey(plat::SCAN_UP);
    RunGameFrames(60 * 4);
    const strItem *pItem = DriveThroughPickup(ITEM_OIL);
    ASSERT_NE(pItem, nullptr);
    ASSERT_TRUE(pItem->bTaken);
    ASSERT_GE(g_Player.m_Options.iCameraMode, 2) << "a chase camera";
    const DV vView = g_Player.m_Camera.m_Orientation.m_vForward;
    const bool bReverse = g_Player.m_Camera.m_bReverse;
    float fWidest = 0.0f, fBodyTurn = 0.0f;
    int iFrames = 0, iReversed = 0;
    for (; iFrames < 60 * 5 && g_Player.m_fOilSpin > 0.0f; iFrames++) {
        RunGameFrames(1);
        const DV vNow = g_Player.m_Camera.m_Orientation.m_vForward;
        fWidest = std::max(fWidest, std::acos(std::clamp(plat::Dot(vNow, vView), -1.0f, 1.0f)));
        EOrientation body;
        g_Engine.GetObjectOrientation(g_Player.m_hVehicle, &body);
        fBodyTurn = std::max(fBodyTurn,
                             std::acos(std::clamp(plat::Dot(body.m_vForward, vView), -1.0f, 1.0f)));
        iReversed += g_Player.m_Camera.m_bReverse != bReverse;
    }
    ReleaseKey(plat::SCAN_UP);
    EXPECT_GT(iFrames, 60) << "the spin lasts 4 pi / 5 seconds";
    EXPECT_GT(fBodyTurn, 2.5f) << "the tractor turned round";
    EXPECT_LT(fWidest, 5.0f * std::numbers::pi_v<float> / 180.0f);
    EXPECT_EQ(iReversed, 0) << "frames with the reverse flag changed";
}

} // namespace
