/*
 * Checks rigid bodies and the joints between them by building small scenes in a running engine and
 * reading the resulting state directly. A prop is created, given parameters and handed to
 * g_RigidBodyMgr, which makes the body and a separate construction object; a push then wakes the
 * body and changes its momentum. Bodies, joints, finders and the count of woken bodies are shared
 * global state, so the fixture resets some of it and several tests delete what they made. The
 * joint tests extend the same fixture with a socket file and follow each joint both in the global
 * table and in the lists of the two bodies.
 */
#include "physics/RigidBodyMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "audio/SoundMgr.h"
#include "physics/CollisionMgr.h"
#include "physics/RigidBodyJointsMgr.h"
#include "physics/RigidBodyParametersMgr.h"
#include "physics/RigidBodyPhysics.h"
#include "render/MeshSocketsMgr.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/WaveWriter.h"
#include "world/ActionParams.h"
#include "world/DeathParams.h"
#include "world/EngineObject.h"
#include "world/GameAI.h"
#include "world/RigidBodyParams.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char *PROP = "models\\prop.x"; // a unit cube about its centre
constexpr const char *CLANK = "sounds\\clank.wav";
constexpr const char *GIVEN = "the give-action ran";

using Tweak = std::function<void(strRigidBodyParams &)>;

class RigidBodyTest : public RunningEngineTest {
protected:
    // The shape files have to be on disk before a body is made from them. The woken count belongs
    // to the class ERigidBodyPhysics rather than to a body, so without the reset the wakes of an
    // earlier test would use up the limit for unimportant bodies.
    RigidBodyTest() {
        const std::string sCube =
            WriteShapeX(MakeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "box.tga"));
        WriteFile(RIGID_BODY_BOX_PREFAB, sCube);
        WriteFile(PROP, sCube);
        WriteFile(RIGID_BODY_CYLINDER_PREFAB, WriteShapeX(MakeUnitCylinder()));
        WriteFile(RIGID_BODY_SPHERE_PREFAB, WriteShapeX(MakeUnitSphere()));
        WriteFile(CLANK, EncodeToneWave({}));
        ERigidBodyPhysics::ResetWokenCount();
        g_RigidBodyMgr.Reset();
    }

    // Sets name and parameters before AddObject, because the body is built from them: the shape
    // picks the construction mesh and the name goes into that of the construction object.
    // AddObject may refuse, in which case m_pRigidBody is null but the prop is still returned;
    // RefusedObjectsGetNoBody depends on that.
    static HOBJECT AddProp(const char *szName, const DV &vPos, const Tweak &tweak = {}) {
        const HOBJECT hProp =
            g_Engine.CreateObject(OT_MESH, PROP, DEFAULT_OBJECT_FLAGS, 0, &vPos, nullptr);
        CopyCut(hProp->m_pParams->m_szName, szName);
        strRigidBodyParams params;
        params.rigid_body_physics_general.iShape = RIGID_BODY_BOX;
        // The default tweak is an empty std::function, and calling an empty one throws.
        if (tweak) {
            tweak(params);
        }
        g_Engine.SetRigidBodyParams(hProp, &params);
        hProp->m_pRigidBody = g_RigidBodyMgr.AddObject(hProp);
        return hProp;
    }

    // A mesh of the prop's shape without a body.
    static HOBJECT AddMesh(const char *szName, const DV &vPos, const DV &vScale = DV(1, 1, 1)) {
        const HOBJECT hMesh =
            g_Engine.CreateObject(OT_MESH, PROP, DEFAULT_OBJECT_FLAGS, 0, &vPos, nullptr);
        CopyCut(hMesh->m_pParams->m_szName, szName);
        g_Engine.SetObjectScale(hMesh, &vScale);
        return hMesh;
    }

    // The result of FindBody is ignored, so the null start value is what tells callers that the
    // object has no body. It takes the prop or its construction object and gives the same body.
    static ERigidBodyPhysics *BodyOf(HOBJECT hObject) {
        ERigidBodyPhysics *pBody = nullptr;
        g_RigidBodyMgr.FindBody(hObject, &pBody);
        return pBody;
    }

    // The force acts at the object's own position, so on a body centred there it has no lever arm
    // and adds momentum without a turn. Tests that need a turn call PutForce with an offset point.
    static void Push(HOBJECT hObject, const DV &vForce = DV(0.0f, 0.0f, 100.0f)) {
        g_RigidBodyMgr.PutForceDV(hObject, &hObject->m_vPosition, &vForce);
    }

    // A target whose action prints GIVEN.
    static void AddGiveActionTarget(const char *szName) {
        const HOBJECT hTarget = Add(OT_MESH, szName, DV(0.0f, 0.0f, 50.0f));
        strActionParams &action = hTarget->m_pAction.Ensure();
        action.action_general_opt.bOn = true;
        CopyCut(action.action_console_print, GIVEN);
    }

    // Counts over the whole log, so the number is cumulative: a test that expects no second run
    // compares with the same number again, not with zero.
    static int CountGiven() {
        const std::string sLog = ConsoleLog();
        int iCount = 0;
        for (size_t u = sLog.find(GIVEN); u != std::string::npos; u = sLog.find(GIVEN, u + 1)) {
            iCount++;
        }
        return iCount;
    }

    // Compares with exact zero on purpose: a body that has never taken a force holds untouched
    // zeros, so no tolerance is needed. Both linear and angular momentum must be zero.
    static bool IsStill(const ERigidBodyPhysics &body) {
        for (int a = 0; a < 3; a++) {
            if (body.m_dP[a] != 0.0 || body.m_dL[a] != 0.0) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(RigidBodyTest, EachShapeTakesItsSizeFromTheScaledMeshAndItsInertiaFromTheShape) {
    const struct {
        const char *szName;
        int iShape;
        float fMass;
        DV vScale;
        // Expected diagonal of the inertia tensor. Box, mass m: m(y² + z²)/12 about x, so 8(1 +
        // 1)/12 = 1.33, and 8(4 + 1)/12 = 3.33 about y. Cylinder: mr²/2 = 2 about its axis and
        // m(r²/4 + h²/12) = 4(0.25 + 0.75) = 4 across it. Ellipsoid: m/5 times the sum of the two
        // other squared semi-axes; mass 5 makes the factor 1, so 1 + 2.25 = 3.25 about x.
        double dI[3];
        size_t uParticles; // one for each distinct corner of the construction mesh
    } CASES[] = {
        {"box", RIGID_BODY_BOX, 8.0f, {2, 1, 1}, {8.0 * 2 / 12, 8.0 * 5 / 12, 8.0 * 5 / 12}, 8},
        // About its y axis, radius 1 and height 3: two rings of 12 and the centres of the caps.
        {"cylinder",
         RIGID_BODY_CYLINDER,
         4.0f,
         {2, 3, 2},
         {4 * (0.25 + 0.75), 2.0, 4 * (0.25 + 0.75)},
         2 + 2 * 12},
        // Semi-axes 0.5, 1 and 1.5: seven rings of 8 and the poles.
        {"sphere",
         RIGID_BODY_SPHERE,
         5.0f,
         {1, 2, 3},
         {1 + 2.25, 0.25 + 2.25, 0.25 + 1},
         2 + 7 * 8},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.szName);
        const HOBJECT hProp =
            g_Engine.CreateObject(OT_MESH, PROP, DEFAULT_OBJECT_FLAGS, 0, nullptr, nullptr);
        // The scale has to be set before the body is made, since the body takes its size from the
        // scaled mesh. AddProp would create the body at scale 1, so the steps are written out
        // here.
        g_Engine.SetObjectScale(hProp, &c.vScale);
        strRigidBodyParams params;
        params.rigid_body_physics_general.iShape = c.iShape;
        params.rigid_body_physics_general.fMass = c.fMass;
        g_Engine.SetRigidBodyParams(hProp, &params);
        hProp->m_pRigidBody = g_RigidBodyMgr.AddObject(hProp);
        const ERigidBodyPhysics *pBody = BodyOf(hProp);
        ASSERT_TRUE(pBody);
        for (int a = 0; a < 3; a++) {
            EXPECT_NEAR(pBody->m_dSize[a], c.vScale[a], 1e-6);
            EXPECT_NEAR(pBody->m_dIbody[a][a], c.dI[a], 1e-6);
            // For a diagonal tensor the inverse is just the reciprocal of each entry.
            EXPECT_NEAR(pBody->m_dIbodyInv[a][a], 1.0 / c.dI[a], 1e-6);
        }

        // The corners of the faces weld into the particles, which reach out to the size.
        EXPECT_EQ(pBody->GetParticles().size(), c.uParticles);
        // Largest distance from the centre along each axis over all particles. It should be half
        // the size, for example 1.5 along y for the cylinder of height 3.
        double dReach[3] = {};
        for (const strRigidBodyParticle &particle : pBody->GetParticles()) {
            for (int a = 0; a < 3; a++) {
                dReach[a] = std::max(dReach[a], std::fabs(particle.m_dLocal[a]));
                // The prop was created without a position and stands at the origin unturned, so
                // local and world coordinates agree.
                EXPECT_NEAR(particle.m_dWorld[a], particle.m_dLocal[a], 1e-6);
            }
        }
        for (int a = 0; a < 3; a++) {
            EXPECT_NEAR(dReach[a], c.vScale[a] / 2.0, 1e-5);
        }
        g_Engine.DeleteObject(hProp);
    }
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("DZIWNA SPRAWA")));
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("ERROR")));
}

TEST_F(RigidBodyTest, TheConstructionObjectStandsInForThePropInCollisions) {
    const DV vPos(10.0f, 2.0f, -4.0f);
    const HOBJECT hProp = AddProp("a_prop_whose_name_runs_to_forty_letters", vPos);
    ASSERT_TRUE(hProp->m_pRigidBody);
    const ERigidBodyPhysics *pBody = BodyOf(hProp);
    const HOBJECT hConstruction = pBody->GetConstructionObject();
    ASSERT_TRUE(hConstruction);

    // The prefix takes 12 characters and 19 of the prop's name follow, 31 in all; the rest of the
    // long name is cut off rather than written past the buffer.
    EXPECT_STREQ(hConstruction->m_pParams->m_szName, "physics_for_a_prop_whose_name_r");
    EXPECT_EQ(hConstruction->m_dwFlags, 0x8Cu);
    EXPECT_EQ(hConstruction->m_dwFlags2, 0x18001040u);
    EXPECT_EQ(hConstruction->m_vPosition, vPos);
    EXPECT_EQ(hConstruction->m_pConstructionBody, hProp->m_pRigidBody);
    EXPECT_FALSE(hConstruction->m_pRigidBody);
    // The prop gives up its own collision flag once it has a body, otherwise it and its
    // construction object would both take part in collisions at the same place.
    EXPECT_FALSE(hProp->m_dwFlags & FLAG_COLLIDES);
    EXPECT_EQ(BodyOf(hConstruction), pBody);
    EXPECT_EQ(pBody->GetWorldObject(), hProp);
    for (int a = 0; a < 3; a++) {
        EXPECT_EQ(pBody->m_dPosition[a], vPos[a]);
    }

    // The finder reaches one unit past the farthest particle.
    const strFinder *pFinder = pBody->GetFinder();
    ASSERT_TRUE(pFinder);
    // The farthest particle of the unit cube is a corner, at sqrt(3 * 0.25) = 0.866, so the reach
    // is 1.866. Around y = 2 the lower bound is then 0.134.
    const float fReach = std::sqrt(0.75f) + 1.0f;
    EXPECT_NEAR(pFinder->m_vBoundsMax.x, vPos.x + fReach, 1e-5f);
    EXPECT_NEAR(pFinder->m_vBoundsMin.y, vPos.y - fReach, 1e-5f);

    // Deleting the prop takes the construction object and the finder with it.
    const int iFinders = g_CollisionMgr.GetFinderHighWater();
    g_Engine.DeleteObject(hProp);
    // The handle is read after the deletion: the object's slot stays readable and only m_bUsed
    // tells that it is free.
    EXPECT_FALSE(hConstruction->m_bUsed);
    EXPECT_LT(g_CollisionMgr.GetFinderHighWater(), iFinders);
    EXPECT_EQ(g_RigidBodyMgr.GetCount(), 0);
}

TEST_F(RigidBodyTest, TheFirstPushWakesTheBodyWithItsActionAndSoundAndLaterOnesOnlyPush) {
    AddGiveActionTarget("lever");
    const HOBJECT hProp = AddProp("crate", DV(), [](strRigidBodyParams &p) {
        CopyCut(p.rigid_body_physics_give_action_to, "lever");
        CopyCut(p.rigid_body_physics_sound_filename, CLANK);
        p.rigid_body_physics_sound_params.fHalfRange = 40.0f;
    });
    ERigidBodyPhysics *pBody = BodyOf(hProp);
    ASSERT_TRUE(pBody && pBody->GetCollisionSound());
    EXPECT_FALSE(pBody->IsAwake());
    // The range of the sound is twice the half range from the parameters: 2 * 40 = 80.
    EXPECT_EQ(pBody->GetCollisionSound()->m_fRange, 80.0f);
    EXPECT_FALSE(g_SoundMgr.IsSoundPlaying(pBody->GetCollisionSound()));

    // The force acts one unit above the centre, so the body gains a turn too.
    const double dPoint[3] = {0.0, 1.0, 0.0}, dForce[3] = {0.0, 0.0, 16.0};
    // The force is added to the momentum whole, without a time step: 16 along z gives a momentum
    // of 16. The arm of 1 along y gives an angular momentum of 16 about x, and with an inertia of
    // 8 * 2 / 12 = 1.33 the body turns at 12.
    g_RigidBodyMgr.PutForce(hProp, dPoint, dForce);
    EXPECT_TRUE(pBody->IsAwake());
    EXPECT_EQ(CountGiven(), 1);
    EXPECT_TRUE(g_SoundMgr.IsSoundPlaying(pBody->GetCollisionSound()));
    EXPECT_EQ(pBody->m_dP[2], 16.0);
    EXPECT_EQ(pBody->m_dVelocity[2], 2.0); // mass 8
    EXPECT_EQ(pBody->m_dL[0], 16.0);       // (0, 1, 0) x (0, 0, 16)
    EXPECT_NEAR(pBody->m_dOmega[0], 16.0 / (8.0 * 2.0 / 12.0), 1e-9);

    // The sound is stopped by hand so that a restart by the second push would show. The action
    // count must stay at 1 for the same reason, while the momentum doubles to 32.
    g_SoundMgr.StopSound(pBody->GetCollisionSound());
    g_RigidBodyMgr.PutForce(hProp, dPoint, dForce);
    EXPECT_EQ(CountGiven(), 1);
    EXPECT_FALSE(g_SoundMgr.IsSoundPlaying(pBody->GetCollisionSound()));
    EXPECT_EQ(pBody->m_dP[2], 32.0);

    // Nothing moves: the state is never advanced in time.
    UpdateEngine();
    EXPECT_EQ(hProp->m_vPosition, DV());
    EXPECT_EQ(pBody->m_dPosition[2], 0.0);
}

TEST_F(RigidBodyTest, ABodyWhoseObjectMovedAwayStartsOverWithoutItsActionOrSound) {
    AddGiveActionTarget("lever");
    const HOBJECT hProp = AddProp("crate", DV(), [](strRigidBodyParams &p) {
        CopyCut(p.rigid_body_physics_give_action_to, "lever");
        CopyCut(p.rigid_body_physics_sound_filename, CLANK);
    });
    ERigidBodyPhysics *pBody = BodyOf(hProp);
    const DV vMoved(0.0f, 0.0f, 1.5f);
    // Moves the object only; the body still holds its old position until the push compares the two
    // and starts over from where the object now is.
    g_Engine.SetObjectPosition(hProp, &vMoved, false);
    Push(hProp);
    EXPECT_TRUE(pBody->IsAwake());
    EXPECT_EQ(pBody->m_dPosition[2], 1.5);
    // The particles have to follow the restart as well, or the body would stand at 1.5 with its
    // corners still around the origin.
    EXPECT_EQ(pBody->GetParticles()[0].m_dWorld[2], pBody->GetParticles()[0].m_dLocal[2] + 1.5);
    // Starting over does not swallow the push: the force is applied to the restarted body, while
    // the action and the sound of a normal wake are left out.
    EXPECT_EQ(pBody->m_dP[2], 100.0);
    EXPECT_EQ(CountGiven(), 0);
    EXPECT_FALSE(g_SoundMgr.IsSoundPlaying(pBody->GetCollisionSound()));
}

TEST_F(RigidBodyTest, APushWakesTheNearestNeighboursButNoMoreThanFourOfThem) {
    // Boxes three apart: a gap of 2 to the next one, 5 to the one after, 8 beyond.
    HOBJECT hProps[7];
    for (int i = 0; i < 7; i++) {
        hProps[i] = AddProp(("crate" + std::to_string(i)).c_str(), DV(3.0f * i, 0.0f, 0.0f));
    }
    // Centres 3 apart, less half a unit for each cube, leave 2. The first argument is the
    // construction object and the second the prop itself, as the gap is taken from boxes that
    // either kind of object has.
    EXPECT_EQ(g_RigidBodyMgr.GetBoxGap(BodyOf(hProps[0])->GetConstructionObject(), hProps[1]), 2.0);
    Push(hProps[0]);
    for (int i = 0; i < 7; i++) {
        SCOPED_TRACE(i);
        // The pushed body and four neighbours wake, indices 0 to 4, with gaps of 2, 5, 8 and 11.
        // The boxes at gaps 14 and 17 sleep on.
        EXPECT_EQ(BodyOf(hProps[i])->IsAwake(), i < 5);
    }
    // Only the pushed body takes the force.
    EXPECT_EQ(BodyOf(hProps[0])->m_dP[2], 100.0);
    EXPECT_TRUE(IsStill(*BodyOf(hProps[1])));

    // A neighbour woken by the push takes the next push itself.
    Push(hProps[1]);
    EXPECT_EQ(BodyOf(hProps[1])->m_dP[2], 100.0);
}

TEST_F(RigidBodyTest, TheBoxGapIsTheSmallestGapThatIsNotNegative) {
    const HOBJECT hA = AddProp("a", DV());
    const struct {
        DV vPos;
        // Expected result of taking the gap on each axis and keeping the smallest that is not
        // negative. The half sizes are 0.5 and 0.25, so 0.75 comes off each centre distance. First
        // case: x gives 9.25, y gives 0.5, z gives -0.75 and is skipped, leaving 0.5. Second case:
        // -0.25, -0.75 and -0.75 leave no candidate, and the result is 0. It is not the distance
        // between the boxes.
        double dGap;
    } CASES[] = {// far apart along x, but just apart along y
                 {{10.0f, 1.25f, 0.0f}, 0.5},
                 {{0.5f, 0.0f, 0.0f}, 0.0}, // overlapping
                 {{0.0f, 0.0f, 4.0f}, 3.25}};
    for (const auto &c : CASES) {
        const HOBJECT hB = AddMesh("b", c.vPos, DV(0.5f, 0.5f, 0.5f));
        EXPECT_NEAR(g_RigidBodyMgr.GetBoxGap(BodyOf(hA)->GetConstructionObject(), hB), c.dGap,
                    1e-6);
        g_Engine.DeleteObject(hB);
    }
}

TEST_F(RigidBodyTest, AfterSixWakesUnimportantBodiesSleepOnUnlessMovedButImportantOnesWake) {
    const Tweak unimportant = [](strRigidBodyParams &p) {
        p.rigid_body_physics_not_important = true;
    };
    for (int i = 0; i < MAX_WOKEN_NOT_IMPORTANT; i++) {
        // The props stand 100 apart so that a push wakes its own body and no neighbours; the exact
        // count checked below depends on that. They may share a name because they are reached by
        // handle.
        Push(AddProp("woken", DV(100.0f * i, 0.0f, 0.0f), unimportant));
    }
    EXPECT_EQ(ERigidBodyPhysics::GetWokenCount(), MAX_WOKEN_NOT_IMPORTANT);

    const HOBJECT hSleeper = AddProp("sleeper", DV(0.0f, 0.0f, 500.0f), unimportant);
    // With the limit reached, the push is dropped as a whole: the body stays asleep and keeps no
    // momentum that could show up later.
    Push(hSleeper);
    EXPECT_FALSE(BodyOf(hSleeper)->IsAwake());
    EXPECT_TRUE(IsStill(*BodyOf(hSleeper)));

    const DV vMoved(0.0f, 0.0f, 502.0f);
    // Once the object has moved away from its body, the push takes the path that starts the body
    // over, and that path wakes it although the limit is already reached.
    g_Engine.SetObjectPosition(hSleeper, &vMoved, false);
    Push(hSleeper);
    EXPECT_TRUE(BodyOf(hSleeper)->IsAwake());
    EXPECT_EQ(BodyOf(hSleeper)->m_dP[2], 100.0);

    // Made without the tweak, so it counts as important and the limit does not hold it back.
    const HOBJECT hImportant = AddProp("important", DV(0.0f, 0.0f, 800.0f));
    Push(hImportant);
    EXPECT_TRUE(BodyOf(hImportant)->IsAwake());
}

TEST_F(RigidBodyTest, ABodyWithoutMassOrSizeStaysFiniteUnderPushes) {
    const HOBJECT hWeightless = AddProp("weightless", DV(), [](strRigidBodyParams &p) {
        p.rigid_body_physics_general.fMass = 0.0f; // a general line of one word
    });
    // A line, with no extent across two of its axes.
    const HOBJECT hFlat = AddMesh("flat", DV(50.0f, 0.0f, 0.0f), DV(1.0f, 0.0f, 0.0f));
    // The mesh was scaled before its body is made here, so the body gets zero size on two axes.
    // Its inertia about x is then zero, and a plain reciprocal would be infinite.
    g_Engine.CreatePhysics(hFlat, false);

    for (const HOBJECT hProp : {hWeightless, hFlat}) {
        // A point off the centre makes the force turn the body too, so the inverse inertia is used
        // and not only the mass.
        const double dPoint[3] = {0.3, 0.7, 0.1}, dForce[3] = {5.0, -3.0, 2.0};
        g_RigidBodyMgr.PutForce(hProp, dPoint, dForce);
        // One NaN added to a momentum would stay there for good, since any sum with NaN is NaN.
        // The force has to be turned away before it reaches the state, which the console line
        // checked at the end reports.
        const double dNaN[3] = {NAN, 0.0, 0.0};
        g_RigidBodyMgr.PutForce(hProp, dPoint, dNaN);
        const ERigidBodyPhysics *pBody = BodyOf(hProp);
        ASSERT_TRUE(pBody);
        for (int a = 0; a < 3; a++) {
            EXPECT_TRUE(std::isfinite(pBody->m_dVelocity[a]));
            EXPECT_TRUE(std::isfinite(pBody->m_dOmega[a]));
            for (int b = 0; b < 3; b++) {
                EXPECT_TRUE(std::isfinite(pBody->m_dIbodyInv[a][b]));
            }
        }
    }
    // Without mass the velocity is zero, not the force divided by zero.
    EXPECT_EQ(BodyOf(hWeightless)->m_dVelocity[0], 0.0);
    EXPECT_THAT(ConsoleLog(), HasSubstr("no number"));
}

TEST_F(RigidBodyTest, RefusedObjectsGetNoBody) {
    const struct {
        const char *szName;
        // Each case is a function so that its object is made inside the loop, under its own trace
        // and after the earlier cases have been checked.
        std::function<HOBJECT()> make;
    } CASES[] = {
        {"shape 0",
         [] {
             return AddProp("none", DV(),
                            [](auto &p) { p.rigid_body_physics_general.iShape = RIGID_BODY_NONE; });
         }},
        {"a missing construction prefab",
         [] {
             return AddProp("own", DV(), [](auto &p) {
                 p.rigid_body_physics_general.iShape = RIGID_BODY_PREFAB;
                 CopyCut(p.rigid_body_physics_construction_prefab_filename, "prefabs\\missing.x");
             });
         }},
        {"the editor mode",
         [] {
             // Set only around the creation and cleared at once, so that the editor mode does not
             // cause the refusals in the cases after it.
             g_Config.EditorMode = true;
             const HOBJECT hProp = AddProp("edited", DV());
             g_Config.EditorMode = false;
             return hProp;
         }},
        {"a light",
         [] {
             const HOBJECT hLight = Add(OT_LIGHT);
             // The result is turned round: a light that did get a body comes back as null and
             // fails the ASSERT_TRUE in the loop.
             return g_RigidBodyMgr.AddObject(hLight) ? nullptr : hLight;
         }},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.szName);
        const HOBJECT hObject = c.make();
        ASSERT_TRUE(hObject);
        EXPECT_FALSE(hObject->m_pRigidBody);
        EXPECT_FALSE(BodyOf(hObject));
        // A refused object has no construction object to collide in its place, so it must keep the
        // flag that an accepted prop loses.
        EXPECT_TRUE(hObject->m_dwFlags & FLAG_COLLIDES) << "it stays in collision";
        Push(hObject); // does nothing
    }
    EXPECT_EQ(g_RigidBodyMgr.GetCount(), 0);
    EXPECT_THAT(ConsoleLog(), HasSubstr("construction prefab failed: prefabs\\missing.x"));
}

TEST_F(RigidBodyTest, SlotsAreTakenLowestFirstAndTheCountFallsOnlyPastTheHighest) {
    const HOBJECT hA = AddProp("a", DV()), hB = AddProp("b", DV(10, 0, 0)),
                  hC = AddProp("c", DV(20, 0, 0));
    EXPECT_EQ(g_RigidBodyMgr.GetCount(), 3);
    g_Engine.ReleasePhysics(hB);
    // The count is the highest used slot plus one, not the number of bodies: with slot 1 free
    // between 0 and 2 it stays at 3. Loops up to the count therefore have to expect empty slots.
    EXPECT_EQ(g_RigidBodyMgr.GetCount(), 3);
    g_Engine.CreatePhysics(hB, false);
    EXPECT_EQ(hB->m_pRigidBody, g_RigidBodyMgr.GetSlot(1));

    g_Engine.ReleasePhysics(hB);
    g_Engine.ReleasePhysics(hC);
    // Freeing slot 2 moves the count back past slot 1 too, which was already empty, so it falls
    // from 3 to 1 in one step.
    EXPECT_EQ(g_RigidBodyMgr.GetCount(), 1);
    g_RigidBodyMgr.ReleaseAll();
    EXPECT_EQ(g_RigidBodyMgr.GetCount(), 0);
    // ReleaseAll also clears the pointer in the object; otherwise it would go on pointing at a
    // free slot that a later body could take.
    EXPECT_FALSE(hA->m_pRigidBody);
    EXPECT_EQ(g_Engine.FindObject("physics_for_a", false), nullptr);
}

// Joints

class RigidBodyJointsTest : public RigidBodyTest {
protected:
    RigidBodyJointsTest() {
        // The sockets belong to the mesh file, so props and bare meshes alike have them. The
        // socket near lies just 0.05 from the origin, too short to serve as a direction.
        WriteFile("scripts\\mesh_sockets\\prop.txt",
                  "mesh_filename models\\prop.x\nsocket hinge 0 0.5 0\nsocket near 0 0 0.05\n"
                  "socket pin 0.5 0 0.25\n");
        g_MeshSocketsMgr.LoadAll();
    }

    // The lambda keeps the pointer, not the text, so the target name must live until the tweak has
    // run. The callers pass string literals.
    static Tweak JointTo(const char *szTarget) {
        return [szTarget](strRigidBodyParams &p) {
            p.rigid_body_physics_joint_general.bOn = true;
            CopyCut(p.rigid_body_physics_joint_my_socket, "hinge");
            CopyCut(p.rigid_body_physics_joint_to_object, szTarget);
            CopyCut(p.rigid_body_physics_joint_object_socket, "pin");
        };
    }

    static std::vector<const strRigidBodyJoint *> UsedJoints() {
        std::vector<const strRigidBodyJoint *> joints;
        // Walks the whole table, as used joints need not stand next to each other.
        for (int i = 0; i < MAX_RIGIDBODY_JOINTS; i++) {
            if (g_RigidBodyJointsMgr.GetJoint(i)->m_bUsed) {
                joints.push_back(g_RigidBodyJointsMgr.GetJoint(i));
            }
        }
        return joints;
    }
};

TEST_F(RigidBodyJointsTest, AJointRequestJoinsTheSocketsEvenToAnObjectWithoutABody) {
    const HOBJECT hPost = AddMesh("post", DV(0.0f, 0.0f, 5.0f)); // has the sockets, no body
    // The post has to exist already: the request names its target, and the joint is made while the
    // gate gets its body.
    const HOBJECT hGate = AddProp("gate", DV(), JointTo("post"));
    ERigidBodyPhysics *pGate = BodyOf(hGate);
    ASSERT_TRUE(pGate);

    const auto joints = UsedJoints();
    ASSERT_EQ(joints.size(), 1u);
    const strRigidBodyJoint &joint = *joints[0];
    EXPECT_TRUE(joint.m_bActive);
    EXPECT_EQ(joint.m_iKind, 0);
    EXPECT_EQ(joint.m_dParameter, 10.0);
    EXPECT_EQ(joint.m_hObjectA, hGate);
    EXPECT_EQ(joint.m_hObjectB, hPost);
    EXPECT_EQ(joint.m_pBodyA, pGate);
    // The joint keeps the object on side B even where there is no body for it, so code that
    // follows m_pBodyB must expect null.
    EXPECT_EQ(joint.m_pBodyB, nullptr);
    EXPECT_EQ(joint.m_dAnchorA[1], 0.5);
    EXPECT_EQ(joint.m_dAnchorB[0], 0.5);
    EXPECT_EQ(joint.m_dAxisA[1], 0.5); // the anchor sockets again, as directions
    EXPECT_EQ(joint.m_dAxisB[2], 0.25);
    ASSERT_EQ(pGate->GetJoints().size(), 1u);
    EXPECT_EQ(pGate->GetJoints()[0], &joint);

    // A joined body touches no other.
    EXPECT_TRUE(pGate->GetParams().rigid_body_physics_disable_all_collisions);
    EXPECT_FALSE(pGate->GetConstructionObject()->m_dwFlags & FLAG_COLLIDES);

    // Waking the body marks its joints active again.
    pGate->GetJoints()[0]->m_bActive = false;
    Push(hGate);
    EXPECT_TRUE(joint.m_bActive);
}

TEST_F(RigidBodyJointsTest, AnAxisSocketTooNearTheOriginPointsAlongZ) {
    const HOBJECT hA = AddProp("a", DV()), hB = AddProp("b", DV(5, 0, 0));
    // An empty or null anchor name puts the anchor at the origin. The axis sockets are too near
    // the origin to give a direction, so side A falls back to (0, 0, 1) and side B to the
    // opposite, (0, 0, -1).
    const strRigidBodyJoint *pJoint =
        g_RigidBodyJointsMgr.AddJoint(hA, "", hB, nullptr, 3, 2.5, "near", "near");
    ASSERT_TRUE(pJoint);
    EXPECT_EQ(pJoint->m_iKind, 3);
    EXPECT_EQ(pJoint->m_dParameter, 2.5);
    const double dZero[3] = {};
    EXPECT_TRUE(std::equal(dZero, dZero + 3, pJoint->m_dAnchorA));
    EXPECT_TRUE(std::equal(dZero, dZero + 3, pJoint->m_dAnchorB));
    EXPECT_EQ(pJoint->m_dAxisA[2], 1.0);
    EXPECT_EQ(pJoint->m_dAxisB[2], -1.0);
    EXPECT_EQ(pJoint->m_dAxisA[0], 0.0);

    // A missing axis socket falls back the same way, with its console line.
    pJoint = g_RigidBodyJointsMgr.AddJoint(hA, nullptr, hB, nullptr, 0, 0.0, "absent", nullptr);
    ASSERT_TRUE(pJoint);
    EXPECT_EQ(pJoint->m_dAxisA[2], 1.0);
    // No axis name at all is not the same as a socket that cannot be found: side B gets no
    // fallback here and its z stays 0 instead of -1.
    EXPECT_EQ(pJoint->m_dAxisB[2], 0.0);
    EXPECT_THAT(ConsoleLog(), HasSubstr("socketu <absent> nie znalazlem!"));
}

TEST_F(RigidBodyJointsTest, RefusedJointsLeaveNoTrace) {
    const HOBJECT hA = AddProp("a", DV());
    const HOBJECT hBare = AddMesh("bare", DV()), hOther = AddMesh("other", DV());
    // Three reasons for refusal: both ends are the same object, both are null, or neither of two
    // different objects has a body. One body is enough, as the joint between the gate and the bare
    // post shows.
    EXPECT_FALSE(g_RigidBodyJointsMgr.AddJoint(hA, "", hA, "", 0, 10.0, "", ""));
    EXPECT_FALSE(g_RigidBodyJointsMgr.AddJoint(nullptr, "", nullptr, "", 0, 10.0, "", ""));
    EXPECT_FALSE(g_RigidBodyJointsMgr.AddJoint(hBare, "", hOther, "", 0, 10.0, "", ""));
    EXPECT_EQ(g_RigidBodyJointsMgr.CountUsed(), 0);
    EXPECT_TRUE(BodyOf(hA)->GetJoints().empty());
}

TEST_F(RigidBodyJointsTest, DetachingPacksTheListsOfBothBodies) {
    const HOBJECT hHub = AddProp("hub", DV());
    std::vector<HOBJECT> spokes;
    // One spoke more than a body's list can hold. AddJoint still succeeds for the last one, which
    // then stands in the global table and in the spoke's list but not in the hub's.
    for (int i = 0; i < MAX_JOINTS_IN_BODY + 1; i++) {
        spokes.push_back(AddProp(("spoke" + std::to_string(i)).c_str(), DV(0, 10.0f * i + 10, 0)));
        ASSERT_TRUE(g_RigidBodyJointsMgr.AddJoint(hHub, "", spokes.back(), "", 0, 10.0, "", ""));
    }
    ERigidBodyPhysics *pHub = BodyOf(hHub);
    // The 51st joint is in the table but not in the full list of the hub.
    ASSERT_EQ(pHub->GetJoints().size(), static_cast<size_t>(MAX_JOINTS_IN_BODY));
    EXPECT_EQ(g_RigidBodyJointsMgr.CountUsed(), MAX_JOINTS_IN_BODY + 1);

    const strRigidBodyJoint *pFourth = pHub->GetJoints()[3];
    g_RigidBodyMgr.DetachJoints(spokes[2]);
    ASSERT_EQ(pHub->GetJoints().size(), static_cast<size_t>(MAX_JOINTS_IN_BODY - 1));
    // The list closes up when an entry goes: removing index 2 moves the joint from index 3 down to
    // it, so indices into GetJoints do not survive a detach.
    EXPECT_EQ(pHub->GetJoints()[2], pFourth);
    EXPECT_TRUE(BodyOf(spokes[2])->GetJoints().empty());
    EXPECT_EQ(g_RigidBodyJointsMgr.CountUsed(), MAX_JOINTS_IN_BODY);

    g_RigidBodyMgr.DetachJoints(hHub);
    EXPECT_TRUE(pHub->GetJoints().empty());
    EXPECT_TRUE(BodyOf(spokes[0])->GetJoints().empty());
    // Zero includes the joint that never fitted into the hub's list, so detaching has to search
    // the global table and not only that list.
    EXPECT_EQ(g_RigidBodyJointsMgr.CountUsed(), 0);
}

TEST_F(RigidBodyJointsTest, AnActionADeathOrTheLossOfABodyDetachesTheJoints) {
    const struct {
        const char *szName;
        std::function<void(HOBJECT hGate)> detach;
    } CASES[] = {
        {"an action",
         [](HOBJECT hGate) {
             const HOBJECT hLever = Add(OT_MESH, "lever");
             strActionParams &action = hLever->m_pAction.Ensure();
             action.action_general_opt.bOn = true;
             CopyCut(action.action_remove_joints_for, hGate->m_pParams->m_szName);
             g_EngineObject.RunAction(hLever, false);
         }},
        {"a death",
         [](HOBJECT hGate) {
             strDeathParams &death = hGate->m_pDeath.Ensure();
             death.death_params_1.bOn = true;
             // Keeps the gate after its death, so that the joint goes because of the flag below
             // and not because its object is deleted.
             death.death_params_1.bDeleteWhenDead = false;
             death.death_params_remove_joints_when_dead = true;
             g_EngineObject.HandleDeath(hGate, 0, 0);
             EXPECT_TRUE(hGate->m_pParams->m_bDead);
         }},
        {"a new body", [](HOBJECT hGate) { g_Engine.CreatePhysics(hGate, false); }},
        {"the deletion of the target",
         [](HOBJECT) { g_Engine.DeleteObject(g_Engine.FindObject("post", false)); }},
        {"the deletion of the construction object",
         [](HOBJECT hGate) {
             g_Engine.DeleteObject(BodyOf(hGate)->GetConstructionObject());
             EXPECT_FALSE(hGate->m_pRigidBody);
         }},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.szName);
        const HOBJECT hPost = AddProp("post", DV(0.0f, 0.0f, 5.0f));
        const HOBJECT hGate = AddProp("gate", DV(), JointTo("post"));
        ASSERT_EQ(g_RigidBodyJointsMgr.CountUsed(), 1);
        c.detach(hGate);
        // This holds for the new body too, although the gate's parameters still carry the joint
        // request: remaking the body this way drops the joint and does not join again.
        EXPECT_EQ(g_RigidBodyJointsMgr.CountUsed(), 0);
        // One case deletes the post, so its body is looked up only while the object is in use.
        if (hPost->m_bUsed) {
            EXPECT_TRUE(BodyOf(hPost)->GetJoints().empty());
        }
        // The cases reuse the names post and gate, and a leftover from the previous one could be
        // found by name in place of the new object.
        g_Engine.DeleteWorldObjects(true);
        EXPECT_EQ(g_RigidBodyMgr.GetCount(), 0);
    }
}

} // namespace
