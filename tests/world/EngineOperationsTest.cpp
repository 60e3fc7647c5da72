/*
 * Drives the global engine's object operations: placement, flags, switched parameter blocks,
 * sounds, effects, ties, forced camera looks, rigid bodies, animation and path movers. A test
 * creates objects with Add, calls the engine on them and checks the outcome through getters, the
 * object's own fields or the console log. Engine, camera, config and console are globals, so the
 * steps within a test build on one another and their order matters.
 */
#include "characters/SkinMesh.h"
#include "render/Camera.h"
#include "render/FXMgr.h"
#include "render/Mesh.h"
#include "render/SpriteMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/RunningEngine.h"
#include "world/ActionParams.h"
#include "world/BezierMoving.h"
#include "world/DeathParams.h"
#include "world/LightControl.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class EngineOperationsTest : public RunningEngineTest {
protected:
    GameStandIn m_Game;
};

// The last argument of SetObjectPosition decides whether the home position follows: the first call
// passes false and sets home to (1, 2, 3), the second passes true and moves only the object.
TEST_F(EngineOperationsTest, PlacementReachesTheRenderObjectAndTheLiveEffect) {
    const DV vHome(1.0f, 2.0f, 3.0f), vVisit(4.0f, 5.0f, 6.0f), vScale(1.0f, 3.0f, 2.0f);
    EOrientation turned;
    turned.SetYawPitchRoll(1.0f, 0.5f, 0.0f);

    for (const ObjectType type : {OT_MESH, OT_SKINMESH, OT_SPRITE}) {
        SCOPED_TRACE(static_cast<int>(type));
        const HOBJECT hObject = Add(type);
        strFX effect;
        // The effect is a local of this iteration while the object stays in the engine, so the
        // pointer has to be cleared before the scope ends.
        hObject->m_pFX = &effect;
        g_Engine.SetObjectPositionAndOrientation(hObject, &vHome, &turned, false);
        g_Engine.SetObjectPosition(hObject, &vVisit, true);
        g_Engine.SetObjectScale(hObject, &vScale);
        hObject->m_pFX = nullptr;

        DV vPos, vReadScale;
        EOrientation orientation;
        g_Engine.GetObjectPosition(hObject, &vPos);
        g_Engine.GetObjectOrientation(hObject, &orientation);
        g_Engine.GetObjectScale(hObject, &vReadScale);
        EXPECT_EQ(vPos, vVisit);
        EXPECT_EQ(hObject->m_pParams->m_vHomePos, vHome);
        EXPECT_EQ(orientation.m_vForward, turned.m_vForward);
        EXPECT_EQ(vReadScale, vScale);
        EXPECT_EQ(effect.m_vPosition, vVisit);
        EXPECT_EQ(effect.m_Orientation.m_vForward, turned.m_vForward);
    }
}

TEST_F(EngineOperationsTest, ChangesInvalidateWhatWasDerivedFromThem) {
    const DV vValue(2.0f, 3.0f, 1.0f);
    const HOBJECT hMesh = Add(OT_MESH), hLight = Add(OT_LIGHT);
    const float fRange = hMesh->m_fRange;
    // The range grows with the largest scale component, here 3 of (2, 3, 1). SetLightRange must
    // leave a mesh's range alone.
    g_Engine.SetObjectScale(hMesh, &vValue);
    g_Engine.SetLightRange(hMesh, 1.0f);
    EXPECT_EQ(hMesh->m_fRange, 3.0f * fRange);

    hMesh->m_pParams->m_bLightsValid = true;
    g_Engine.SetObjectPosition(hMesh, &vValue, true);
    EXPECT_FALSE(hMesh->m_pParams->m_bLightsValid);

    // The reference binds to the field itself, so it sees what the engine clears. std::exchange
    // checks the flag and sets it again, which tests the range change apart from the move.
    bool &bShadowValid = hLight->m_pParams->m_bShadowValid = true;
    g_Engine.SetObjectPosition(hLight, &vValue, true);
    EXPECT_FALSE(std::exchange(bShadowValid, true));
    g_Engine.SetLightRange(hLight, 50.0f);
    EXPECT_FALSE(bShadowValid);
}

TEST_F(EngineOperationsTest, FlagsChangeUnderTheirMaskAndTheSpriteFollows) {
    const HOBJECT hSprite = Add(OT_SPRITE);
    // Only the mask bits 0x11 may change: 0x10 is taken from 0xf0, 0x01 is cleared, and the
    // value's other bits are dropped. With the 0x0c already there that gives 0x1c.
    g_Engine.SetObjectFlags(hSprite, 0xf0, 0x11);
    g_Engine.SetObjectFlags2(hSprite, 0xff, 0x0f);
    // Channels are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 0x7f. An alpha of
    // 1.004 would reach 256 and overflow its byte, so it has to stop at 0xff.
    g_Engine.SetSpriteColor(hSprite, 1.0f, 0.5f, 0.0f, 1.004f);

    EXPECT_EQ(hSprite->m_dwFlags, 0x1cu);
    EXPECT_FALSE(hSprite->m_bVisible);
    const strSingleSprite &sprite = *hSprite->Object.pSprite;
    EXPECT_EQ(sprite.m_dwFlags, 0x1cu);
    EXPECT_EQ(sprite.m_dwFlags2, 0x0fu);
    EXPECT_EQ(sprite.m_dwColor, 0xff7f0000u);
}

TEST_F(EngineOperationsTest, SwitchedBlocksExistOnlyWhileTheirSwitchIsOn) {
    const HOBJECT hMesh = Add(OT_MESH), hLight = Add(OT_LIGHT);
    strActionParams action;
    strDeathParams death;
    strLightControl control;
    action.action_sounds_range = 5.0f;
    death.death_params_1.fHitPoints = 80.0f;

    for (const bool bOn : {true, false}) {
        action.action_general_opt.bOn = bOn;
        death.death_params_1.bOn = bOn;
        control.object_light_control_params.bOn = bOn;
        g_Engine.SetActionParams(hMesh, &action);
        g_Engine.SetDeathParams(hMesh, &death);
        g_Engine.SetLightControl(hMesh, &control);
        g_Engine.SetLightControl(hLight, &control);

        // Starts as a copy holding 5, so the 0 expected in the second pass can only come from
        // GetActionParams writing it.
        strActionParams read = action;
        g_Engine.GetActionParams(hMesh, &read);
        EXPECT_EQ(read.action_sounds_range, bOn ? 5.0f : 0.0f);
        EXPECT_EQ(static_cast<bool>(hMesh->m_pDeath), bOn);
        EXPECT_EQ(static_cast<bool>(hMesh->m_pLightControl), bOn);
        // A light gets no control block even when switched on. The hit points live outside the
        // death block and keep their 80 after it is gone.
        EXPECT_FALSE(hLight->m_pLightControl);
        EXPECT_EQ(hMesh->m_pParams->m_fHitPoints, 80.0f);
    }
}

TEST_F(EngineOperationsTest, ASoundMayBeSetAgainFromItsOwnBlock) {
    const HOBJECT hMesh = Add(OT_MESH);
    g_Engine.SetObjectSound(hMesh, "hum.wav", 100.0f, nullptr);
    // The name passed in lies inside the block being set, so it must not be freed or overwritten
    // before it has been copied.
    g_Engine.SetObjectSound(hMesh, hMesh->m_pSound->m_szFileName, 200.0f, "started");
    EXPECT_STREQ(hMesh->m_pSound->m_szFileName, "hum.wav");
    EXPECT_STREQ(hMesh->m_pSound->m_szIfSet, "started");
    g_Engine.SetObjectSound(hMesh, "", 200.0f, "started");
    EXPECT_FALSE(hMesh->m_pSound);
}

TEST_F(EngineOperationsTest, AnEffectIsSpawnedOnlyFromLevelFrame150) {
    const HOBJECT hMesh = Add(OT_MESH);
    m_Game.m_dwFrame = 149;
    g_Engine.SetObjectEffect(hMesh, "smoke");
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("smoke")));

    // There are no templates, so the attempt shows as a complaint.
    m_Game.m_dwFrame = 150;
    // The name comes from the object's own storage, which also shows that the call at frame 149
    // kept it although nothing was spawned.
    g_Engine.SetObjectEffect(hMesh, hMesh->m_szSetFX->c_str());
    EXPECT_STREQ(g_Console.GetLine(0), "Effect smoke not found");

    // An overlong name is cut to 63 characters, and an empty one removes the stored name
    // altogether.
    g_Engine.SetObjectEffect(hMesh, std::string(200, 'e').c_str());
    EXPECT_EQ(*hMesh->m_szSetFX, std::string(63, 'e'));
    g_Engine.SetObjectEffect(hMesh, "");
    EXPECT_FALSE(hMesh->m_szSetFX);
}

// Before the world starts a tie is only pending, and StartWorld settles it. A target that does not
// exist leaves the object tied without a target handle, one lacking the socket is refused with a
// console message, and a tie with an empty name is dropped.
TEST_F(EngineOperationsTest, ATieWaitsForTheWorldAndNeedsTheSocketOfAnExistingTarget) {
    const HOBJECT hLamp = Add(OT_LIGHT), hSign = Add(OT_MESH);
    const HOBJECT hHalfTied[] = {Add(OT_MESH), Add(OT_MESH)};
    Add(OT_MESH, "cart");
    g_Engine.Tie(hLamp, true, "not_yet_made", "top");
    g_Engine.Tie(hSign, true, "cart", "nowhere");
    g_Engine.Tie(hHalfTied[0], true, "", "top");
    g_Engine.Tie(hHalfTied[1], true, "cart", "");
    EXPECT_FALSE(hLamp->m_pParams->m_bTied);

    g_Engine.StartWorld("*");
    EXPECT_FALSE(hLamp->m_pPendingTie || hSign->m_pPendingTie);
    EXPECT_FALSE(hSign->m_pParams->m_bTied);
    for (const HOBJECT hObject : hHalfTied) {
        EXPECT_FALSE(hObject->m_pPendingTie || hObject->m_pParams->m_bTied);
    }
    EXPECT_THAT(ConsoleLog(), HasSubstr("Tie: cart nie ma socketa nowhere\n"));

    bool bTied = false;
    char szTarget[MAX_TIE_NAME], szSocket[MAX_TIE_NAME];
    g_Engine.GetTie(hLamp, &bTied, szTarget, szSocket);
    EXPECT_TRUE(bTied && !hLamp->m_hTieTarget);
    EXPECT_STREQ(szTarget, "not_yet_made");
    EXPECT_STREQ(szSocket, "top");

    g_Engine.m_bWorldRunning = true;
    g_Engine.Tie(hLamp, true, std::string(999, 't').c_str(), "top");
    // Untying with empty names clears the tie but keeps the earlier target name, cut from 999 to
    // 63 characters.
    g_Engine.Tie(hLamp, false, "", "");
    g_Engine.GetTie(hLamp, &bTied, szTarget, szSocket);
    EXPECT_FALSE(bTied);
    EXPECT_EQ(szTarget, std::string(63, 't'));
    EXPECT_THAT(ConsoleLog(), testing::AllOf(HasSubstr("!!! 1"), HasSubstr("!!! 3"),
                                             Not(HasSubstr("!!! 2")), Not(HasSubstr("!!! 4"))));
}

TEST_F(EngineOperationsTest, AForcedLookHoldsTheCameraAndGivesTheFlagsBack) {
    const HOBJECT hFrom = Add(OT_MESH, "", {10.0f, 0.0f, 0.0f});
    const HOBJECT hAt = Add(OT_MESH, "", {50.0f, 0.0f, 0.0f});
    g_Engine.ForceCameraToLook(hFrom, hAt);
    // Repeating the call must not save the already changed flags as the original ones, or 0x80
    // would be handed back at the end.
    g_Engine.ForceCameraToLook(hFrom, hAt);
    g_Engine.UpdateCamera();
    EXPECT_EQ(hFrom->m_dwFlags, 0x80u);
    EXPECT_EQ(g_Camera.GetPosition(), hFrom->m_vPosition);
    EXPECT_EQ(g_Camera.GetOrientation().m_vForward, plat::AXIS_X);
    EXPECT_TRUE(g_Engine.IsForcedLookActive() && g_Config.WideScreen);

    g_Engine.ForceCameraToLook(nullptr, nullptr);
    g_Engine.UpdateCamera();
    EXPECT_EQ(hFrom->m_dwFlags, DEFAULT_OBJECT_FLAGS);
    EXPECT_FALSE(g_Engine.IsForcedLookActive() || g_Config.WideScreen);
}

TEST_F(EngineOperationsTest, DeletingEitherEndOfAForcedLookEndsIt) {
    for (const int iDeleted : {0, 1}) {
        const HOBJECT hEnds[] = {Add(OT_MESH), Add(OT_MESH)};
        g_Engine.ForceCameraToLook(hEnds[0], hEnds[1]);
        g_Engine.DeleteObject(hEnds[iDeleted]);
        // The new object takes over the deleted one's slot, so a handle still held by the forced
        // look would now mean a stranger, whose flags 0x41 must survive the update and the
        // release. Without the reuse the test would prove nothing, hence the ASSERT.
        const HOBJECT hHeir =
            g_Engine.CreateObject(OT_MESH, "prefabs\\box.x", 0x41, 0, nullptr, nullptr);
        ASSERT_EQ(hHeir, hEnds[iDeleted]);

        g_Engine.UpdateCamera();
        EXPECT_FALSE(g_Engine.IsForcedLookActive());
        EXPECT_EQ(hEnds[1 - iDeleted]->m_dwFlags, DEFAULT_OBJECT_FLAGS);
        g_Engine.ForceCameraToLook(nullptr, nullptr);
        EXPECT_EQ(hHeir->m_dwFlags, 0x41u);
    }
}

TEST_F(EngineOperationsTest, OnlyAWorldObjectKeepsItsOwnRigidBodyParameters) {
    const struct {
        bool bWorldObject, bDefaults;
        int iShape;
    } CASES[] = {{true, false, RIGID_BODY_SPHERE},
                 {true, true, RIGID_BODY_BOX},
                 {false, false, RIGID_BODY_BOX}};
    for (const auto &test : CASES) {
        const HOBJECT hMesh = Add(OT_MESH);
        hMesh->m_bWorldObject = test.bWorldObject;
        strRigidBodyParams params;
        params.rigid_body_physics_general.iShape = RIGID_BODY_SPHERE;
        g_Engine.SetRigidBodyParams(hMesh, &params);

        // Applying a force replaces the sphere with the default box when defaults are asked for or
        // the object is not a world object, so only the first case keeps the sphere.
        PutForceToObject(hMesh, &plat::AXIS_Y, test.bDefaults);
        g_Engine.GetRigidBodyParams(hMesh, &params);
        EXPECT_EQ(params.rigid_body_physics_general.iShape, test.iShape);
    }
}

TEST_F(EngineOperationsTest, ANewAnimationReleasesAHeldOne) {
    const HOBJECT hMan = Add(OT_SKINMESH);
    g_Engine.SetAnimationTime(hMan, false, 1.5);
    g_Engine.SetAnimation(hMan, "idzie", true, 0.2f);
    EXPECT_TRUE(hMan->GetSkinMesh()->m_bAdvance);
    EXPECT_EQ(hMan->GetSkinMesh()->m_dHeldTime, 0.0);
    EXPECT_STREQ(hMan->m_pParams->m_szAnimation, "idzie");
    EXPECT_TRUE(g_Engine.IsAnimationFinished(nullptr));
}

TEST_F(EngineOperationsTest, AMoverWithoutItsStartNodeStaysStill) {
    const HOBJECT hCart = Add(OT_MESH, "cart");
    CopyCut(hCart->m_pBezierMoving->bezier_moving_____start_node_name, "nowhere");
    // The mover's switch is still off, so the bad node name goes unreported. Once it is on, the
    // start fails with a message.
    g_Engine.StartBezierMoving(hCart);
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("Bezier")));

    hCart->m_pBezierMoving->bezier_moving_____params0.bOn = true;
    g_Engine.StartBezierMoving(hCart);
    EXPECT_FALSE(g_Engine.IsBezierMoving(hCart));
    EXPECT_THAT(ConsoleLog(), testing::EndsWith("object name: cart\nbad node name: nowhere\n"));
}

} // namespace
