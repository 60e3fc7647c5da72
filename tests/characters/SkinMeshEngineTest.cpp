/*
 * Puts a skinned farmer through the running engine instead of calling the mesh on its own. The
 * fixture creates one object, the tests set animations, flags or frame numbers, step the engine,
 * and judge the pose by the world position of the hand_r socket. The last test counts the bases
 * left in g_SkinMeshMgr as objects that share a model are deleted.
 */
#include <gmock/gmock.h>

#include "characters/SkinMesh.h"
#include "characters/SkinMeshMgr.h"
#include "shell/Config.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/MathMatchers.h"
#include "tests/support/RunningEngine.h"
#include "world/Object.h"
#include "world/ObjectFlags.h"

namespace {

class SkinMeshEngineTest : public RunningEngineTest {
protected:
    // The demo files must be in place before CreateObject reads farmer.x. The members below are
    // already initialised when this body runs, so m_vAt can be passed.
    SkinMeshEngineTest() {
        CopyDemoData();
        m_hFarmer = g_Engine.CreateObject(OT_SKINMESH, "models\\farmer\\farmer.x",
                                          DEFAULT_OBJECT_FLAGS, 0, &m_vAt, nullptr);
    }

    // A socket that is not found fails the expectation but does not stop the test.
    DV HandSocket() {
        g_Engine.UpdateCamera();
        DV vHand;
        EXPECT_TRUE(g_Engine.GetSocketDV(m_hFarmer, "hand_r", &vHand, nullptr));
        return vHand;
    }

    const DV m_vAt{10, 0, 0};
    HOBJECT m_hFarmer = nullptr;

    GameStandIn m_Game;
};

TEST_F(SkinMeshEngineTest, TheObjectPassPlaysTheAnimationThatTheEngineSets) {
    ASSERT_TRUE(m_hFarmer);
    const DV vRest = HandSocket();
    // The object stands at x = 10, so the resting hand is 0.85 out from its origin.
    EXPECT_NEAR(vRest.x, 10.85f, 1e-4f); // placed where the object stands
    g_Engine.SetAnimation(m_hFarmer, "wave", false, 0.0f);
    EXPECT_FALSE(g_Engine.IsAnimationFinished(m_hFarmer));
    UpdateEngine(0.2);
    const DV vRaised = HandSocket();
    EXPECT_GT(vRaised.y, vRest.y + 0.2f);

    // The stage can be switched off by its number.
    g_Config.Disable = 9;
    UpdateEngine(0.2);
    EXPECT_THAT(HandSocket(), IsNear(vRaised));
    g_Config.Disable = 0;
    for (int i = 0; i < 10; i++) {
        UpdateEngine(0.2);
    }
    EXPECT_TRUE(g_Engine.IsAnimationFinished(m_hFarmer));

    // A held time stands the animation there.
    g_Engine.SetAnimation(m_hFarmer, "wave", true, 0.0f);
    // At time 0 of wave the hand is at its resting place, so a frame of 0.2 that does not advance
    // the animation has to show vRest.
    g_Engine.SetAnimationTime(m_hFarmer, false, 0.0);
    UpdateEngine(0.2);
    EXPECT_THAT(HandSocket(), IsNear(vRest, 1e-4f));
}

TEST_F(SkinMeshEngineTest, SomeKindsOfObjectStandStill) {
    ASSERT_TRUE(m_hFarmer);
    const DV vRest = HandSocket();
    g_Engine.SetAnimation(m_hFarmer, "wave", true, 0.0f);
    UpdateEngine(0.2); // the frame time that Update takes
    // The two level frames pin the boundary: a hidden object of KIND_RESTS_WHEN_HIDDEN_A still
    // moves at 350 and stands still at 351.
    const struct {
        uint32_t dwKind;
        bool bVisible;
        uint32_t dwLevelFrame;
        bool bMoves;
    } cases[] = {
        {KIND_NEVER_ANIMATED, true, 0, false},
        {KIND_RESTS_WHEN_HIDDEN_A, false, 351, false},
        {KIND_RESTS_WHEN_HIDDEN_B, false, 351, false},
        {KIND_RESTS_WHEN_HIDDEN_A, false, 350, true}, // until the race is under way
        {KIND_RESTS_WHEN_HIDDEN_A, true, 351, true},
        {0, false, 351, true},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(testing::Message() << test.dwKind << " " << test.bVisible);
        m_hFarmer->m_dwKind = test.dwKind;
        ESkinMesh &farmer = *m_hFarmer->GetSkinMesh();
        farmer.StartAnimation("wave", true);
        // Restarting and advancing by nothing puts each case back at time 0, so that movement from
        // one row cannot pass for movement in the next.
        farmer.Advance(0.0);
        const uint32_t dwFlags = m_hFarmer->m_dwFlags;
        m_hFarmer->m_dwFlags = test.bVisible ? dwFlags | FLAG_VISIBLE : dwFlags & ~FLAG_VISIBLE;
        m_Game.m_dwFrame = test.dwLevelFrame;
        farmer.Update(); // the engine's frame time
        g_Engine.UpdateCamera();
        // Put back before the ASSERT, which would leave the test early.
        m_hFarmer->m_dwFlags = dwFlags;
        DV vHand;
        ASSERT_TRUE(g_Engine.GetSocketDV(m_hFarmer, "hand_r", &vHand, nullptr));
        EXPECT_EQ(plat::Distance(vHand, vRest) > 0.01f, test.bMoves);
    }
}

TEST_F(SkinMeshEngineTest, DeletingTheLastObjectOfAModelUnloadsIt) {
    const HOBJECT hSecond = g_Engine.CreateObject(OT_SKINMESH, "models\\farmer\\farmer.x",
                                                  DEFAULT_OBJECT_FLAGS, 0, &m_vAt, nullptr);
    ASSERT_TRUE(m_hFarmer && hSecond);
    EXPECT_EQ(g_SkinMeshMgr.CountBases(), 1);
    g_Engine.DeleteObject(m_hFarmer);
    // The bases are counted after a further frame, so the test does not settle whether the base
    // goes in DeleteObject or during the update.
    UpdateEngine();
    EXPECT_EQ(g_SkinMeshMgr.CountBases(), 1);
    g_Engine.DeleteObject(hSecond);
    UpdateEngine();
    EXPECT_EQ(g_SkinMeshMgr.CountBases(), 0);
    EXPECT_FALSE(g_Engine.CreateObject(OT_SKINMESH, "models\\farmer\\none.x", DEFAULT_OBJECT_FLAGS,
                                       0, &m_vAt, nullptr));
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("SkinMesh Nie Created!"));
}

} // namespace
