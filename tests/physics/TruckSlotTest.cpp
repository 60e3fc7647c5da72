// The tractors of the world manager, on engine objects.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/PhysXEngineMgr.h"
#include "tests/support/RunningEngine.h"

namespace {

using testing::HasSubstr;

constexpr float DRIVE = 3e7f;

class TruckSlotTest : public RunningEngineTest {
protected:
    TruckSlotTest() {
        EXPECT_TRUE(g_PhysXEngineMgr.Init());
        const DV ground[4] = {{-300, 0, -300}, {300, 0, -300}, {300, 0, 300}, {-300, 0, 300}};
        const uint32_t faces[6] = {0, 2, 1, 0, 3, 2};
        // A road, which only the wheels touch.
        const HOBJECT hGround = Add(OT_MESH);
        hGround->m_dwFlags |= PX_FLAG_ROAD;
        strPxObjectEntry *pEntry = g_PhysXEngineMgr.ClaimEntry(hGround);
        pEntry->m_pActor = Scene().CreateStaticMesh(
            ground, faces, {}, g_PhysXEngineMgr.GetMaterials().iWorld, PX_GROUP_WORLD);
    }
    ~TruckSlotTest() override { g_PhysXEngineMgr.ReleaseAll(); }

    static plat::PhysicsScene &Scene() { return *g_PhysXEngineMgr.GetScene(); }

    // A vehicle at vAt facing -X, with its sockets where a small tractor has them.
    strTruckSlot *AddTractor(const DV &vAt) {
        const HOBJECT hVehicle = Add(OT_MESH, "", vAt);
        const DV vSockets[TC_COUNT] = {vAt + DV(-1.0f, 0.4f, -0.8f), vAt + DV(-1.0f, 0.4f, 0.8f),
                                       vAt + DV(1.0f, 0.4f, -0.8f), vAt + DV(1.0f, 0.4f, 0.8f)};
        return g_PhysXEngineMgr.AddTruckWithSockets(hVehicle, vSockets);
    }

    void Frames(int iFrames, strTruckSlot *pSlot = nullptr, float fDrive = 0.0f) {
        for (int i = 0; i < iFrames; i++) {
            g_PhysXEngineMgr.SetTruckDrive(pSlot, fDrive, 0.0f);
            g_PhysXEngineMgr.UpdateWithFrameTime(1.0f / 60.0f);
        }
    }
};

TEST_F(TruckSlotTest, TheVehicleObjectFollowsTheChassisForward) {
    strTruckSlot *pSlot = AddTractor(DV(0.0f, 0.2f, 0.0f));
    ASSERT_NE(pSlot, nullptr);
    Frames(60);
    const DV vStart = pSlot->m_hVehicle->m_vPosition;
    Frames(120, pSlot, DRIVE);
    const DV vTravel = pSlot->m_hVehicle->m_vPosition - vStart;
    EXPECT_LT(vTravel.x, -1.0f);
    EXPECT_NEAR(pSlot->m_dSpeed, g_PhysXEngineMgr.GetTruckSpeed(pSlot), 1e-4);
    // Wheels of the default radius: the points are a radius under the sockets, which ride with
    // the vehicle object 0.12 above the chassis.
    DV vCentre;
    g_PhysXEngineMgr.GetTruckWheelsCentre(pSlot, &vCentre);
    EXPECT_NEAR(vCentre.y, PX_DEFAULT_WHEEL_RADIUS, 0.03f);
    for (const DV &vPoint : pSlot->m_vWheelPoints) {
        EXPECT_NEAR(vPoint.y, PX_VEHICLE_ABOVE_CHASSIS, 0.03f);
    }
}

TEST_F(TruckSlotTest, SuspendedKeepsItsObjectsAndStoredSpeedAndResumesWhereItStands) {
    strTruckSlot *pSlot = AddTractor(DV(0.0f, 0.2f, 20.0f));
    Frames(30);
    Frames(60, pSlot, DRIVE);
    const double dStored = pSlot->m_dSpeed;
    ASSERT_GT(dStored, 0.5);
    g_PhysXEngineMgr.SuspendTruckPhysics(pSlot);
    EXPECT_EQ(g_PhysXEngineMgr.GetTruckSpeed(pSlot), 0.0f);
    EXPECT_EQ(pSlot->m_dSpeed, dStored);
    const DV vParked = pSlot->m_hVehicle->m_vPosition;
    Frames(30);
    EXPECT_EQ(pSlot->m_hVehicle->m_vPosition, vParked);

    g_PhysXEngineMgr.ResumeTruckPhysics(pSlot, nullptr);
    ASSERT_TRUE(pSlot->m_bPhysicsOn);
    Frames(60);
    EXPECT_NEAR(pSlot->m_hVehicle->m_vPosition.x, vParked.x, 0.05f);
    EXPECT_LT(g_PhysXEngineMgr.GetTruckSpeed(pSlot), 0.1f);

    WriteFile("!console.txt", "");
    g_PhysXEngineMgr.ResumeTruckPhysics(pSlot, nullptr); // already on: nothing
    pSlot->m_bPhysicsOn = false;
    g_PhysXEngineMgr.ResumeTruckPhysics(pSlot, nullptr);
    EXPECT_THAT(ConsoleLog(),
                HasSubstr("INTERNAL ERROR in ResumeTruckPhysics(): pTruck is not null???"));
}

// With the handbrake on, the push along the chassis does nothing; the push on the rear wheels,
// with which the game drifts, still acts: sliding to a stop on its locked wheels, the pushed
// tractor's tail ends elsewhere than that of one braked beside it without the push.
TEST_F(TruckSlotTest, TheHandbrakeStopsThePushButNotTheRearPush) {
    strTruckSlot *pSlot = AddTractor(DV(0.0f, 0.2f, -20.0f));
    strTruckSlot *pAlone = AddTractor(DV(0.0f, 0.2f, 20.0f));
    Frames(60);
    g_PhysXEngineMgr.SetTruckHandbrake(pSlot, true);
    const DV vStart = pSlot->m_hVehicle->m_vPosition;
    for (int i = 0; i < 30; i++) {
        g_PhysXEngineMgr.PushTruck(pSlot, 2e6f);
        Frames(1, pSlot);
    }
    EXPECT_LT(plat::Length(pSlot->m_hVehicle->m_vPosition - vStart), 0.05f);

    g_PhysXEngineMgr.SetTruckHandbrake(pSlot, false);
    const auto both = [pSlot, pAlone](float fDrive) {
        g_PhysXEngineMgr.SetTruckDrive(pSlot, fDrive, 0.0f);
        g_PhysXEngineMgr.SetTruckDrive(pAlone, fDrive, 0.0f);
        g_PhysXEngineMgr.UpdateWithFrameTime(1.0f / 60.0f);
    };
    for (int i = 0; i < 90; i++) {
        both(DRIVE);
    }
    ASSERT_GT(g_PhysXEngineMgr.GetTruckSpeed(pAlone), 3.0f);
    g_PhysXEngineMgr.SetTruckHandbrake(pSlot, true);
    g_PhysXEngineMgr.SetTruckHandbrake(pAlone, true);
    for (int i = 0; i < 30; i++) {
        g_PhysXEngineMgr.PushRearWheels(pSlot, 1.0);
        both(0.0f);
    }
    EXPECT_EQ(pSlot->m_dRearPush, 1.0);
    const DV vApart(0.0f, 0.0f, 40.0f);
    for (int iCorner : {TC_REAR_LEFT, TC_REAR_RIGHT}) {
        const DV vOff = pSlot->m_vWheelPoints[iCorner] + vApart - pAlone->m_vWheelPoints[iCorner];
        EXPECT_GT(plat::Length(vOff), 0.01f)
            << "the rear wheel went as the other's, corner " << iCorner;
    }
}

TEST_F(TruckSlotTest, TuningLevelsAreTurnedAndClamped) {
    strTruckSlot *pSlot = AddTractor(DV(30.0f, 0.2f, 0.0f));
    EXPECT_EQ(pSlot->m_iTuningA, 1);
    EXPECT_EQ(pSlot->m_iTuningB, 1);
    struct Case {
        int iA, iB, iLevelA, iLevelB;
    };
    for (const Case &c : {Case{3, 3, 0, 0}, Case{-1, 5, 3, 0}, Case{0, 2, 3, 1}}) {
        g_PhysXEngineMgr.SetTruckTuning(pSlot, c.iA, c.iB);
        EXPECT_EQ(pSlot->m_iTuningA, c.iLevelA);
        EXPECT_EQ(pSlot->m_iTuningB, c.iLevelB);
    }
    // Forces that are not numbers are refused with a line; the tractor stays whole.
    WriteFile("!console.txt", "");
    Frames(30);
    g_PhysXEngineMgr.PushTruck(pSlot, NAN);
    g_PhysXEngineMgr.PushRearWheels(pSlot, INFINITY);
    g_PhysXEngineMgr.SetTruckDrive(pSlot, NAN, 0.0f);
    Frames(30);
    EXPECT_THAT(ConsoleLog(), HasSubstr("PushTruck(): the force is not a number"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("PushRearWheels(): the amount is not a number"));
    EXPECT_TRUE(std::isfinite(pSlot->m_hVehicle->m_vPosition.x));
    EXPECT_LT(g_PhysXEngineMgr.GetTruckSpeed(pSlot), 0.1f);
    g_PhysXEngineMgr.SetTruckTuning(nullptr, 0, 0);
    EXPECT_EQ(g_PhysXEngineMgr.GetTruckSpeed(nullptr), 0.0f);
}

TEST_F(TruckSlotTest, LeanFollowsSpeedChangesWithinItsLimitAndDecays) {
    strTruckSlot slot;
    const EOrientation level;
    EOrientation out;
    // Speeding up hard leans to the limit; once the speed holds the lean falls back by 1.03 a
    // second.
    slot.m_dPrevSpeed = 10.0;
    slot.m_dSpeed = 20.0;
    g_PhysXEngineMgr.UpdateBodyLean(&slot, &level, &out, 1.0f / 60.0f);
    EXPECT_NEAR(slot.m_dLean, 0.2 - 1.03 / 60.0, 1e-9);
    slot.m_dPrevSpeed = 20.0;
    for (int i = 0; i < 3; i++) {
        g_PhysXEngineMgr.UpdateBodyLean(&slot, &level, &out, 0.05f);
    }
    EXPECT_LT(slot.m_dLean, 0.2 - 1.03 / 60.0);
    slot.m_dSpeed = slot.m_dPrevSpeed = 3.0; // too slow to lean
    for (int i = 0; i < 30; i++) {
        g_PhysXEngineMgr.UpdateBodyLean(&slot, &level, &out, 0.1f);
    }
    EXPECT_EQ(slot.m_dLean, 0.0);
    EXPECT_NEAR(out.m_vUp.y, 1.0f, 1e-5f);
}

TEST_F(TruckSlotTest, BadTractorsAreRefusedOrPassedOverAndTheTableHasAnEnd) {
    WriteFile("!console.txt", "");
    EXPECT_EQ(g_PhysXEngineMgr.AddTruck(Add(OT_MESH)), nullptr);
    EXPECT_THAT(ConsoleLog(), HasSubstr("no wheel socket <kolo_lp>"));
    EXPECT_EQ(g_PhysXEngineMgr.AddTruck(nullptr), nullptr);

    // Sockets that are not numbers give no chassis: it is logged once, and the others go on.
    const DV vBad[TC_COUNT] = {{NAN, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    const HOBJECT hBroken = Add(OT_MESH, "", DV(NAN, 0.0f, 0.0f));
    strTruckSlot *pBroken = g_PhysXEngineMgr.AddTruckWithSockets(hBroken, vBad);
    ASSERT_NE(pBroken, nullptr);
    strTruckSlot *pGood = AddTractor(DV(-30.0f, 0.2f, 0.0f));
    Frames(10);
    Frames(60, pGood, DRIVE);
    EXPECT_GT(g_PhysXEngineMgr.GetTruckSpeed(pGood), 0.5f);
    const std::string sLog = ConsoleLog();
    EXPECT_EQ(sLog.find(" ERROR nie trailer"), sLog.rfind(" ERROR nie trailer"));
    EXPECT_NE(sLog.find(" ERROR nie trailer"), std::string::npos);

    g_PhysXEngineMgr.ReleaseAll();
    const DV vSockets[TC_COUNT] = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {1, 0, 1}};
    const HOBJECT hVehicle = Add(OT_MESH, "", DV(0.0f, 1000.0f, 0.0f));
    for (int i = 0; i < MAX_PX_TRUCKS; i++) {
        ASSERT_NE(g_PhysXEngineMgr.AddTruckWithSockets(hVehicle, vSockets), nullptr) << i;
    }
    EXPECT_EQ(g_PhysXEngineMgr.AddTruckWithSockets(hVehicle, vSockets), nullptr);
    EXPECT_THAT(ConsoleLog(), HasSubstr("AddTruck(): no place for more objects..."));
}

// Once a second, objects far from every tractor leave the contact work, if they sleep and are
// not world meshes; a tractor coming near brings them back.
TEST_F(TruckSlotTest, FarSleepingBoxesLeaveTheContactWorkAndComeBackWhenATractorNears) {
    const DV vHalf(0.5f, 0.5f, 0.5f), vCentre(0.0f, 0.5f, 0.0f), vStill;
    const plat::Quat qNone;
    auto addBox = [&](const DV &vAt, float fRange, uint32_t dwFlags) {
        const HOBJECT h = Add(OT_MESH, "", vAt);
        h->m_fRange = fRange;
        h->m_dwFlags |= dwFlags;
        strPxObjectEntry *pEntry = g_PhysXEngineMgr.ClaimEntry(h);
        pEntry->m_pActor =
            g_PhysXEngineMgr.CreateBoxActor(&vAt, &qNone, &vHalf, &vCentre, &vStill, 10.0f, false);
        return pEntry->m_pActor;
    };
    // A negative range counts as 0, so "near" is a Manhattan distance under 83.
    plat::PhysicsActor *pNear = addBox(DV(82.0f, 0.0f, 0.0f), -5.0f, 0);
    plat::PhysicsActor *pFar = addBox(DV(0.0f, 0.0f, 83.5f), -5.0f, 0);
    plat::PhysicsActor *pFlagged = addBox(DV(-150.0f, 0.0f, 0.0f), 0.0f, PX_FLAG_GRIP);
    strTruckSlot *pSlot = AddTractor(DV(0.0f, 0.2f, 0.0f));
    Frames(120);
    EXPECT_TRUE(Scene().IsSleeping(pFar));
    EXPECT_EQ(Scene().GetGroup(pNear), PX_GROUP_DEFAULT);
    EXPECT_EQ(Scene().GetGroup(pFar), PX_GROUP_FAR);
    EXPECT_EQ(Scene().GetGroup(pFlagged), PX_GROUP_DEFAULT);
    // Asleep in group 1, a box stays where it lay; it does not fall through the ground.
    const float fRest = Scene().GetPose(pFar).vPosition.y;
    Frames(120);
    EXPECT_EQ(Scene().GetPose(pFar).vPosition.y, fRest);

    g_PhysXEngineMgr.RemoveTruck(pSlot);
    AddTractor(DV(0.0f, 0.2f, 60.0f));
    Frames(70);
    EXPECT_EQ(Scene().GetGroup(pFar), PX_GROUP_DEFAULT);
}

} // namespace
