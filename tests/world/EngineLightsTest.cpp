/*
 * Checks how the engine picks the lights that count in a frame and how objects come to be lit by
 * them. Lights go into the global engine's slots, UpdateApprovedLights marks the ones in use by
 * their distance from the camera, and PrepareShaderData turns an object's own light list into its
 * shader block. That list is filled from a light control record, from the ground below or directly
 * by the test. The order of calls matters: shadow casters are added before CubeShadowMgr's Init
 * counts them, and lights are approved before shader data is prepared. The last test runs the demo
 * world through whole engine updates instead of single calls.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "render/CubeShadowMgr.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "shell/Config.h"
#include "shell/Text.h"
#include "tests/support/CollisionBox.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/RunningEngine.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/LightControl.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class EngineLightsTest : public RunningEngineTest {
protected:
    // Lights in view along +Z from the camera at the origin.
    static HOBJECT AddLight(const char *szName, float fZ, bool bCastsShadow = false) {
        const HOBJECT hLight = Add(OT_LIGHT, szName, DV(0.0f, 0.0f, fZ));
        // Set by hand because the tests that call UpdateApprovedLights directly run no full engine
        // update first; a light out of view is passed over however near it is.
        hLight->m_bInView = true;
        if (bCastsShadow) {
            g_Engine.SetObjectFlags(hLight, FLAG_CASTS_SHADOW, FLAG_CASTS_SHADOW);
        }
        return hLight;
    }

    // Walks the light slots in order, so the names come back in slot order, not by distance.
    // Expected lists must follow the order in which the lights were added.
    static std::vector<std::string> Approved() {
        std::vector<std::string> names;
        for (strObject &light : g_Engine.GetSlots(FIRST_LIGHT_SLOT, g_iLightMark)) {
            if (light.m_bUsed && light.m_pParams->m_bApproved) {
                names.emplace_back(light.m_pParams->m_szName);
            }
        }
        return names;
    }

    // Also in slot order: the position of a name here says nothing about the m_iShadowSlot the
    // light holds.
    static std::vector<std::string> WithShadowSlot() {
        std::vector<std::string> names;
        for (strObject &light : g_Engine.GetSlots(FIRST_LIGHT_SLOT, g_iLightMark)) {
            if (light.m_bUsed && light.m_pParams->m_bHasShadowSlot) {
                names.emplace_back(light.m_pParams->m_szName);
            }
        }
        return names;
    }

    // Keeps the order of the object's list and shows a null entry as "-", so a test can tell a
    // hole from a shorter list.
    static std::vector<std::string> ListOf(HOBJECT hObject) {
        std::vector<std::string> names;
        for (const HOBJECT hLight : std::span(hObject->m_hLights, hObject->m_iNumLights)) {
            names.emplace_back(hLight ? hLight->m_pParams->m_szName : "-");
        }
        return names;
    }

    static void MoveCamera(float fZ) {
        const DV vPos(0.0f, 0.0f, fZ);
        g_Camera.SetPosition(&vPos);
    }

    GameStandIn m_Game;
};

// "near" and "near too" both lie 100 units from the camera, on opposite sides. With room for one
// light the tie decides, and "near too", added later, wins. "unseen" at 50 would beat them both if
// view were ignored.
TEST_F(EngineLightsTest, TheNearestLightsInViewAreApprovedAndTiesGoToTheLaterSlot) {
    AddLight("far", 300.0f);
    AddLight("near", 100.0f);
    AddLight("middle", 200.0f);
    AddLight("near too", -100.0f);
    AddLight("unseen", 50.0f)->m_bInView = false;

    g_Config.NumApprovedLights = 3;
    g_EngineObject.UpdateApprovedLights();
    EXPECT_THAT(Approved(), ElementsAre("near", "middle", "near too"));

    g_Config.NumApprovedLights = 1;
    g_EngineObject.UpdateApprovedLights();
    EXPECT_THAT(Approved(), ElementsAre("near too"));
}

// The lights stand at 10, 20 and so on up to 350, so the nearest 32 are l0 to l31, the last at
// 320. Slot order and distance order agree here, which lets the list be compared as built.
TEST_F(EngineLightsTest, AtMostThirtyTwoLightsAreApproved) {
    std::vector<std::string> nearest;
    for (int i = 0; i < 35; i++) {
        const std::string sName = "l" + std::to_string(i);
        AddLight(sName.c_str(), static_cast<float>(10 * (i + 1)));
        if (i < 32) {
            nearest.push_back(sName);
        }
    }
    g_Config.NumApprovedLights = 40;
    g_EngineObject.UpdateApprovedLights();
    // The limit is written back into the config, not just applied to this one choice.
    EXPECT_EQ(g_Config.NumApprovedLights, 32);
    EXPECT_THAT(Approved(), ElementsAreArray(nearest));
}

TEST_F(EngineLightsTest, TheThreeNearestShadowCastersHoldTheCubeShadows) {
    // Nearest of all at 10 units but casts no shadow, so it must not use up one of the three
    // places.
    AddLight("plain", 10.0f);
    AddLight("a", -30.0f, true);
    AddLight("b", 40.0f, true);
    AddLight("c", 80.0f, true);
    AddLight("d", 100.0f, true);
    g_CubeShadowMgr.Init(); // counts the casters, as a world start does
    g_EngineObject.UpdateApprovedLights();
    EXPECT_THAT(WithShadowSlot(), ElementsAre("a", "b", "c"));
    // Remembered to show later that a light which stays chosen keeps its slot number when another
    // one is replaced.
    const int iSlotOfC = g_Engine.FindObject("c", true)->m_pParams->m_iShadowSlot;

    // Past the level's start only a move of more than 64 units chooses again.
    m_Game.m_dwFrame = 300;
    g_EngineObject.m_dwUpdateCounter = 10;
    // From 60 the distances are b 20, c 20, d 40 and a 90, so a fresh choice would already swap a
    // for d. The unchanged result shows that none was made.
    MoveCamera(60.0f);
    g_EngineObject.UpdateApprovedLights();
    EXPECT_THAT(WithShadowSlot(), ElementsAre("a", "b", "c"));

    // From 65: c 15, b 25, d 35 and a 95 away.
    MoveCamera(65.0f);
    // The move is measured from where the last choice was made, at 0, and not from the last call
    // at 60, which would give only 5 units.
    g_EngineObject.UpdateApprovedLights();
    EXPECT_THAT(WithShadowSlot(), ElementsAre("b", "c", "d"));
    EXPECT_EQ(g_Engine.FindObject("c", true)->m_pParams->m_iShadowSlot, iSlotOfC);

    // From -200 the nearest casters would be a at 170, b at 240 and c at 280, with d at 300.
    // Keeping d therefore proves that the choice is skipped.
    g_VideoOptions.DrawLightShadows = false; // nothing changes hands
    MoveCamera(-200.0f);
    g_EngineObject.UpdateApprovedLights();
    EXPECT_THAT(WithShadowSlot(), ElementsAre("b", "c", "d"));
}

// All eleven lights share one position, so only the order of the names in the record can decide
// the list.
TEST_F(EngineLightsTest, AnObjectListsAtMostNineOfTheLightsItNames) {
    for (int i = 1; i <= 11; i++) {
        AddLight(("l" + std::to_string(i)).c_str(), 0.0f);
    }
    Add(OT_MESH, "l0"); // a mesh of a light's name lights nothing
    const HOBJECT hCrate = Add(OT_MESH, "crate");
    strLightControl control;
    control.object_light_control_params.bOn = true;
    // The unknown name, the mesh's name and the empty one are skipped without taking up a place or
    // ending the search. Nine lights are found by "l9", which leaves out "l10" and "l11".
    const char *const NAMES[] = {"l2", "missing", "l0", "l1", "l3", "l4",  "l5",
                                 "l6", "",        "l7", "l8", "l9", "l10", "l11"};
    for (size_t i = 0; i < std::size(NAMES); i++) {
        CopyCut(control.object_light_control2_light[i], NAMES[i]);
    }
    g_Engine.SetLightControl(hCrate, &control);
    g_EngineObject.BuildLightList(hCrate);
    EXPECT_THAT(ListOf(hCrate), ElementsAre("l2", "l1", "l3", "l4", "l5", "l6", "l7", "l8", "l9"));
    EXPECT_TRUE(hCrate->m_pParams->m_bLightsValid);

    // The last name of the record is never read.
    strLightControl last;
    last.object_light_control_params.bOn = true;
    CopyCut(last.object_light_control2_light[MAX_CONTROLLED_LIGHTS - 1], "l1");
    g_Engine.SetLightControl(hCrate, &last);
    g_EngineObject.BuildLightList(hCrate);
    // An empty result also shows that building starts afresh: the nine lights from the previous
    // record are gone.
    EXPECT_THAT(ListOf(hCrate), ElementsAre());

    // A deleted light leaves a hole where it stood.
    g_Engine.SetLightControl(hCrate, &control);
    // The list has to be built again first, since the record before it left the crate without
    // lights.
    g_EngineObject.BuildLightList(hCrate);
    g_Engine.DeleteObject(g_Engine.FindObject("l1", true));
    EXPECT_THAT(ListOf(hCrate), ElementsAre("l2", "-", "l3", "l4", "l5", "l6", "l7", "l8", "l9"));
}

TEST_F(EngineLightsTest, AnObjectLitByTheGroundTakesTheGroundsLightsAmbientAndFog) {
    const HOBJECT hLamp = AddLight("lamp", 0.0f);
    const HOBJECT hGround = Add(OT_MESH, "ground", DV(0.0f, -500.0f, 0.0f));
    // Reaching 510 up from y -500, the ground ends at y 10, while the barrel at y 20 with a range
    // of 5 ends at 15, just above it.
    hGround->m_fRange = 510.0f;
    hGround->m_bWorldObject = true; // the probes look only for the world's own ground
    ASSERT_TRUE(GiveCubeRecord(hGround, 510.0f));
    g_Engine.SetObjectLights(hGround, std::span(&hLamp, 1));
    // The two indices differ, so mixing up ambient and fog would be noticed.
    hGround->ambient_light_idx = 2;
    hGround->fog_idx = 1;
    const HOBJECT hBarrel = Add(OT_MESH, "barrel", DV(0.0f, 20.0f, 0.0f));
    hBarrel->m_fRange = 5.0f;
    ASSERT_TRUE(GiveCubeRecord(hBarrel, 5.0f));
    g_Engine.SetObjectFlags2(hBarrel, FLAG2_LIT_BY_GROUND, FLAG2_LIT_BY_GROUND);

    g_EngineObject.ProbeGroundLights(hBarrel);
    EXPECT_THAT(ListOf(hBarrel), ElementsAre("lamp"));
    EXPECT_EQ(hBarrel->ambient_light_idx, 2);
    EXPECT_EQ(hBarrel->fog_idx, 1);
}

TEST_F(EngineLightsTest, TheShaderBlockHoldsTheFirstThreeLightsThatShine) {
    g_Environment.SetAmbientColor(0x336699, 1);
    g_Environment.SetFogColor(0xff8000, 2);
    g_Environment.SetFogFar(5000.0f, 2);
    g_Environment.SetFogNear(1000.0f, 2);
    // Six lights are in view for five places, and this one is the farthest, so it stays
    // unapproved. "dark" does take a place although its intensity is 0, and is dropped only when
    // the block is filled. That leaves "shadow", "second" and "third" for the three shader lights.
    const HOBJECT hUnapproved = AddLight("unapproved", 900.0f);
    const HOBJECT hDark = AddLight("dark", 100.0f);
    hDark->m_pParams->m_fLightIntensity = 0.0f;
    const HOBJECT hShadow = AddLight("shadow", 110.0f, true);
    const HOBJECT hSecond = AddLight("second", 120.0f);
    const HOBJECT hThird = AddLight("third", 130.0f);
    const HOBJECT hFourth = AddLight("fourth", 140.0f);
    hThird->m_pParams->light_linear_scatter = true;
    g_Config.NumApprovedLights = 5;
    g_CubeShadowMgr.Init();
    g_EngineObject.UpdateApprovedLights();
    ASSERT_FALSE(hUnapproved->m_pParams->m_bApproved);

    const HOBJECT hCrate = Add(OT_MESH, "crate", DV(10.0f, 20.0f, 30.0f));
    const HOBJECT lights[] = {hUnapproved, hDark, hShadow, hSecond, hThird, hFourth};
    g_Engine.SetObjectLights(hCrate, lights);
    hCrate->m_bInView = true;
    hCrate->ambient_light_idx = 1;
    hCrate->fog_idx = 2;
    g_EngineObject.PrepareShaderData();

    const strShaderBlock &block = g_EngineObject.GetShaderBlock(hCrate->m_iSlot);
    EXPECT_EQ(block.m_iNumShaderLights, 3);
    EXPECT_THAT(block.m_bShaderLightOn, ElementsAre(1, 1, 1));
    EXPECT_THAT(block.m_bShaderLightShadow, ElementsAre(1, 0, 0));
    EXPECT_THAT(block.m_iShaderShadowSlot,
                ElementsAre(hShadow->m_pParams->m_iShadowSlot, NO_SHADOW_SLOT, NO_SHADOW_SLOT));
    EXPECT_THAT(block.m_bShaderLightScatter, ElementsAre(0, 0, 1));
    EXPECT_EQ(block.m_vShaderLightPos[1], plat::Vec4(0.0f, 0.0f, 120.0f, 0.0f));
    EXPECT_FLOAT_EQ(block.m_fShaderLightPower[0], hShadow->m_pParams->m_fLightIntensity);
    EXPECT_TRUE(hThird->m_pParams->m_bLitThisFrame);
    // Approved and shining, but fourth in line: the mark goes to lights that reached a shader
    // block, not to every approved one.
    EXPECT_FALSE(hFourth->m_pParams->m_bLitThisFrame);

    // The colour 0xff8000 splits into red 255, green 128 and blue 0, each divided by 255.
    EXPECT_EQ(block.m_vFogColor, plat::Vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(block.m_fFogFar, 5000.0f);
    EXPECT_FLOAT_EQ(block.m_fFogNear, 1000.0f);
    EXPECT_EQ(block.m_vAmbient, plat::Vec4(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f));
    // The translation sits in the fourth row of the matrix, so x is at [3][0].
    EXPECT_EQ(block.m_mWorld.m[3][0], 10.0f);
    // The camera at the origin, seen from the unturned crate.
    EXPECT_EQ(block.m_vEyeInObject, plat::Vec4(-10.0f, -20.0f, -30.0f, 1.0f));
}

TEST_F(EngineLightsTest, TheDemoWorldsLampsBlinkAndLightWhatNamesThem) {
    CopyDemoData();
    ASSERT_TRUE(g_Engine.StartWorld("worlds\\demo.w"));
    const DV vCamera(10.0f, 20.0f, -60.0f);
    const EOrientation alongZ;
    g_Camera.SetPosition(&vCamera);
    g_Camera.SetOrientation(&alongZ);

    const HOBJECT hLamp = g_Engine.FindObject("lamp", true);
    const HOBJECT hBeacon = g_Engine.FindObject("cart_lamp", true);
    std::vector<float> lampPowers;
    bool bBeaconOff = false, bBeaconOn = false;
    // One hundred steps of 0.05 make five seconds, time enough for both lamps to go through both
    // of their phases.
    for (int i = 0; i < 100; i++) {
        UpdateEngine(0.05);
        lampPowers.push_back(hLamp->m_pParams->m_fLightIntensity);
        bBeaconOff = bBeaconOff || hBeacon->m_pParams->m_fLightIntensity == 0.0f;
        bBeaconOn = bBeaconOn || hBeacon->m_pParams->m_fLightIntensity == 1.2f;
    }
    // Between 1.5 and 1.7 in one phase, 0.3 and 0.4 in the other.
    EXPECT_THAT(lampPowers, testing::Each(testing::AnyOf(
                                testing::AllOf(testing::Ge(0.3f), testing::Lt(0.4f)),
                                testing::AllOf(testing::Ge(1.5f), testing::Lt(1.7f)))));
    // The range check above would also pass for a lamp stuck in one phase; these counts require
    // more than 10 of the 100 frames in each.
    EXPECT_GT(std::ranges::count_if(lampPowers, [](float f) { return f < 1.0f; }), 10);
    EXPECT_GT(std::ranges::count_if(lampPowers, [](float f) { return f > 1.0f; }), 10);
    EXPECT_TRUE(bBeaconOff && bBeaconOn);

    EXPECT_THAT(ListOf(g_Engine.FindObject("crate", true)), ElementsAre("lamp"));
    EXPECT_THAT(ListOf(g_Engine.FindObject("cart_flag", true)),
                ElementsAre("cart_lamp", "yard_light"));
    EXPECT_THAT(Approved(), ElementsAre("lamp", "cart_lamp", "yard_light"));
    EXPECT_EQ(WithShadowSlot().size(), 2u) << "the two lamps of flags 29 cast shadows";
}

} // namespace
