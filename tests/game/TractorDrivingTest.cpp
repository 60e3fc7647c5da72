// The engine and gearbox driving the demo's tractor on the demo world's flat ground, headless on
// the fixed step: full throttle up to the speed limit, braking into reverse, steering both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/TractorEngine.h"
#include "physics/PhysXEngineMgr.h"
#include "render/MeshSocketsMgr.h"
#include "render/Renderer.h"
#include "tests/support/NullGraphics.h"
#include "tests/support/RunningEngine.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
const strTractorTuning TRACTOR_0;

class TractorDrivingTest : private NullGraphics, public RunningEngineTest {
protected:
    TractorDrivingTest() {
        CopyDemoData();
        g_Renderer.ScanTextures();
        g_MeshSocketsMgr.LoadAll();
        EXPECT_TRUE(g_Engine.StartWorld("worlds\\demo.w"));
        EXPECT_TRUE(g_PhysXEngineMgr.Init());
        g_PhysXEngineMgr.AddWorldObjects();
        // Out on the open field, far from the yard, its nose (local -X) along world -X.
        const DV vAt(0.0f, 0.05f, -300.0f);
        const EOrientation level;
        m_hVehicle = g_Engine.CreateObject(OT_MESH, "prefabs\\traktory\\artus_nocenter.X",
                                           DEFAULT_OBJECT_FLAGS, 0, &vAt, &level);
        m_pSlot = g_PhysXEngineMgr.AddTruck(m_hVehicle);
        m_vLast = vAt;
    }
    ~TractorDrivingTest() override {
        g_PhysXEngineMgr.ReleaseAll();
        g_Engine.EndWorld();
    }

    float Speed() const { return g_PhysXEngineMgr.GetTruckSpeed(m_pSlot); }
    DV Nose() const { return -m_pSlot->m_ChassisOrientation.m_vRight; }

    // One frame of the player's drive: gear shift, engine, drive, physics, then the movement.
    void Frame(float fThrottle, float fBrake, float fSteer = 0.0f) {
        strEngineInput in;
        in.fThrottle = fThrottle;
        in.fBrake = fBrake;
        in.fSpeed = Speed();
        in.fFrameTime = FRAME;
        in.bMovingForward = m_bMovingForward;
        in.bRacing = true;
        m_Engine.UpdateGearShift(FRAME);
        m_Engine.UpdateEngine(in, TRACTOR_0);
        const strDriveCommand cmd = m_Engine.GetDrive(in, TRACTOR_0);
        if (cmd.bDrive) {
            g_PhysXEngineMgr.SetTruckDrive(m_pSlot, cmd.fDrive, fSteer);
        }
        if (cmd.bPush) {
            g_PhysXEngineMgr.PushTruck(m_pSlot, cmd.fPush);
        }
        g_PhysXEngineMgr.UpdateWithFrameTime(FRAME);
        const DV vMoved = m_hVehicle->m_vPosition - m_vLast;
        if (plat::Length(vMoved) > 0.0001f) {
            m_bMovingForward = plat::Dot(vMoved, Nose()) > 0.0f;
            m_vLast = m_hVehicle->m_vPosition;
        }
    }

    HOBJECT m_hVehicle = nullptr;
    strTruckSlot *m_pSlot = nullptr;
    CTractorEngine m_Engine;
    DV m_vLast{};
    bool m_bMovingForward = false;
};

TEST_F(TractorDrivingTest, FullThrottleReachesTheSpeedLimitAndBrakingBacksIntoReverse) {
    ASSERT_NE(m_pSlot, nullptr);
    for (int i = 0; i < 60; i++) {
        Frame(0.0f, 0.0f); // settle
    }
    const float fLimit = CTractorEngine::GetSpeedLimit(TRACTOR_0, false);
    ASSERT_EQ(fLimit, 12.0f);
    const DV vStart = m_hVehicle->m_vPosition;
    // The speed at full throttle after so many seconds: it climbs to the limit within 20 s.
    const struct {
        int iSecond;
        float fMin, fMax;
    } table[] = {{5, 6.0f, fLimit}, {10, 9.0f, fLimit + 1.0f}, {20, fLimit - 1.0f, fLimit + 1.0f}};
    float fTop = 0.0f;
    int iFrame = 0;
    for (const auto &row : table) {
        for (; iFrame < row.iSecond * 60; iFrame++) {
            Frame(1.0f, 0.0f);
            fTop = std::max(fTop, Speed());
        }
        EXPECT_GE(Speed(), row.fMin) << "at " << row.iSecond << " s";
        EXPECT_LE(Speed(), row.fMax) << "at " << row.iSecond << " s";
    }
    EXPECT_EQ(m_Engine.m_iGear, GEAR_FORWARD);
    EXPECT_LT(fTop, fLimit + 1.5f) << "the over-limit push holds it";
    const DV vTravel = plat::Normalize(m_hVehicle->m_vPosition - vStart);
    EXPECT_GT(plat::Dot(vTravel, DV(-1.0f, 0.0f, 0.0f)), 0.98f) << "along the nose";

    // The brake stops it; below 1000 rpm it shifts into reverse, and it backs.
    int iFrames = 0;
    for (; iFrames < 20 * 60 && m_Engine.m_iGear != GEAR_REVERSE; iFrames++) {
        Frame(0.0f, 1.0f);
    }
    EXPECT_EQ(m_Engine.m_iGear, GEAR_REVERSE) << "after " << iFrames * FRAME << " s of braking";
    const DV vBacking = m_hVehicle->m_vPosition;
    for (int i = 0; i < 3 * 60; i++) {
        Frame(0.0f, 1.0f);
    }
    EXPECT_FALSE(m_bMovingForward);
    EXPECT_GT(plat::Dot(m_hVehicle->m_vPosition - vBacking, Nose()), -100.0f);
    EXPECT_LT(plat::Dot(m_hVehicle->m_vPosition - vBacking, Nose()), -0.5f) << "it backs";
}

} // namespace

namespace {

// The heading of the nose in the ground plane: 0 along -X, growing towards +Z (the right).
float Heading(const DV &vNose) {
    return std::atan2(vNose.z, -vNose.x);
}

TEST_F(TractorDrivingTest, SteeringTurnsTheWayTheKeysSay) {
    ASSERT_NE(m_pSlot, nullptr);
    for (int i = 0; i < 4 * 60; i++) {
        Frame(1.0f, 0.0f);
    }
    ASSERT_GT(Speed(), 5.0f);
    for (const float fKey : {1.0f, -1.0f}) {
        float fSteering = 0.0f;
        const float fBefore = Heading(Nose());
        for (int i = 0; i < 60; i++) {
            fSteering = SteerTowards(fSteering, fKey, Speed(), false, 0.5f, 0.5f, FRAME);
            Frame(0.6f, 0.0f, fSteering);
        }
        const float fTurned = std::remainder(Heading(Nose()) - fBefore, 6.2831853f);
        EXPECT_GT(fTurned * fKey, 0.1f) << "key " << fKey << " turned " << fTurned;
        for (int i = 0; i < 60; i++) {
            fSteering = SteerTowards(fSteering, 0.0f, Speed(), false, 0.5f, 0.5f, FRAME);
            Frame(0.6f, 0.0f, fSteering);
        }
    }
}

} // namespace
