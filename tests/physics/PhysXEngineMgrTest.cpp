/*
 * Advances the global physics manager through real simulation steps and reads the results back
 * from its scene. The fixture pairs Init with ReleaseAll around each test, so no accumulated time
 * or actor carries over. Tests create actors, step with UpdateWithFrameTime, then check poses,
 * sleep state and velocity, and release their actors while the scene still exists.
 */
#include "physics/PhysXEngineMgr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct EngineMgrFixture : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(g_PhysXEngineMgr.Init()); }
    void TearDown() override { g_PhysXEngineMgr.ReleaseAll(); }
};

TEST_F(EngineMgrFixture, StepsAtTheFixedRateWhateverTheFrameTime) {
    struct Case {
        float fFrameTime;
        int iFrames;
        int iMinSteps, iMaxSteps;
    };
    // The accumulator starts each case somewhere in [-1/60, 0), and it sums floats.
    for (const Case &c : {Case{1.0f / 120.0f, 120, 59, 61}, Case{1.0f / 60.0f, 60, 59, 61},
                          Case{0.5f, 1, 29, 31}, Case{0.0f, 1, 0, 1}}) {
        // One second of frames should give 60 steps whether it comes as 120 frames or 60, and a
        // single half-second frame gives about 30 at once. The spare step either way covers the
        // starting debt and float rounding.
        int iSteps = 0;
        for (int i = 0; i < c.iFrames; i++) {
            iSteps += g_PhysXEngineMgr.UpdateWithFrameTime(c.fFrameTime);
        }
        EXPECT_GE(iSteps, c.iMinSteps) << c.fFrameTime;
        EXPECT_LE(iSteps, c.iMaxSteps) << c.fFrameTime;
        // Stepping goes on until the accumulator is below zero, so what remains is a debt of at
        // most one step.
        EXPECT_LT(g_PhysXEngineMgr.GetAccumulator(), 0.0f);
        EXPECT_GE(g_PhysXEngineMgr.GetAccumulator(), -1.0f / 60.0f);
    }
}

TEST_F(EngineMgrFixture, ABoxFallsRestsAndSleepsUntilPushed) {
    plat::PhysicsScene &scene = *g_PhysXEngineMgr.GetScene();
    const DV ground[4] = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
    // Both triangles share the diagonal from corner 0 to corner 2 and are wound the same way, so
    // the sheet faces one side throughout.
    const uint32_t faces[6] = {0, 2, 1, 0, 3, 2};
    plat::PhysicsActor *pGround = scene.CreateStaticMesh(
        ground, faces, {}, g_PhysXEngineMgr.GetMaterials().iWorld, PX_GROUP_WORLD);
    // Half height and centre height are both 0.25, which puts the bottom of the box at the actor's
    // origin.
    const DV vAt(0.0f, 3.0f, 0.0f), vHalf(0.5f, 0.25f, 0.5f), vCentre(0.0f, 0.25f, 0.0f), vStill;
    const plat::Quat qNone;
    plat::PhysicsActor *pBox = g_PhysXEngineMgr.CreateBoxActor(&vAt, &qNone, &vHalf, &vCentre,
                                                               &vStill, PX_BOX_DEFAULT_MASS, false);
    ASSERT_NE(pBox, nullptr);
    for (int i = 0; i < 180; i++) {
        g_PhysXEngineMgr.UpdateWithFrameTime(1.0f / 60.0f);
    }
    // The actor frame rests on the ground; its centre of mass is the box's centre above it.
    EXPECT_NEAR(scene.GetPose(pBox).vPosition.y, 0.0f, 0.03f);
    EXPECT_TRUE(scene.IsSleeping(pBox));

    // A force that is not a number must be refused without waking the box.
    EXPECT_FALSE(scene.AddLocalForce(pBox, DV(NAN, 0.0f, 0.0f)));
    EXPECT_TRUE(scene.IsSleeping(pBox));
    EXPECT_TRUE(scene.AddLocalForce(pBox, DV(0.0f, 0.0f, 200.0f * 24.0f * 60.0f)));
    EXPECT_FALSE(scene.IsSleeping(pBox));
    // The push wakes the box at once, but its velocity only shows after a step.
    g_PhysXEngineMgr.UpdateWithFrameTime(1.0f / 60.0f);
    EXPECT_GT(scene.GetLinearVelocity(pBox).z, 1.0f);

    const DV vBad(0.0f, -1.0f, 0.0f);
    EXPECT_EQ(g_PhysXEngineMgr.CreateBoxActor(&vAt, &qNone, &vBad, &vCentre, &vStill, 10.0f, false),
              nullptr);
    scene.ReleaseActor(pBox);
    scene.ReleaseActor(pGround);
}

TEST_F(EngineMgrFixture, GroupOneTouchesOnlyItself) {
    plat::PhysicsScene &scene = *g_PhysXEngineMgr.GetScene();
    const DV vHalf(0.5f, 0.5f, 0.5f), vCentre, vStill;
    const plat::Quat qNone;
    auto drop = [&](float fY, float fSpeed) {
        const DV vAt(0.0f, fY, 0.0f), vVelocity(0.0f, -fSpeed, 0.0f);
        return g_PhysXEngineMgr.CreateBoxActor(&vAt, &qNone, &vHalf, &vCentre, &vVelocity, 10.0f,
                                               false);
    };
    const DV ground[4] = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
    const uint32_t faces[6] = {0, 2, 1, 0, 3, 2};
    plat::PhysicsActor *pGround = scene.CreateStaticMesh(ground, faces, {}, 0, PX_GROUP_WORLD);
    plat::PhysicsActor *pLower = drop(0.5f, 0.0f);
    // The gap is 3.0 - 0.5 - 1.0 = 1.5, closed at 10 a second because both fall alike: about 9 of
    // the 30 steps.
    plat::PhysicsActor *pUpper = drop(3.0f, 10.0f); // catches the lower one up
    // The groups are set before the first step because the lower box starts exactly on the ground.
    g_PhysXEngineMgr.SetActorShapesGroup(pLower, PX_GROUP_FAR);
    g_PhysXEngineMgr.SetActorShapesGroup(pUpper, PX_GROUP_FAR);
    for (int i = 0; i < 30; i++) {
        g_PhysXEngineMgr.UpdateWithFrameTime(1.0f / 60.0f);
    }
    // Both fall through the ground, the upper one landed on the lower.
    const float fLower = scene.GetPose(pLower).vPosition.y;
    EXPECT_LT(fLower, -1.0f);
    EXPECT_NEAR(scene.GetPose(pUpper).vPosition.y - fLower, 1.0f, 0.1f);
    for (plat::PhysicsActor *p : {pGround, pLower, pUpper}) {
        scene.ReleaseActor(p);
    }
}

} // namespace
