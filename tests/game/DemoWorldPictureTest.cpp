#include <cstring>

#include <gmock/gmock.h>

#include "characters/SkinMesh.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/Surface.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "tests/support/Application.h"
#include "tests/support/Picture.h"
#include "world/Engine.h"
#include "world/ObjectFlags.h"

namespace {

constexpr int LOADING_FRAMES = 260; // past the loading screen and the level's start action

// The demo world as the player sees it first, from the camera marker of its level start.
class DemoWorldPictureTest : public ApplicationTest {
protected:
    void StartDemo() {
        CopyDemoData(); // its track list starts with the demo world; and its occlusion
        Start("OstatniaTrasa 0\nScreenWidth 320\nScreenHeight 240\n" + DemoConfigLines("AO"));
        RunGameFrames(LOADING_FRAMES);
    }

    void ReadScreen() { m_Picture = ReadPicture(); }
    uint32_t AtWorld(const DV &vWorld) const { return m_Picture.AtWorld(vWorld); }

    strPicture m_Picture;
};

TEST_F(DemoWorldPictureTest, TheDemoWorldShowsSkyFogGroundAndItsObjects) {
    StartDemo();
    ASSERT_TRUE(g_Engine.m_bWorldRendering) << ConsoleLog();
    ASSERT_TRUE(g_Engine.IsForcedLookActive()) << "the level start looks from the camera marker";
    // Light from the left and a little above: the barrel's face towards the camera's left is lit,
    // the one towards the camera only by the ambient light.
    const DV vSkyLight = {1.0f, -0.2f, 0.0f};
    g_Environment.SetSkyLightDirection(&vSkyLight);
    // The crate beside the barrel shades its lit face; the shadows are checked at the end.
    g_Config.DrawShadows = false;
    RunGameFrames(2);
    ReadScreen();

    const DV &vEye = g_Camera.GetPosition();
    const DV &vForward = g_Camera.GetForward();
    uint32_t dwFog = 0;
    g_Environment.GetFogColor(&dwFog, 0);

    // The sky, high above the horizon ahead: the blue of the dome's top.
    // (At the picture's top edge when it lies above it.)
    const auto [fSkyX, fSkyY] = ProjectToScreen(vEye + DV(vForward.x, 0.0f, vForward.z) * 5000.0f +
                                                DV(0.0f, 2500.0f, 0.0f));
    const strRgb sky = RgbOf(m_Picture.At(fSkyX, fSkyY));
    EXPECT_GT(sky.b, sky.r + 30);

    // The ground fades into the fog towards its far edge.
    const DV vFlatForward = plat::Normalize(DV(vForward.x, 0.0f, vForward.z));
    const uint32_t uNearGround = AtWorld(DV(vEye.x, 0.0f, vEye.z) + vFlatForward * 30.0f);
    const uint32_t uFarGround = AtWorld(DV(vEye.x, 0.0f, vEye.z) + vFlatForward * 1900.0f);
    EXPECT_LT(ColorDistance(uFarGround, dwFog) + 40, ColorDistance(uNearGround, dwFog));

    // The barrel (0.6 wide, at x 14, z 15).
    const uint32_t uLitFace = AtWorld({14.0f - 0.6f, 0.5f, 15.2f});
    const uint32_t uShadedFace = AtWorld({14.2f, 0.5f, 15.0f - 0.6f});
    EXPECT_GT(Brightness(uLitFace), Brightness(uShadedFace) + 60);

    // Every pixel is drawn by a lit pass: none keeps the depth pre-pass's magenta, and the clear
    // colour shows nowhere below the horizon.
    int iMagenta = 0;
    int iClear = 0;
    const int iWidth = m_Picture.iWidth, iHeight = m_Picture.iHeight;
    for (int iY = 0; iY < iHeight; ++iY) {
        for (int iX = 0; iX < iWidth; ++iX) {
            const uint32_t uPixel = m_Picture.pixels[static_cast<size_t>(iY * iWidth + iX)];
            const strRgb c = RgbOf(uPixel);
            iMagenta += c.r > 200 && c.b > 200 && c.g < 60;
            iClear += iY > iHeight * 2 / 3 && ColorDistance(uPixel, dwFog) == 0;
        }
    }
    EXPECT_EQ(iMagenta, 0);
    EXPECT_EQ(iClear, 0);

    // The glass tints what is behind it, which still shows through.
    const DV vGlass = {-3.0f, 1.0f, 4.0f};
    const uint32_t uThroughGlass = AtWorld(vGlass);
    const strPicture withGlass = m_Picture;
    g_Engine.SetObjectFlags(g_Engine.FindObject("window_glass", true), 0, FLAG_VISIBLE);
    RunGameFrames(30); // past the next test of what is in view
    ReadScreen();
    const uint32_t uBehindGlass = AtWorld(vGlass);
    EXPECT_GT(ColorDistance(uThroughGlass, uBehindGlass), 15);
    EXPECT_LT(ColorDistance(uThroughGlass, uBehindGlass), 300);
    EXPECT_GT(RgbOf(uThroughGlass).b - RgbOf(uThroughGlass).r,
              RgbOf(uBehindGlass).b - RgbOf(uBehindGlass).r);

    // With the shadows on, the crate (x 9 to 11, up to 1.5) shades the barrel's face towards it.
    g_Config.DrawShadows = true;
    RunGameFrames(2);
    ReadScreen();
    EXPECT_GT(Brightness(uLitFace), Brightness(AtWorld({14.0f - 0.6f, 0.5f, 15.2f})) + 40);

    if (HasFailure()) {
        withGlass.Save("demo_world.png");
    }
}

// The farmer is drawn by the skinned sky-lit pass: in his clothes' blue, brighter where the sky
// light falls on him than where it does not.
TEST_F(DemoWorldPictureTest, TheFarmerIsDrawnInHisClothesAndLitByTheSky) {
    StartDemo();
    ASSERT_TRUE(g_Engine.m_bWorldRendering) << ConsoleLog();
    const HOBJECT hFarmer = g_Engine.FindObject("farmer", true);
    ASSERT_TRUE(hFarmer);
    const auto Chest = [&] {
        return hFarmer->GetSkinMesh()->FindNode("Bip01_Spine1")->GetWorldPosition();
    };
    // The sky light from behind the camera, then from behind the farmer.
    const auto ChestLitFrom = [&](float fSide) {
        const DV vForward = g_Camera.GetForward();
        const DV vLight = plat::Normalize(DV(vForward.x, -0.3f, vForward.z) * fSide);
        g_Environment.SetSkyLightDirection(&vLight);
        RunGameFrames(2);
        ReadScreen();
        return AtWorld(Chest());
    };
    const uint32_t uLit = ChestLitFrom(1.0f);
    const strPicture lit = m_Picture;
    const uint32_t uUnlit = ChestLitFrom(-1.0f);
    EXPECT_GT(RgbOf(uLit).b, RgbOf(uLit).r + 20);
    EXPECT_GT(Brightness(uLit), Brightness(uUnlit) + 60);

    // Where he stood, the scene behind him shows once he is hidden.
    g_Engine.SetObjectFlags(hFarmer, 0, FLAG_VISIBLE);
    RunGameFrames(30);
    ReadScreen();
    EXPECT_GT(ColorDistance(AtWorld(Chest()), uUnlit), 30);
    if (HasFailure()) {
        lit.Save("demo_farmer.png");
    }
}

// The birdhouse beside the crate under the lamp: its shadow falls on the ground where the line
// from the lamp through it meets the ground, and only the birdhouse's share of the lamp's map
// makes it.
TEST_F(DemoWorldPictureTest, TheLampCastsTheBirdhousesShadowOnTheGround) {
    StartDemo();
    ASSERT_TRUE(g_Engine.m_bWorldRendering) << ConsoleLog();
    const HOBJECT hLamp = g_Engine.FindObject("lamp", true);
    const HOBJECT hBirdhouse = g_Engine.FindObject("birdhouse", true);
    ASSERT_TRUE(hLamp && hBirdhouse);
    g_Engine.SetBlinking(hLamp, nullptr); // a steady light for the pictures compared
    hLamp->m_pParams->m_fLightIntensity = hLamp->m_pParams->power;
    g_Config.DrawPostprocess = false;
    RunGameFrames(30); // till the picture holds still
    const auto Shoot = [&] {
        hLamp->m_pParams->m_bShadowValid = false; // its cube map drawn again
        RunGameFrames(3);
        ReadScreen();
        return m_Picture;
    };
    const strPicture withCaster = Shoot();
    ASSERT_TRUE(hLamp->m_pParams->m_bHasShadowSlot) << ConsoleLog();
    g_Engine.SetObjectFlags2(hBirdhouse, FLAG2_NO_LIGHT_SHADOW, FLAG2_NO_LIGHT_SHADOW);
    const strPicture withoutCaster = Shoot();

    const DV &vLamp = hLamp->m_vPosition;
    const DV vThrough = hBirdhouse->m_vPosition - vLamp;
    const DV vShadow = vLamp + vThrough * (vLamp.y / -vThrough.y);
    const auto Darkening = [&](const DV &vGround) {
        return Brightness(withoutCaster.AtWorld(vGround)) - Brightness(withCaster.AtWorld(vGround));
    };
    EXPECT_GT(Darkening(vShadow), 30);
    for (const DV &vLit : {vShadow + DV(0.0f, 0.0f, 3.5f), vShadow + DV(0.0f, 0.0f, -3.5f),
                           vShadow + DV(5.0f, 0.0f, 0.0f)}) {
        SCOPED_TRACE(vLit.x + vLit.z);
        EXPECT_LE(std::abs(Darkening(vLit)), 6);
    }
    if (HasFailure()) {
        withCaster.Save("demo_lamp_shadow.png");
    }
}

// What changes on the device from one draw to the next, by kind: render states, sampler states,
// textures, and the program with its vertex layout.
int CountStateChanges(const gfx::Event &before, const gfx::Event &after) {
    return (before.render != after.render) + (before.samplers != after.samplers) +
           (before.textures != after.textures) + (before.pass.sTechnique != after.pass.sTechnique);
}

TEST_F(DemoWorldPictureTest, AFrameChangesStatesOnlyBetweenGroupsOfTexturesAndPasses) {
    StartDemo();
    ASSERT_TRUE(g_Engine.m_bWorldRendering) << ConsoleLog();
    gfx::Recorder recorder(*g_pD3DInterface);
    RunGameFrames(1);

    std::vector<const gfx::Event *> draws;
    for (const gfx::Event &event : recorder.GetEvents()) {
        if (event.type == gfx::EventType::Draw && !event.pass.sTechnique.empty() &&
            event.pass.sEffect.find("dof") == std::string::npos) {
            draws.push_back(&event);
        }
    }
    ASSERT_GT(draws.size(), 10u);
    // A group is a run of draws of one technique with one set of textures: the users of a
    // texture within a pass. Inside a group nothing changes but the effect's values; between
    // groups at most every kind of state once.
    int iChanges = 0;
    int iGroups = 1;
    int iChangesInGroups = 0;
    for (size_t i = 1; i < draws.size(); ++i) {
        const gfx::Event &before = *draws[i - 1], &after = *draws[i];
        const int iStep = CountStateChanges(before, after);
        iChanges += iStep;
        if (before.pass.sTechnique == after.pass.sTechnique && before.textures == after.textures) {
            iChangesInGroups += iStep;
        } else {
            ++iGroups;
        }
    }
    EXPECT_EQ(iChangesInGroups, 0);
    EXPECT_LE(iChanges, 4 * iGroups);
    EXPECT_LT(iGroups, static_cast<int>(draws.size())) << "objects share their textures' groups";
}

} // namespace
