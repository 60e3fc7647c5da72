#include "game/PlayerCamera.h"

#include <cmath>

#include <gmock/gmock.h>

#include "tests/support/MathMatchers.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A tractor standing level at (10, 0, 5), facing +Z.
strCameraTractor Tractor() {
    strCameraTractor t;
    t.vPosition = DV(10.0f, 0.0f, 5.0f);
    t.vForward = t.vSmoothedForward = DV(0.0f, 0.0f, 1.0f);
    t.vRight = t.vSmoothedRight = DV(1.0f, 0.0f, 0.0f);
    t.vUp = DV(0.0f, 1.0f, 0.0f);
    t.vWheelsCentre = DV(10.0f, 0.5f, 5.0f);
    t.vVehiclePosition = t.vPosition;
    // The model's own forward is its side: the player's forward is it turned by -pi/2 about up.
    t.vVehicleForward = t.vRight;
    t.vCockpit = DV(10.0f, 2.5f, 5.5f);
    return t;
}

TEST(PlayerCameraTest, EachViewAgainstHandWorkedPoses) {
    struct {
        const char *szName;
        int iCountdown;
        bool bFlyAround;
        int iMode;
        bool bLookBack;
        DV vPosition;
        DV vLook;
    } const cases[] = {
        {"countdown 3", 3, true, 2, false, {6.0f, 3.0f, -2.0f}, {4.0f, -1.0f, 7.0f}},
        {"countdown 2", 2, true, 2, false, {14.0f, 3.0f, -1.0f}, {-4.0f, -1.0f, 6.0f}},
        {"countdown 1", 1, true, 2, false, {7.0f, 4.0f, -1.0f}, {3.0f, -2.0f, 6.0f}},
        {"countdown 0", 0, true, 2, false, {10.0f, 3.0f, -1.0f}, {0.0f, -1.0f, 6.0f}},
        {"not started", -1, true, 2, false, {10.0f, 4.0f, -5.0f}, {0.0f, -2.0f, 10.0f}},
        {"cockpit", -1, false, 1, false, {10.0f, 2.5f, 5.5f}, {0.0f, 0.0f, 1.0f}},
        {"mode 0 as cockpit", -1, false, 0, false, {10.0f, 2.5f, 5.5f}, {0.0f, 0.0f, 1.0f}},
        {"look back", -1, false, 3, true, {10.0f, 4.2f, 5.0f}, {0.0f, 0.0f, -1.0f}},
    };
    for (const auto &c : cases) {
        CPlayerCamera camera;
        camera.Update(Tractor(), c.iCountdown, c.bFlyAround, c.iMode, c.bLookBack, FRAME);
        EXPECT_THAT(camera.m_vPosition, IsNear(c.vPosition, 1e-4f)) << c.szName;
        EXPECT_THAT(camera.m_Orientation.m_vForward, IsNear(plat::Normalize(c.vLook), 1e-4f))
            << c.szName;
    }
}

TEST(PlayerCameraTest, TheChaseCameraLeansPullsBackAndSwingsWithSpeed) {
    // Standing still: behind and above the wheels, looking at them, raised by 0.13.
    CPlayerCamera camera;
    strCameraTractor t = Tractor();
    camera.Update(t, -1, false, 3, false, FRAME);
    EXPECT_THAT(camera.m_vPosition, IsNear(DV(10.0f, 3.66f, 1.0f), 1e-4f));
    EXPECT_THAT(camera.m_vTarget, IsNear(DV(10.0f, 2.96f, 5.0f), 1e-4f));
    EXPECT_FLOAT_EQ(camera.m_fOffset, 4.0f);
    EXPECT_NEAR(camera.m_Orientation.m_vForward.y, -std::sin(std::atan2(0.7f, 4.0f) - 0.13f), 1e-4f);

    // Driving along +Z at 10 with the truck below 2: pulled back by 10 x 0.2, no swing.
    t.fSpeed = 10.0f;
    t.bMovingForward = true;
    for (int i = 0; i < 60; i++) {
        t.vPosition.z += t.fSpeed * FRAME;
        t.vWheelsCentre.z = t.vVehiclePosition.z = t.vPosition.z;
        camera.Update(t, -1, false, 3, false, FRAME);
    }
    EXPECT_FLOAT_EQ(camera.m_fPullBack, 2.0f);
    EXPECT_NEAR(plat::Length(camera.m_vPosition - camera.m_vTarget),
                plat::Length(DV(0.0f, 0.7f, -4.0f)) + 2.0f, 1e-3f);
    // From a truck speed of 8 the swing along the travel pulls the camera 2 further back.
    const float fBehind = t.vPosition.z - camera.m_vPosition.z;
    t.fTruckSpeed = 8.0f;
    camera.Update(t, -1, false, 3, false, FRAME);
    EXPECT_NEAR(t.vPosition.z - camera.m_vPosition.z, fBehind + 2.0f, 0.1f);
    EXPECT_FALSE(camera.m_bReverse);

    // Steering right leans the camera right, and the rear wheels get their drift push.
    t.fSteering = 0.5f;
    camera.Update(t, -1, false, 3, false, FRAME);
    EXPECT_GT(camera.m_fSideLag, 0.0f);
    EXPECT_NEAR(camera.m_dDriftPush, 10.0 * 0.4 * FRAME * 70.0 * camera.m_fSideLag * 0.3, 1e-6);

    // Standing still, the pull-back returns to 0 at 4 a second.
    t.fSpeed = 0.0f;
    t.bMovingForward = false;
    camera.Update(t, -1, false, 3, false, 0.25f);
    EXPECT_FLOAT_EQ(camera.m_fPullBack, 1.0f);
}

TEST(PlayerCameraTest, TheFieldOfViewWidensWithSpeedAndBoost) {
    CPlayerCamera camera;
    camera.UpdateFieldOfView(true, 3, 30.0f, false, 1.3f, FRAME);
    EXPECT_FLOAT_EQ(camera.m_fFOV, 1.3f) << "the configured one during the countdown";

    camera.m_fFOV = DEFAULT_FOV;
    for (int i = 0; i < 8; i++) {
        camera.UpdateFieldOfView(false, 1, 11.0f, false, 1.1f, 10.0f);
    }
    EXPECT_FLOAT_EQ(camera.m_fFOV, 1.1f + 0.5f * 0.6f);
    for (int i = 0; i < 8; i++) {
        camera.UpdateFieldOfView(false, 2, 100.0f, false, 1.1f, 10.0f);
    }
    EXPECT_FLOAT_EQ(camera.m_fFOV, 1.1f + 1.4f * 0.8f) << "at most 1.4 of the speed's share";
    camera.UpdateFieldOfView(false, 3, 0.0f, true, 1.1f, 10.0f);
    EXPECT_FLOAT_EQ(camera.m_fFOV, 1.7f) << "boosting, whatever the speed";
    camera.UpdateFieldOfView(false, 3, 0.0f, true, 1.1f, 0.1f);
    EXPECT_FLOAT_EQ(camera.m_fFOV, 1.7f);
    camera.UpdateFieldOfView(false, 1, 0.0f, true, 1.1f, 0.5f);
    EXPECT_FLOAT_EQ(camera.m_fFOV, 1.7f - 0.15f);
}

} // namespace
