/*
 * Tests what ApplyExplosion does to objects around the origin, and which objects the hit filters
 * let a query report. An explosion hurts meshes whose death block is switched on, unless a segment
 * query finds shelter in between, and pushes objects that have a rigid body. PhysicsCalls records
 * the queries and pushes for checking.
 */
#include <cmath>

#include "shell/Text.h"
#include "tests/support/EngineData.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/PhysicsCalls.h"
#include "tests/support/RunningEngine.h"
#include "world/ActionParams.h"
#include "world/DeathParams.h"
#include "world/Engine.h"
#include "world/HitFilters.h"

namespace {

// Enough to survive every case in the falloff table, where the largest loss is 600.
constexpr float HIT_POINTS = 1000.0f;
constexpr const char *WALL = "prefabs\\wall.x"; // a box from -1 to 1

class ExplosionTest : public RunningEngineTest {
protected:
    // Runs before the base fixture's destructor, so the pointers are cleared ahead of its cleanup.
    ~ExplosionTest() override {
        for (strObject &object : g_Engine.m_hObjects) {
            object.m_pRigidBody = nullptr; // the stand-in body below is nobody's to free
        }
    }

    // A mesh that can die, on the x axis.
    static HOBJECT AddHurtable(float fX) {
        const HOBJECT hObject = Add(OT_MESH, "target", DV(fX, 0.0f, 0.0f));
        hObject->m_pDeath.Ensure().death_params_1.bOn = true;
        hObject->m_pParams->m_fHitPoints = HIT_POINTS;
        return hObject;
    }

    // A mesh with a body.
    static HOBJECT AddLoose(const DV &vPos) {
        const HOBJECT hObject = Add(OT_MESH, "loose", vPos);
        // Only its address counts, so one static byte serves all the loose objects.
        static char body;
        hObject->m_pRigidBody = reinterpret_cast<strRigidBodySlot *>(&body);
        return hObject;
    }

    // A real wall across the x axis: 1 thick, 40 by 40, seen by the segment query.
    static HOBJECT AddWall(const DV &vPos) {
        // The mesh file has to exist before CreateObject asks for it. The result may be null, so
        // callers must check it.
        WriteTestMesh(WALL);
        const HOBJECT hWall =
            g_Engine.CreateObject(OT_MESH, WALL, DEFAULT_OBJECT_FLAGS, 0, &vPos, nullptr);
        if (hWall) {
            const DV vScale(0.5f, 20.0f, 20.0f);
            g_Engine.SetObjectScale(hWall, &vScale);
            hWall->m_bWorldObject = true;
        }
        return hWall;
    }

    static void Explode(float fStrength = 1.0f) {
        const DV vCentre;
        g_Engine.ApplyExplosion(&vCentre, fStrength);
    }

    PhysicsCalls m_Physics;

    GameStandIn m_Game;
};

TEST_F(ExplosionTest, DamageFallsOffWithDistanceAndAShelteringWallStopsIt) {
    // The loss fits 600 x strength x (1 - distance / 320): at 160 it is 300, doubled to 600 by
    // strength 2, at 319 it is 1.875, and at 320 nothing.
    const struct {
        float fDistance;
        float fStrength;
        float fHitPointsLeft;
    } CASES[] = {{0.0f, 1.0f, 400.0f},
                 {160.0f, 1.0f, 700.0f},
                 {160.0f, 2.0f, 400.0f},
                 {319.0f, 1.0f, 998.125f},
                 {320.0f, 1.0f, 1000.0f}};
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.fDistance);
        const HOBJECT hTarget = AddHurtable(test.fDistance);
        Explode(test.fStrength);
        EXPECT_FLOAT_EQ(hTarget->m_pParams->m_fHitPoints, test.fHitPointsLeft);
        EXPECT_FALSE(hTarget->m_pParams->m_bDying);
        // Removed so that the next explosion meets one target only.
        g_Engine.DeleteObject(hTarget);
    }

    // The explosions above may have left records too, and the checks below count from zero.
    m_Physics.m_Queries.clear();
    m_Physics.m_QueryPoints.clear();
    const HOBJECT hTarget = AddHurtable(160.0f);
    const HOBJECT hWall = AddWall(DV(80.0f, 0.0f, 0.0f));
    ASSERT_NE(hWall, nullptr);
    Explode();
    EXPECT_FLOAT_EQ(hTarget->m_pParams->m_fHitPoints, HIT_POINTS) << "behind the wall";
    ASSERT_EQ(m_Physics.m_QueryPoints.size(), 1u);
    EXPECT_EQ(m_Physics.m_QueryPoints[0].second, hTarget->m_vPosition);
    EXPECT_EQ(m_Physics.m_Queries[0].pFilter, &HitFilterEffect);
    EXPECT_EQ(m_Physics.m_Queries[0].hUser, hTarget);

    // The wall reaches 20 to either side, so at z = 40 it covers 20 to 60 and leaves the line
    // along z = 0 open.
    const DV vAside(80.0f, 0.0f, 40.0f);
    g_Engine.SetObjectPosition(hWall, &vAside, false);
    Explode();
    EXPECT_FLOAT_EQ(hTarget->m_pParams->m_fHitPoints, 700.0f) << "the wall moved off the line";

    // Without this switch the blast would take 300 and leave 400. With it the hit points go
    // straight to -1 and the object starts dying.
    hTarget->m_pDeath->death_params_pane_crash_on = true;
    Explode();
    EXPECT_FLOAT_EQ(hTarget->m_pParams->m_fHitPoints, -1.0f) << "a pane breaks behind it too";
    EXPECT_TRUE(hTarget->m_pParams->m_bDying);
    EXPECT_FLOAT_EQ(hTarget->m_pParams->m_fDeathCountdown, 0.6f);
}

TEST_F(ExplosionTest, AnObjectKilledToZeroDiesLaterTheFartherItIs) {
    // At 32 and strength 2 the loss is 1200 x 0.9 = 1080, more than the 1000 points. The countdown
    // fits 0.1 + distance / 320: 0.2 here, and 0.6 for the pane at 160 in the test above.
    const HOBJECT hNear = AddHurtable(32.0f);
    const HOBJECT hFar = AddHurtable(160.0f);
    // With this left on, it would lose 600 at its distance of 160.
    hFar->m_pDeath->death_params_1.bHurtByExplosions = false;
    Explode(2.0f);
    EXPECT_TRUE(hNear->m_pParams->m_bDying);
    EXPECT_FLOAT_EQ(hNear->m_pParams->m_fDeathCountdown, 0.2f);
    EXPECT_FLOAT_EQ(hFar->m_pParams->m_fHitPoints, HIT_POINTS) << "not hurt by explosions";
}

TEST_F(ExplosionTest, PushesGoOutwardToSixteenLooseObjectsWithinRange) {
    AddLoose(DV());                   // at the centre: no direction
    AddLoose(DV(256.0f, 0.0f, 0.0f)); // just outside
    const HOBJECT hFirst = AddLoose(DV(0.0f, 0.0f, 255.9f));
    // With the one at 255.9 that makes 17 candidates for 16 pushes, so one of these gets none. The
    // two created first must not use up the limit.
    for (int i = 0; i < 16; i++) {
        AddLoose(DV(0.0f, 100.0f, 0.0f));
    }
    Explode(0.5f);

    ASSERT_EQ(m_Physics.m_Pushes.size(), 16u)
        << "the one at the centre is not pushed and not counted";
    EXPECT_EQ(m_Physics.m_Pushes[0].hObject, hFirst);
    EXPECT_EQ(m_Physics.m_Pushes[0].vPoint, hFirst->m_vPosition);
    // The force is 2000 at distance 255.9 just as at 100, so it does not weaken within the range.
    EXPECT_NEAR(m_Physics.m_Pushes[0].vForce.z, 2000.0f, 1e-2);
    EXPECT_EQ(m_Physics.m_Pushes[1].vForce, DV(0.0f, 2000.0f, 0.0f));
}

TEST_F(ExplosionTest, FiltersAcceptAndRefuseTheObjectsTheyAreFor) {
    const HOBJECT hMesh = Add(OT_MESH, "mesh");
    const HOBJECT hLadder = Add(OT_MESH, "ladder");
    hLadder->m_pAction.Ensure().action_ladder = true;
    hLadder->m_dwFlags |= 0x4000000;
    const HOBJECT hLight = Add(OT_LIGHT, "light");
    const HOBJECT hUser = Add(OT_MESH, "tractor");
    // The vehicle counts as the user, which is why HitFilterNotUser refuses it while accepting the
    // plain mesh.
    m_Game.m_hVehicle = hUser;
    hMesh->m_bWorldObject = true;
    hMesh->m_dwFlags |= FLAG_COLLIDES;

    const struct {
        const char *szName;
        HitFilter filter;
        bool bMesh, bLadder, bLight, bUser, bNull;
    } CASES[] = {
        {"none", HitFilterNone, false, false, false, false, false},
        {"not user", HitFilterNotUser, true, false, true, false, false},
        {"visible world", HitFilterVisibleWorld, true, false, false, false, false},
        {"no ladder", HitFilterNoLadder, true, false, true, true, false},
        {"meshes", HitFilterMeshes, true, false, false, false, false},
        {"drivable", HitFilterDrivable, true, false, false, false, false},
        {"ground", HitFilterGround, true, false, false, false, false},
        {"physical", HitFilterPhysical, false, true, false, false, false},
        {"no swap", HitFilterNoSwap, true, true, true, true, false},
        {"effect", HitFilterEffect, true, false, true, true, false},
    };
    // HitFilterEffect depends on this global, so a value left set would change what the last row
    // expects.
    g_EffectHitSkips = {};
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.szName);
        EXPECT_EQ(test.filter(hMesh, nullptr), test.bMesh);
        EXPECT_EQ(test.filter(hLadder, nullptr), test.bLadder);
        EXPECT_EQ(test.filter(hLight, nullptr), test.bLight);
        EXPECT_EQ(test.filter(hUser, nullptr), test.bUser);
        EXPECT_EQ(test.filter(nullptr, nullptr), test.bNull);
        if (test.filter != HitFilterNotUser && test.filter != HitFilterEffect) {
            EXPECT_FALSE(test.filter(hMesh, hMesh)) << "the query's own object";
        }
    }

    hMesh->m_dwKind = 2;
    EXPECT_FALSE(HitFilterGround(hMesh, nullptr));
    g_EffectHitSkips.bKinds2And32 = true;
    EXPECT_FALSE(HitFilterEffect(hMesh, nullptr));
    // Back to kind 0, so that only being dead can cause the refusal.
    hMesh->m_dwKind = 0;
    hMesh->m_pParams->m_bDead = true;
    EXPECT_FALSE(HitFilterEffect(hMesh, nullptr)) << "dead";
}

} // namespace
