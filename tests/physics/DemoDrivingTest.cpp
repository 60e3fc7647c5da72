// The demo world's physics stepped headless, with a tractor built from the demo's own prefab:
// it rolls down the ramp, drives into the boxes, steers, brakes and stays on its wheels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "physics/PhysXEngineMgr.h"
#include "render/Mesh.h"
#include "render/MeshSocketsMgr.h"
#include "render/Renderer.h"
#include "tests/support/RunningEngine.h"

namespace {

constexpr float DRIVE = 3e7f;
constexpr float BRAKE_PUSH = 4e5f;
constexpr float FRAME = 1.0f / 60.0f;

class DemoDrivingTest : public RunningEngineTest {
protected:
    DemoDrivingTest() {
        CopyDemoData();
        g_Renderer.ScanTextures(); // the demo keeps its textures in folders
        g_MeshSocketsMgr.LoadAll();
        EXPECT_TRUE(g_Engine.StartWorld("worlds\\demo.w"));
        EXPECT_TRUE(g_PhysXEngineMgr.Init());
        g_PhysXEngineMgr.AddWorldObjects();
        // Flying boxes, as the game makes its knockable objects when a tractor comes near.
        for (const char *szName : {"knock_box_1", "knock_box_2", "knock_box_3"}) {
            const HOBJECT hBox = g_Engine.FindObject(szName, true);
            EXPECT_TRUE(hBox && (hBox->m_dwFlags & FLAG_KNOCKABLE)) << szName;
            strBoxActorParams params;
            params.m_fMass = 50.0f;
            g_PhysXEngineMgr.AddObject(hBox, &params);
        }
    }
    ~DemoDrivingTest() override {
        g_PhysXEngineMgr.ReleaseAll();
        g_Engine.EndWorld();
    }

    // The tractor halfway up the ramp, its nose (local -X) pointing down the slope.
    strTruckSlot *AddTractorOnTheRamp() {
        const HOBJECT hRamp = g_Engine.FindObject("ramp", true);
        const DV &vFoot = hRamp->m_vPosition;
        const DV &vTop = hRamp->GetMesh()->GetBoundsMax(); // the ramp rises along +X
        m_fSlope = vTop.y / vTop.x;
        const DV vSlopeUp = plat::Normalize(DV(-m_fSlope, 1.0f, 0.0f));
        const DV vAxle(0.0f, 0.0f, 1.0f);
        EOrientation onSlope;
        onSlope.SetForwardUp(&vAxle, &vSlopeUp);
        const float fAlong = 15.0f;
        const DV vAt = vFoot + DV(fAlong, fAlong * m_fSlope, 0.0f) + vSlopeUp * 0.02f;
        m_hVehicle = g_Engine.CreateObject(OT_MESH, "prefabs\\traktory\\artus_nocenter.X",
                                           DEFAULT_OBJECT_FLAGS, 0, &vAt, &onSlope);
        return g_PhysXEngineMgr.AddTruck(m_hVehicle);
    }

    // Frames of the game's rate, each stepping the world once; keeps how far over it leaned.
    void Frame(strTruckSlot *pSlot, float fDrive, float fSteer) {
        g_PhysXEngineMgr.SetTruckDrive(pSlot, fDrive, fSteer);
        g_PhysXEngineMgr.UpdateWithFrameTime(FRAME);
        m_fLowestUp = std::min(m_fLowestUp, pSlot->m_ChassisOrientation.m_vUp.y);
    }
    void Run(strTruckSlot *pSlot, float fSeconds, float fDrive, float fSteer) {
        for (int i = 0; i < std::lround(fSeconds / FRAME); i++) {
            Frame(pSlot, fDrive, fSteer);
        }
    }

    // The tractor's nose, its local -X, in the world.
    static DV Nose(const strTruckSlot *pSlot) { return -pSlot->m_ChassisOrientation.m_vRight; }
    static float Heading(const strTruckSlot *pSlot) {
        const DV vNose = Nose(pSlot);
        return std::atan2(vNose.z, -vNose.x); // 0 along -X, growing towards +Z
    }

    HOBJECT m_hVehicle = nullptr;
    float m_fSlope = 0.0f;
    float m_fLowestUp = 1.0f;
};

TEST_F(DemoDrivingTest, ATractorOfTheDemoPrefabRollsDrivesKnocksSteersAndBrakes) {
    strTruckSlot *pSlot = AddTractorOnTheRamp();
    ASSERT_NE(pSlot, nullptr);
    ASSERT_TRUE(pSlot->m_pTruck && pSlot->m_pTruck->HasAllActors());
    // The ground and the ramp stand in the world through the cooked-mesh cache.
    EXPECT_FALSE(
        ReadFile("!opt\\rigid_body_physics_parameters\\prefabs_demo_ramp_nocenter.bin").empty());
    // The radii are the tops of the wheel files; the four wheels are objects of their own.
    EXPECT_NEAR(pSlot->m_fFrontRadius, 0.4f, 1e-4f);
    EXPECT_NEAR(pSlot->m_fRearRadius, 0.6f, 1e-4f);
    for (const HOBJECT hWheel : pSlot->m_hWheels) {
        ASSERT_TRUE(IsLive(hWheel));
        EXPECT_NE(hWheel->GetMesh(), nullptr);
    }

    // With no drive it rolls down the slope on its own, nose first, and out onto the flat.
    const DV vStart = m_hVehicle->m_vPosition;
    Run(pSlot, 4.0f, 0.0f, 0.0f);
    const DV vFoot = g_Engine.FindObject("ramp", true)->m_vPosition;
    EXPECT_LT(m_hVehicle->m_vPosition.x, vFoot.x) << "still on the ramp";
    EXPECT_LT(m_hVehicle->m_vPosition.y, vStart.y - 2.0f);
    EXPECT_GT(g_PhysXEngineMgr.GetTruckSpeed(pSlot), 2.0f);
    EXPECT_NEAR(m_hVehicle->m_vPosition.z, vStart.z, 1.0f);

    // Driven, it speeds up along its nose and pushes the boxes in its way aside.
    const HOBJECT hBox = g_Engine.FindObject("knock_box_3", true);
    const DV vBoxStart = hBox->m_vPosition;
    const float fRolled = g_PhysXEngineMgr.GetTruckSpeed(pSlot);
    const DV vBefore = m_hVehicle->m_vPosition;
    Run(pSlot, 3.0f, DRIVE, 0.0f);
    EXPECT_GT(g_PhysXEngineMgr.GetTruckSpeed(pSlot), fRolled);
    const DV vTravel = plat::Normalize(m_hVehicle->m_vPosition - vBefore);
    EXPECT_GT(plat::Dot(vTravel, DV(-1.0f, 0.0f, 0.0f)), 0.95f);
    EXPECT_GT(plat::Length(hBox->m_vPosition - vBoxStart), 1.0f) << "the box was not knocked";

    // The braking push along its tail brings it to a stop within seconds.
    int iFrames = 0;
    for (; iFrames < 600 && g_PhysXEngineMgr.GetTruckSpeed(pSlot) > 0.5f; iFrames++) {
        g_PhysXEngineMgr.PushTruck(pSlot, BRAKE_PUSH);
        Frame(pSlot, 0.0f, 0.0f);
    }
    EXPECT_LT(iFrames, 300);

    // At a turning pace, a right turn: the heading grows towards +Z, and the steering angle
    // settles on its target.
    for (int i = 0; i < 600 && g_PhysXEngineMgr.GetTruckSpeed(pSlot) < 6.0f; i++) {
        Frame(pSlot, DRIVE, 0.0f);
    }
    ASSERT_GE(g_PhysXEngineMgr.GetTruckSpeed(pSlot), 6.0f);
    float fTurned = 0.0f;
    float fAngleSum = 0.0f;
    for (int i = 0; i < 120; i++) {
        const float fHeading = Heading(pSlot);
        Frame(pSlot, DRIVE * 0.2f, 0.5f);
        fTurned += std::remainder(Heading(pSlot) - fHeading, 2.0f * std::numbers::pi_v<float>);
        if (i >= 60) {
            fAngleSum += pSlot->m_pTruck->GetSteerAngle(TW_FRONT_LEFT) / 60.0f;
        }
    }
    EXPECT_GT(fTurned, 0.3f);
    EXPECT_NEAR(fAngleSum, 0.5f, 0.05f);

    // The handbrake holds it where it stops.
    g_PhysXEngineMgr.SetTruckHandbrake(pSlot, true);
    Run(pSlot, 3.0f, 0.0f, 0.0f);
    EXPECT_LT(g_PhysXEngineMgr.GetTruckSpeed(pSlot), 0.1f);

    // On its wheels all the way, and never further over than the slope itself.
    EXPECT_GT(m_fLowestUp, std::cos(std::atan(m_fSlope)) - 0.02f);
    EXPECT_GT(pSlot->m_ChassisOrientation.m_vUp.y, 0.99f);
}

} // namespace
