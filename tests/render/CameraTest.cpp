/*
 * Exercises the global camera inside a running engine: its matrices, gamma ramp, shakes, scripted
 * moves, sound listener and handover to the mouse. Time passes only through UpdateEngine, so a
 * test first advances the engine and then calls the camera update it is about; RunFrame does both
 * for the shakes. Shakes are measured from outside, as the angle between the point the view looks
 * at and the camera's own forward. Tests that need a device make one on the null adapter and put
 * it in the globals for as long as they use it.
 */
#include "render/Camera.h"

#include <cmath>

#include "audio/SoundMgr.h"
#include "platform/d3dx/Angle.h"
#include "platform/gfx/Device.h"
#include "platform/os/Random.h"
#include "render/D3DMain.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Mouse.h"
#include "tests/support/MathMatchers.h"
#include "tests/support/RunningEngine.h"
#include "world/Object.h"

using testing::HasSubstr;

namespace {

constexpr float FRAME = 0.1f;

// Exact near 0 too, unlike the arc cosine.
float AngleBetween(const DV &vA, const DV &vB) {
    // A turn of 1e-4 has the cosine 1 - 5e-9, which a float rounds to 1, so an arc cosine would
    // give 0. The shake tests compare with a tolerance of just that size.
    return std::atan2(Length(Cross(vA, vB)), Dot(vA, vB));
}

class CameraTest : public RunningEngineTest {
protected:
    // The multiplier is a global that the projection test leaves at another value, so it is set
    // back before each test.
    CameraTest() { FOVMultiplier = 1.0f; }

    void LookAlongZ(const DV &vPos = DV()) {
        g_Camera.SetPosition(&vPos);
        const EOrientation forward;
        g_Camera.SetOrientation(&forward);
    }

    // The engine's frame, then the camera's, as the game runs them.
    void RunFrame(float fSeconds = FRAME) {
        UpdateEngine(fSeconds);
        g_Camera.Update();
        g_Camera.UpdateViewMatrix();
    }

    // How far the shakes turn the view away from the camera's own forward.
    static float GetShakeAngle() {
        return AngleBetween(g_Camera.GetLookAtPoint() - g_Camera.GetPosition(),
                            g_Camera.GetForward());
    }
};

TEST_F(CameraTest, TheProjectionHasAnInfiniteFarPlaneAndANearTerm) {
    g_Config.screenwidth = 1024;
    g_Config.screenheight = 768;
    g_Camera.SetFOV(DEFAULT_FOV);
    g_Camera.Update();

    plat::Mat4 expected = plat::Mat4::Zero();
    // The vertical half angle is the horizontal one times 768 / 1024, 0.5759587 x 0.75 =
    // 0.4319690. It is the angle that is scaled and not its tangent: 1.5398649 x 4 / 3 would be
    // 2.0532 rather than 2.1691676.
    expected.m[0][0] = 1.0f / std::tan(0.5759587f); // 1.5398649
    expected.m[1][1] = 1.0f / std::tan(0.4319690f); // 2.1691676
    expected.m[2][2] = 1.0f;
    expected.m[2][3] = 1.0f;
    // With these terms the depth after the division is (z - 0.05) / z, which gives 0 at z = 0.05
    // and comes ever closer to 1 as z grows.
    expected.m[3][2] = -0.05f;
    EXPECT_THAT(g_Camera.GetProjection(), IsNear(expected));

    // Depth runs from 0 at the near term to 1 at infinity.
    EXPECT_NEAR(plat::TransformCoord({0, 0, 0.05f}, g_Camera.GetProjection()).z, 0.0f, 1e-6f);
    EXPECT_NEAR(plat::TransformCoord({0, 0, 1e7f}, g_Camera.GetProjection()).z, 1.0f, 1e-6f);

    // At the far distance 10240 the frustum is 2 x 4720.70 high and 2 x 6294.27 wide.
    const auto &corners = g_Camera.GetFarPlaneCorners();
    // The half height is 10240 / 2.1691676 = 4720.705, and the half width is that times 1024 /
    // 768, 6294.273.
    EXPECT_THAT(corners[CORNER_TOP_LEFT], IsNear(DV{-6294.273f, 4720.705f, 10240.0f}, 0.01f));
    EXPECT_THAT(corners[CORNER_BOTTOM_RIGHT], IsNear(DV{6294.273f, -4720.705f, 10240.0f}, 0.01f));

    // A second factor of the angle, and a screen that has no height.
    FOVMultiplier = 2.0f / 1.1f;
    g_Config.screenheight = 0;
    g_Camera.Update();
    // The multiplier takes the horizontal half angle from 33 to 60 degrees, 33 x 2 / 1.1. The 45
    // degrees expected here are three quarters of it, so the height of 0 is met with a ratio of 4
    // to 3 instead of a division by zero.
    EXPECT_NEAR(g_Camera.GetProjection().m[1][1], 1.0f / std::tan(plat::PI / 4.0f), 1e-5f);
    EXPECT_TRUE(std::isfinite(g_Camera.GetProjection().m[0][0]));
}

TEST_F(CameraTest, TheViewLooksFromThePositionAlongTheOrientation) {
    const DV vEye = {1.0f, 2.0f, 3.0f};
    g_Camera.SetPosition(&vEye);
    const EOrientation alongX = EOrientation().InitFromYawPitchRoll(plat::HALF_PI, 0.0f, 0.0f);
    g_Camera.SetOrientation(&alongX);

    // Right is -Z, up is +Y and forward +X; the last row takes the eye to the origin.
    const plat::Mat4 expected({0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {3, -2, -1, 1});
    EXPECT_THAT(g_Camera.GetView(), IsNear(expected));
    EXPECT_THAT(g_Camera.GetLookAtPoint(), IsNear(DV{2.0f, 2.0f, 3.0f}));
    EXPECT_THAT(g_Camera.GetWorld().Row(3), IsNear(plat::Vec4{1, 2, 3, 1}));
    EXPECT_THAT(g_Camera.GetForward(), IsNear(plat::AXIS_X));

    // A tilt rolls every orientation set about its own forward axis.
    g_Camera.SetTilt(plat::HALF_PI);
    // The orientation is set again because the tilt goes into orientations as they are set.
    g_Camera.SetOrientation(&alongX);
    EXPECT_THAT(g_Camera.GetForward(), IsNear(plat::AXIS_X));
    // A quarter roll about +X turns up onto the Z axis; the absolute value leaves open to which
    // side.
    EXPECT_NEAR(std::abs(g_Camera.GetUp().z), 1.0f, 1e-5f);
}

TEST_F(CameraTest, TheViewAndProjectionReachTheDevice) {
    g_pD3D = gfx::Adapter::OpenNull();
    const std::unique_ptr<gfx::Device> pDevice = g_pD3D->CreateDevice({64, 48});
    g_pD3DInterface = pDevice.get();
    // Off the origin, the view is not the identity matrix, so the comparison below cannot pass on
    // an untouched identity.
    LookAlongZ({5.0f, 0.0f, 0.0f});
    g_Camera.Update();
    EXPECT_EQ(pDevice->GetState().transforms.matView, g_Camera.GetView());
    EXPECT_EQ(pDevice->GetState().transforms.matProjection, g_Camera.GetProjection());
    // The global is a plain pointer into pDevice, which dies with this test, so it has to be
    // cleared here or later tests would find it dangling.
    g_pD3DInterface = nullptr;
    g_pD3D.reset();
}

TEST_F(CameraTest, BadFieldsOfViewAndFarDistancesAreRefused) {
    g_Camera.SetFOV(1.5f);
    g_Camera.SetFarZ(500.0f);
    // NAN is in the list because every ordered comparison with it is false: a check that refuses
    // values at or below 0 would let it through.
    for (const float fBad : {0.0f, -1.0f, NAN}) {
        g_Camera.SetFOV(fBad);
        g_Camera.SetFarZ(fBad);
    }
    EXPECT_EQ(g_Camera.GetFOV(), 1.5f);
    EXPECT_EQ(g_Camera.GetFarZ(), 500.0f);
    EXPECT_THAT(ConsoleLog(), HasSubstr("FOV 0 is refused: it must be above 0; it stays 1.5"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("farz -1 is refused"));
}

TEST_F(CameraTest, TheGammaRampFollowsEachChannel) {
    g_Console.ExecCommand("Gamma 0.2");
    // The overall gamma of 0.2 is raised to 0.5, while a single channel accepts the 0 set next.
    EXPECT_EQ(g_Camera.GetGamma(), 0.5f);
    g_Console.ExecCommand("GammaR 0");

    const gfx::GammaRamp ramp = ECamera::BuildGammaRamp(g_Camera.GetChannelGammas());
    // A gamma of 0 does not divide by zero: the values fit an exponent of about 100. Then (228 /
    // 255)^100 of 65535 is 0.90 and (229 / 255)^100 is 1.40, cut to 0 and 1.
    EXPECT_EQ(ramp.red[228], 0);
    EXPECT_EQ(ramp.red[229], 1);
    EXPECT_EQ(ramp.red[255], 65535);
    // The exact value is 16512.502, so the ramp cuts off the fraction; rounding would give 16513.
    EXPECT_EQ(ramp.green[128], 16512); // (128 / 255)^2 of 65535
    EXPECT_EQ(ramp.blue[255], 65535);
    EXPECT_EQ(ECamera::BuildGammaRamp({1.0f, 1.0f, 1.0f}), gfx::GammaRamp());

    // Without a device it waits; with one it is set there at once.
    g_pD3D = gfx::Adapter::OpenNull();
    const std::unique_ptr<gfx::Device> pDevice = g_pD3D->CreateDevice({64, 48});
    g_pD3DInterface = pDevice.get();
    g_Camera.SetGammaB(3.0f);
    EXPECT_EQ(pDevice->GetGammaRamp(), ECamera::BuildGammaRamp({0.0f, 0.5f, 3.0f}));
    g_pD3DInterface = nullptr;
    g_pD3D.reset();
}

TEST_F(CameraTest, AShortShakeDiesDownOverItsDurationAndEnds) {
    LookAlongZ();
    // A fixed seed makes the shake the same in each run, which the lower bound on the largest
    // angle relies on.
    plat::SeedRandom(7);
    strShortShakeParams params;
    params.x = {20.0f, 0.5f};
    params.y = params.z = {0.0f, 1.0f};
    params.fRange = 0.0f;
    params.fDuration = 2.0f;
    params.bForceNegative = true;
    g_Camera.ShakeScreen(&params, nullptr);
    ASSERT_TRUE(g_Camera.IsShortShakeActive());

    RunFrame();
    // A negative turn about the right axis lifts the view.
    EXPECT_GT(g_Camera.GetLookAtPoint().y, 0.0f);

    float fLargest = 0.0f;
    for (int iFrame = 1; iFrame <= 20; ++iFrame) {
        SCOPED_TRACE(iFrame);
        const float fRemaining = 2.0f - static_cast<float>(iFrame) * FRAME;
        // The limit shrinks linearly with the time left before the latest frame. At iFrame 1 that
        // is 2.0 of 2 seconds and the limit is 20 degrees; at iFrame 20 it is 0.1 seconds and the
        // limit is 1 degree.
        const float fEnvelope = 20.0f * plat::PI / 180.0f * (fRemaining + FRAME) / 2.0f;
        EXPECT_LE(GetShakeAngle(), fEnvelope + 1e-4f);
        fLargest = std::max(fLargest, GetShakeAngle());
        RunFrame();
    }
    // Without this a view that never moved would pass, as the loop only checks upper limits.
    EXPECT_GT(fLargest, 5.0f * plat::PI / 180.0f);
    EXPECT_FALSE(g_Camera.IsShortShakeActive());
    g_Camera.UpdateViewMatrix();
    EXPECT_EQ(GetShakeAngle(), 0.0f);
}

TEST_F(CameraTest, AShortShakeWithoutAmplitudeOrDurationStopsTheRunningOne) {
    strShortShakeParams params;
    g_Camera.ShakeScreen(&params, nullptr);
    ASSERT_TRUE(g_Camera.IsShortShakeActive());
    for (const bool bNoDuration : {true, false}) {
        strShortShakeParams none;
        if (bNoDuration) {
            none.fDuration = 0.0f;
        } else {
            none.x.fAmplitude = none.y.fAmplitude = none.z.fAmplitude = 0.0f;
        }
        // Starts a shake afresh in each round, so that there is one for the empty parameters to
        // stop.
        g_Camera.ShakeScreen(&params, nullptr);
        g_Camera.ShakeScreen(&none, nullptr);
        EXPECT_FALSE(g_Camera.IsShortShakeActive());
    }
    g_Camera.ShakeScreen(nullptr, nullptr);
}

TEST_F(CameraTest, AConstantShakeWithoutAmplitudesDiesDownAndItsOwnerEndsIt) {
    LookAlongZ();
    const HOBJECT hOwner = Add(OT_MESH, "shaker");
    strConstantShakeParams params;
    params.x = {10.0f, 0.3f};
    params.y = params.z = {0.0f, 1.0f};
    g_Camera.SetConstantShake(&params, 0.0f, hOwner);
    // Waits until the view is turned far enough for the decay to be measured; the limit of 50
    // frames keeps a shake that never gets there from hanging the test.
    for (int i = 0; i < 50 && GetShakeAngle() < 0.05f; ++i) {
        RunFrame();
    }
    float fAngle = GetShakeAngle();
    ASSERT_GE(fAngle, 0.05f);

    const strConstantShakeParams still = {{0, 0}, {0, 0}, {0, 0}};
    g_Camera.SetConstantShake(&still, 0.0f, hOwner);
    for (int iFrame = 0; iFrame < 8; ++iFrame) {
        RunFrame();
        // The angle falls by 0.2 radians a second, 0.02 a frame, and stops at 0. The start is read
        // anew after each frame, so rounding does not add up over the eight frames.
        EXPECT_NEAR(GetShakeAngle(), std::max(fAngle - 0.2f * FRAME, 0.0f), 1e-4f);
        fAngle = GetShakeAngle();
    }
    EXPECT_EQ(fAngle, 0.0f);
    // A still view does not end the shake; it goes on at zero until its owner is deleted.
    EXPECT_TRUE(g_Camera.IsConstantShakeActive());

    g_Camera.OnDeleteObject(hOwner);
    EXPECT_FALSE(g_Camera.IsConstantShakeActive());
}

TEST_F(CameraTest, AMoveToAnObjectFliesAndTurnsToItInTheGivenTime) {
    LookAlongZ();
    const HOBJECT hTarget = Add(OT_MESH, "target", {100.0f, 0.0f, 0.0f});
    hTarget->m_Orientation.InitFromYawPitchRoll(plat::HALF_PI, 0.0f, 0.0f);
    g_Camera.MoveToObject("target", 1.0f);
    ASSERT_TRUE(g_Camera.IsMovingToObject());

    for (int iFrame = 1; iFrame <= 4; ++iFrame) {
        SCOPED_TRACE(iFrame);
        UpdateEngine(0.25);
        g_Camera.UpdateMoveToObject();
        // Position and yaw both go linearly with time: after the first quarter second the camera
        // is at x = 25 and turned by 22.5 degrees.
        const float t = static_cast<float>(iFrame) * 0.25f;
        EXPECT_THAT(g_Camera.GetPosition(), IsNear(DV{100.0f * t, 0.0f, 0.0f}, 1e-3f));
        const float fYaw = t * plat::HALF_PI;
        EXPECT_THAT(g_Camera.GetForward(), IsNear(DV{std::sin(fYaw), 0.0f, std::cos(fYaw)}));
        EXPECT_EQ(g_Camera.IsMovingToObject(), iFrame < 4);
    }

    // A target that is deleted ends the move.
    g_Camera.MoveToObject("target", 1.0f);
    g_Engine.DeleteObject(hTarget);
    g_Engine.Update();
    g_Camera.UpdateMoveToObject();
    EXPECT_FALSE(g_Camera.IsMovingToObject());
}

TEST_F(CameraTest, ALookFromAnObjectNeedsTheObjectAndItsSocket) {
    Add(OT_MESH, "crane");
    Add(OT_MESH, "target");
    g_Camera.MoveToObject("target", 1.0f);
    g_Camera.LookFromObject("nobody", "eye", 2.0f);
    // The look fails for want of its object, but it has ended the running move all the same.
    EXPECT_FALSE(g_Camera.IsMovingToObject());
    g_Camera.LookFromObject("crane", "eye", 2.0f);
    g_Camera.LookFromObject(nullptr, "eye", 2.0f);
    EXPECT_FALSE(g_Camera.IsLookingFromObject());
    EXPECT_THAT(ConsoleLog(), HasSubstr("No object to look from: nobody\n"
                                        "Socket to look from read failed: eye\n"));
}

TEST_F(CameraTest, TheListenerIsCommittedFourTimesASecond) {
    LookAlongZ({1.0f, 2.0f, 3.0f});
    int iCommits = 0;
    CSoundMgr::strListener last = g_SoundMgr.GetCommittedListener();
    for (int iFrame = 0; iFrame < 10; ++iFrame) {
        UpdateEngine(0.1);
        g_Camera.UpdateSoundListener();
        if (!(g_SoundMgr.GetCommittedListener() == last)) {
            ++iCommits;
            last = g_SoundMgr.GetCommittedListener();
        }
        // Moves the listener in each frame, so that a commit shows as a difference from the last
        // one.
        const DV vPos = {1.0f, 2.0f, 3.0f + static_cast<float>(iFrame + 1)};
        g_Camera.SetPosition(&vPos);
    }
    // A quarter of a second is not a whole number of these frames, so each commit falls on the
    // third frame after the one before.
    EXPECT_EQ(iCommits, 4); // at 0.1, 0.4, 0.7 and 1.0 seconds
    EXPECT_THAT(last.vTop, IsNear(plat::AXIS_Y));
    EXPECT_THAT(last.vFront, IsNear(plat::AXIS_Z));

    g_Config.sound = false;
    UpdateEngine(1.0);
    g_Camera.UpdateSoundListener();
    // A whole second has passed and the camera has moved, so only the switched-off sound holds the
    // commit back.
    EXPECT_TRUE(g_SoundMgr.GetCommittedListener() == last);
}

TEST_F(CameraTest, ReleasingTheLookAtGivesTheMouseTheViewsAngles) {
    Add(OT_MESH, "target");
    g_Mouse.m_State.dYaw = 1.0;
    g_Camera.SetLookAt("target", 0.0f);
    EXPECT_TRUE(g_Camera.m_bLookAtMode);
    EXPECT_EQ(g_Mouse.m_State.dYaw, 0.0);

    const EOrientation turned = EOrientation().InitFromYawPitchRoll(0.5f, -0.3f, 0.0f);
    g_Camera.SetOrientation(&turned);
    g_Camera.SetLookAt(nullptr, 0.0f);
    EXPECT_FALSE(g_Camera.m_bLookAtMode);
    EXPECT_NEAR(g_Mouse.m_State.dYaw, 0.5, 1e-5);
    EXPECT_NEAR(g_Mouse.m_State.dPitch, -0.3, 1e-5);

    const EOrientation steep = EOrientation().InitFromYawPitchRoll(0.5f, 1.2f, 0.0f);
    g_Camera.SetOrientation(&steep);
    g_Camera.SetLookAt("", 0.0f);
    // Unlike the pitch of -0.3 above, 1.2 is not handed on; the mouse gets a level pitch instead.
    EXPECT_EQ(g_Mouse.m_State.dPitch, 0.0);
}

} // namespace
