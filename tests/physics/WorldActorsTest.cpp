// Objects made actors: flying boxes sized from their records, world meshes through the cache,
// and the contact test of two objects.
#include <gtest/gtest.h>

#include "physics/CollisionMgr.h"
#include "physics/PhysXEngineMgr.h"
#include "tests/support/RunningEngine.h"

namespace {

using testing::HasSubstr;

// A box of 2 x 1 x 2 standing on its origin.
const DV BOX[8] = {{-1, 0, -1}, {1, 0, -1}, {1, 1, -1}, {-1, 1, -1},
                   {-1, 0, 1},  {1, 0, 1},  {1, 1, 1},  {-1, 1, 1}};
// Two triangles a side, as indices into BOX. Corners 0 and 6 are the lowest and the highest, which
// is why AddBox hands them over as the bounds.
const uint16_t BOX_FACES[36] = {0, 1, 2, 2, 3, 0, 5, 4, 7, 7, 6, 5, 4, 0, 3, 3, 7, 4,
                                1, 5, 6, 6, 2, 1, 3, 2, 6, 6, 7, 3, 4, 5, 1, 1, 0, 4};
const DV GROUND[4] = {{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}};
// Both triangles are wound so that the cross product of their first edge with their second, (v1 -
// v0) and (v2 - v0) taken in the order 0, 2, 1, points up the y axis.
const uint16_t GROUND_FACES[6] = {0, 2, 1, 0, 3, 2};

class WorldActorsTest : public RunningEngineTest {
protected:
    WorldActorsTest() { EXPECT_TRUE(g_PhysXEngineMgr.Init()); }
    ~WorldActorsTest() override { g_PhysXEngineMgr.ReleaseAll(); }

    // Gives the object a collision record but no actor; a test that wants it to move must pass it
    // to AddObject afterwards.
    static HOBJECT AddBox(const DV &vAt) {
        const HOBJECT h = Add(OT_MESH, "", vAt);
        g_CollisionMgr.AddObjectFrom(h, {BOX, BOX_FACES, {}, {}, BOX[0], BOX[6]});
        return h;
    }
    // The flags are set before AddWorldObjects runs, since that call is what later turns the mesh
    // into an actor.
    static HOBJECT AddGround(uint32_t dwFlags) {
        const HOBJECT h = Add(OT_MESH);
        h->m_dwFlags |= dwFlags;
        g_CollisionMgr.AddObjectFrom(h, {GROUND, GROUND_FACES, {}, {}, GROUND[0], GROUND[2]});
        return h;
    }
    // Searches the whole table, passing over entries not in use. Null means either that the object
    // has no entry or that its entry holds no actor.
    static plat::PhysicsActor *ActorOf(HOBJECT h) {
        for (int i = 0; i < MAX_PX_OBJECTS; i++) {
            if (g_PhysXEngineMgr.GetEntry(i)->m_bUsed &&
                g_PhysXEngineMgr.GetEntry(i)->m_hObject == h) {
                return g_PhysXEngineMgr.GetEntry(i)->m_pActor;
            }
        }
        return nullptr;
    }
    // Steps by a fixed sixtieth of a second, so 240 frames are four simulated seconds however fast
    // the machine is.
    static void Frames(int n) {
        for (int i = 0; i < n; i++) {
            g_PhysXEngineMgr.UpdateWithFrameTime(1.0f / 60.0f);
        }
    }
};

TEST_F(WorldActorsTest, AWorldMeshBecomesAStaticActorThroughTheCache) {
    const HOBJECT hGround = AddGround(PX_FLAG_ROAD);
    const HOBJECT hPlain = Add(OT_MESH); // not physical
    g_PhysXEngineMgr.AddWorldObjects();
    ASSERT_NE(ActorOf(hGround), nullptr);
    EXPECT_EQ(ActorOf(hPlain), nullptr);
    EXPECT_FALSE(ReadFile("!opt\\rigid_body_physics_parameters\\prefabs_box.bin").empty());

    // Boxes fall on it, rest, fall asleep and are woken by a push; the objects follow.
    const HOBJECT hBox = AddBox(DV(0, 4, 0));
    // Null parameters select the defaults, which the mass check below relies on.
    g_PhysXEngineMgr.AddObject(hBox, nullptr);
    plat::PhysicsActor *pBox = ActorOf(hBox);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(g_PhysXEngineMgr.GetScene()->GetMass(pBox), PX_BOX_DEFAULT_MASS);
    Frames(240);
    // The origin lies in the bottom face of the box, so a box at rest on the ground has y near 0,
    // not half its height.
    EXPECT_NEAR(hBox->m_vPosition.y, 0.0f, 0.03f);
    EXPECT_TRUE(g_PhysXEngineMgr.GetScene()->IsSleeping(pBox));
    g_PhysXEngineMgr.GetScene()->AddLocalForce(pBox, DV(0, 0, 200.0f * 60.0f * 30.0f));
    Frames(10);
    EXPECT_GT(hBox->m_vPosition.z, 0.5f);

    // Deleting the object releases its actor.
    const int iActors = g_PhysXEngineMgr.GetScene()->CountActors();
    // Only the engine is told. The actor count below shows that the deletion reaches the physics
    // manager without a call from the test.
    g_Engine.DeleteObject(hBox);
    EXPECT_EQ(g_PhysXEngineMgr.GetScene()->CountActors(), iActors - 1);
}

TEST_F(WorldActorsTest, ABoxIsSizedFromItsRecordWithItsExtraHeight) {
    const HOBJECT hBox = AddBox(DV(0, 10, 0));
    strBoxActorParams params;
    params.m_fExtraHeight = 0.5f;
    params.m_fMass = 10.0f;
    params.m_vVelocity = DV(3, 0, 0);
    g_PhysXEngineMgr.AddObject(hBox, &params);
    plat::PhysicsActor *pBox = ActorOf(hBox);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(g_PhysXEngineMgr.GetScene()->GetMass(pBox), 10.0f);
    // Read before any frame has run, so the velocity is still exactly the one asked for.
    EXPECT_EQ(g_PhysXEngineMgr.GetScene()->GetLinearVelocity(pBox), DV(3, 0, 0));
    // Its centre, 0.5 above the origin, stays; the box reaches 1.0 both ways on y now, so it
    // stands 0.5 deeper: it rests with its origin 0.5 above the ground.
    AddGround(PX_FLAG_ROAD);
    g_PhysXEngineMgr.AddWorldObjects();
    Frames(240);
    EXPECT_NEAR(hBox->m_vPosition.y, 0.5f, 0.03f);

    WriteFile("!console.txt", "");
    const HOBJECT hBare = Add(OT_MESH);
    // Without the record AddObject has no bounds to size a box from, and must log that instead of
    // making an actor.
    g_CollisionMgr.RemoveObject(hBare); // no record
    g_PhysXEngineMgr.AddObject(hBare, nullptr);
    EXPECT_THAT(ConsoleLog(),
                HasSubstr("ERROR in EPhysXEngineMgr::AddObject(): physics not created!"));
}

TEST_F(WorldActorsTest, ContactIsAnOverlapOfTheGrownBoxes) {
    const HOBJECT hA = AddBox(DV(0, 0, 0));
    // The boxes are 1 wide to each side, so ungrown ones would part at a distance of 2. Contact at
    // 2.4 but none at 2.6 puts the growth of the pair between 0.4 and 0.6 along x.
    const struct {
        float fX;
        bool bContact;
    } CASES[] = {{2.1f, true}, {2.4f, true}, {2.6f, false}, {10, false}};
    for (const auto &c : CASES) {
        const HOBJECT hB = AddBox(DV(c.fX, 0, 0));
        // A value no case produces, so the check without contact can tell that the output was left
        // alone.
        DV vMid(-1, -1, -1);
        EXPECT_EQ(g_PhysXEngineMgr.TestContact(hA, hB, &vMid), c.bContact) << c.fX;
        if (c.bContact) {
            // The point lies halfway between the two origins, not the box centres: for 2.4 it is
            // (1.2, 0, 0), with y at 0.
            EXPECT_EQ(vMid, DV(c.fX / 2, 0, 0));
        } else {
            EXPECT_EQ(vMid, DV(-1, -1, -1));
        }
        g_Engine.DeleteObject(hB);
    }
    EXPECT_FALSE(g_PhysXEngineMgr.TestContact(hA, Add(OT_LIGHT), nullptr));
    EXPECT_FALSE(g_PhysXEngineMgr.TestContact(hA, nullptr, nullptr));
}

} // namespace
