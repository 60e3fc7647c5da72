#include <cstdio>

#include <gmock/gmock.h>

#include "characters/SkinMesh.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/Surface.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/CubeShadowMgr.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/PostProcess.h"
#include "render/SkyShadowMaps.h"
#include "shell/Config.h"
#include "tests/support/Application.h"
#include "tests/support/Picture.h"
#include "world/Engine.h"
#include "world/ObjectFlags.h"

namespace {

constexpr int LOADING_FRAMES = 300; // past the loading screen and the fade of the HUD

// The ground, and a camera that looks from above and behind at the spot (0, 1, 4).
constexpr const char *STAGE = R"(
mesh prefabs\demo\ground.x
pesel 1 1301 0
name ground
flags 67108877

mesh prefabs\demo\box.x
pesel 1 1302 1
name level_start
ypos 1
zpos 4
invisible_in_game 1
action_general_opt 1 0
action_camera_position_mesh 1 camera_eye

mesh prefabs\special\marker.x
pesel 1 1303 2
name camera_eye
ypos 10
zpos -10
invisible_in_game 1
)";

// A box of 2 units floating with its centre at (0, 4, 4).
constexpr const char *SKY_WORLD = R"(global_ambient_light 4210752
sky_light_projector 1024 64 400 1
%s
mesh prefabs\demo\box.x
pesel 1 1304 3
name caster
ypos 4
zpos 4
)";

// A lamp 30 units above the ground at (0, 0, 4), and a flat box halfway down.
constexpr const char *LAMP_WORLD = R"(global_ambient_light 2105376
sky_light_use 0
sky_light_color 0
%s
light
pesel 1 1305 3800
name lamp
ypos 30
zpos 4
flags 29
range 100
power 2
diffuse 1 1 1

mesh prefabs\demo\box.x
pesel 1 1306 3
name caster
ypos 15
zpos 4
scaling_axis 2.5 0.2 2.5
object_light_control_params 1 0
object_light_control2_light 0 lamp
)";

// A low lamp in front of the farmer, who stands at (0, 0, 4), and a wall 8 units behind him whose
// face towards them is at z 11.8.
constexpr const char *LAMP_AND_FARMER_WORLD = R"(global_ambient_light 2105376
sky_light_use 0
sky_light_color 0
%s
light
pesel 1 1313 3800
name lamp
ypos 1.5
zpos -2
flags 29
range 30
power 2
diffuse 1 1 1

skinmesh models\farmer\farmer.x
pesel 1 1314 3
name farmer
zpos 4
object_light_control_params 1 0
object_light_control2_light 0 lamp

mesh prefabs\demo\box.x
pesel 1 1315 4
name wall
ypos 3
zpos 12
scaling_axis 6 3 0.2
object_light_control_params 1 0
object_light_control2_light 0 lamp
)";

// A crate of a metre resting on the ground at (0, 0, 4), and a lamp at the x and y given.
constexpr const char *LAMP_AND_CRATE_WORLD = R"(global_ambient_light 2105376
sky_light_use 0
sky_light_color 0
%s
light
pesel 1 1316 3800
name lamp
xpos %g
ypos %g
zpos 4
flags 29
range 30
power 2
diffuse 1 1 1

mesh prefabs\demo\box.x
pesel 1 1317 3
name crate
ypos 0.5
zpos 4
scaling_axis 0.5 0.5 0.5
object_light_control_params 1 0
object_light_control2_light 0 lamp
)";

// A box of 2 units resting on the ground about (0, 1, 4), its face towards the camera at z 3.
constexpr const char *BOX_ON_GROUND_WORLD = R"(global_ambient_light 4210752
%s
mesh prefabs\demo\box.x
pesel 1 1318 3
name box
ypos 1
zpos 4
)";

// Water 12 units wide from z 0 to 12, to add to the stage.
constexpr const char *POND = R"(
mesh prefabs\demo\water_nocenter.x
pesel 1 1307 3
name water
ypos 0.05
zpos 6
scaling_axis 0.03 1 0.03
)";

// A box beyond the pond, which the water mirrors.
constexpr const char *WATER_WORLD = R"(%s
mesh prefabs\demo\box.x
pesel 1 1308 4
name mirrored
ypos 1.5
zpos 8
flags 4194317
)";

// A farmer standing at (0, 0, 4), under the sky light with its shadows.
constexpr const char *FARMER_WORLD = R"(global_ambient_light 4210752
%s
skinmesh models\farmer\farmer.x
pesel 1 1310 3
name farmer
zpos 4
)";

// The farmer beyond the pond, who the water mirrors.
constexpr const char *MIRRORED_FARMER_WORLD = R"(global_ambient_light 8421504
%s
skinmesh models\farmer\farmer.x
pesel 1 1312 4
name farmer
zpos 8.5
rotation_angles 0 180 0
flags 4194317
)";

// Every world has the sky and the sun; a world's own keys come after and may change them.
constexpr const char *SUNNY_WORLD_KEYS = R"(world_general_properties
sky_mesh prefabs\demo\sky.x
sky_light_use 1
sky_light_direction 45 30
sky_light_color 16777215
)";

// The world's own keys and objects, with the stage (and what is added to it) where its %s is.
std::string WorldOf(const char *szFormat, const std::string &sStageExtra = "") {
    std::string sStage = STAGE + sStageExtra;
    char szText[4096];
    std::snprintf(szText, sizeof(szText), szFormat, sStage.c_str());
    return SUNNY_WORLD_KEYS + std::string(szText);
}

// Where the ray from the eye to the point's mirror image below the plane at that height meets
// the plane: the spot of the water that shows the point.
DV MirroredOnWater(const DV &vEye, const DV &vPoint, float fHeight) {
    const DV vImage = {vPoint.x, 2.0f * fHeight - vPoint.y, vPoint.z};
    const float fAlong = (vEye.y - fHeight) / (vEye.y - vImage.y);
    return vEye + (vImage - vEye) * fAlong;
}

// Of a grey picture, 1 for white.
float Grey(uint32_t uPixel) {
    return static_cast<float>(Brightness(uPixel)) / (3.0f * 255.0f);
}

int BrightnessChange(const strPicture &a, const strPicture &b, const DV &vWorld) {
    return std::abs(Brightness(a.AtWorld(vWorld)) - Brightness(b.AtWorld(vWorld)));
}

class ShadowPictureTest : public ApplicationTest {
protected:
    void StartWorld(const std::string &sWorld,
                    const std::string &sScreen = "ScreenWidth 160\nScreenHeight 120\n") {
        CopyDemoData();
        WriteFile("worlds\\shadows.w", sWorld);
        WriteFile("scripts\\trasy.txt", "trasa worlds\\shadows.w\n");
        // Without the floating leaves, which drift across the pictures compared.
        Start("OstatniaTrasa 0\n" + sScreen + "DrawDust 0\n");
        RunGameFrames(LOADING_FRAMES);
        ASSERT_TRUE(g_Engine.m_bWorldRendering) << ConsoleLog();
    }

    void CheckLampShadow(const char *szGroundFlags2);
    void CheckCrateShadow(float fLampX, float fLampY, float fShadowX, float fLitX);

    // The water target, as the back buffer is read.
    static strPicture ReadTarget(EWaterTarget target) {
        return ReadPicture(g_CubeShadowMgr.GetWaterTarget(target)->GetSurface(0));
    }

    // The same frame with the shadows on and off, straight to the screen: the eye's adaptation
    // to the light would change the whole picture between the two.
    void ShootWithAndWithoutShadows() {
        g_Config.DrawPostprocess = false;
        g_Config.DrawShadows = true;
        RunGameFrames(3);
        m_Shadowed = ReadPicture();
        g_Config.DrawShadows = false;
        RunGameFrames(3);
        m_Unshadowed = ReadPicture();
        g_Config.DrawShadows = true;
    }

    // How much darker the point is with the shadows on.
    int Darkening(const DV &vWorld) const {
        return Brightness(m_Unshadowed.AtWorld(vWorld)) - Brightness(m_Shadowed.AtWorld(vWorld));
    }

    strPicture m_Shadowed;
    strPicture m_Unshadowed;
};

TEST_F(ShadowPictureTest, ABoxDarkensTheGroundDownTheSkyLightAndNowhereElse) {
    StartWorld(WorldOf(SKY_WORLD));
    // Half a unit across for every unit down: the box (x and z from -1 to 1 about (0, 4), y from
    // 3 to 5) shades the ground from x 0.5 to 3.5 and z 3 to 5.
    const DV vSkyLight = {0.5f, -1.0f, 0.0f};
    g_Environment.SetSkyLightDirection(&vSkyLight);
    ShootWithAndWithoutShadows();
    ASSERT_NE(g_SkyShadowMaps.GetTexture(SKY_CASCADE_STATIC), nullptr) << ConsoleLog();

    EXPECT_GT(Darkening({2.0f, 0.0f, 4.0f}), 60);
    EXPECT_GT(Darkening({1.0f, 0.0f, 4.5f}), 60);
    // Under the box, and beside its shadow, the ground keeps its light.
    for (const DV &vLit : {DV(-1.5f, 0.0f, 4.0f), DV(5.0f, 0.0f, 4.0f), DV(2.0f, 0.0f, 8.0f),
                           DV(2.0f, 0.0f, 0.5f)}) {
        SCOPED_TRACE(vLit.x + vLit.z);
        EXPECT_LE(std::abs(Darkening(vLit)), 6);
    }
    if (HasFailure()) {
        m_Shadowed.Save("sky_shadow.png");
    }

    // A box that casts no sky shadow leaves the ground lit once the static cascade is drawn anew.
    g_Engine.SetObjectFlags2(g_Engine.FindObject("caster", true), ALL_BITS, FLAG2_NO_SKY_SHADOW);
    g_SkyShadowMaps.Activate();
    ShootWithAndWithoutShadows();
    EXPECT_LE(std::abs(Darkening({2.0f, 0.0f, 4.0f})), 6);
}

// The box spans x and z 2.5 about (0, 4) at 15 units, half the lamp's height: its shadow is
// twice as wide on the ground.
void ShadowPictureTest::CheckLampShadow(const char *szGroundFlags2) {
    std::string sWorld = WorldOf(LAMP_WORLD);
    sWorld.insert(sWorld.find("flags 67108877\n") + 15,
                  std::string(szGroundFlags2) +
                      "object_light_control_params 1 0\nobject_light_control2_light 0 lamp\n");
    StartWorld(sWorld);
    const HOBJECT hLamp = g_Engine.FindObject("lamp", true);
    ASSERT_NE(hLamp, nullptr);
    ShootWithAndWithoutShadows();
    EXPECT_TRUE(hLamp->m_pParams->m_bHasShadowSlot) << ConsoleLog();

    EXPECT_GT(Darkening({0.0f, 0.0f, 4.0f}), 40);
    EXPECT_GT(Darkening({3.0f, 0.0f, 7.0f}), 40);
    for (const DV &vLit : {DV(7.0f, 0.0f, 4.0f), DV(-7.0f, 0.0f, 4.0f), DV(0.0f, 0.0f, 11.0f)}) {
        SCOPED_TRACE(vLit.x + vLit.z);
        EXPECT_LE(std::abs(Darkening(vLit)), 6);
    }
    if (HasFailure()) {
        m_Shadowed.Save("lamp_shadow.png");
    }
}

TEST_F(ShadowPictureTest, ALampsBoxShadowsTheSkyLitGroundBelowIt) {
    CheckLampShadow("");
}

TEST_F(ShadowPictureTest, ALampsBoxShadowsTheGroundOutOfTheSkyLightBelowIt) {
    CheckLampShadow("flag2 8\n");
}

// A crate of a metre shadows the ground beside it, from a lamp half a metre above its top and
// from a low lamp to its side, where the shadow begins at its foot: the maps' bias is a small
// share of the lamp's range, whatever the unit of the world. fShadowX on the ground at z 4 lies
// in the crate's shadow, fLitX beyond it.
void ShadowPictureTest::CheckCrateShadow(float fLampX, float fLampY, float fShadowX, float fLitX) {
    char szWorld[2048];
    std::snprintf(szWorld, sizeof(szWorld), LAMP_AND_CRATE_WORLD, "%s", fLampX, fLampY);
    std::string sWorld = WorldOf(szWorld);
    sWorld.insert(sWorld.find("flags 67108877\n") + 15,
                  "object_light_control_params 1 0\nobject_light_control2_light 0 lamp\n");
    StartWorld(sWorld);
    const HOBJECT hLamp = g_Engine.FindObject("lamp", true);
    ASSERT_NE(hLamp, nullptr);
    ShootWithAndWithoutShadows();
    EXPECT_TRUE(hLamp->m_pParams->m_bHasShadowSlot) << ConsoleLog();

    EXPECT_GT(Darkening({fShadowX, 0.0f, 4.0f}), 40);
    for (const DV &vLit : {DV(fLitX, 0.0f, 4.0f), DV(0.0f, 0.0f, 4.0f - fLitX)}) {
        SCOPED_TRACE(vLit.x + vLit.z);
        EXPECT_LE(std::abs(Darkening(vLit)), 6);
    }
    if (HasFailure()) {
        m_Shadowed.Save("lamp_crate_shadow.png");
    }
}

TEST_F(ShadowPictureTest, ALampHalfAMetreAboveACrateShadowsTheGroundAroundIt) {
    CheckCrateShadow(0.0f, 1.5f, 1.0f, 2.5f); // the shadow reaches 1.5 from the crate's centre
}

TEST_F(ShadowPictureTest, ALowLampBesideACrateShadowsTheGroundFromItsFoot) {
    CheckCrateShadow(-3.0f, 3.0f, 1.0f, 3.2f); // the shadow reaches x 2.25
}

// With the demo's settings the ambient occlusion darkens the ground along the foot of a box, and
// the box's face just above it, and leaves flat ground and the box's faces away from the ground
// as they are: a flat face hides nothing of itself.
TEST_F(ShadowPictureTest, AmbientOcclusionDarkensTheCreaseAtABoxsFootAndNoFlatFace) {
    const std::string sSettings = DemoConfigLines("AO");
    ASSERT_THAT(sSettings, testing::HasSubstr("AODepth"));
    StartWorld(WorldOf(BOX_ON_GROUND_WORLD), "ScreenWidth 320\nScreenHeight 240\n" + sSettings);
    ASSERT_TRUE(g_PostProcess.IsCreated());
    RunGameFrames(2);
    const strPicture occlusion = ReadPicture(g_PostProcess.GetTarget(PP_AO0)->GetSurface());

    const auto MeanAlong = [&](float fY, float fZ) {
        float fSum = 0.0f;
        for (int i = 0; i <= 8; ++i) {
            fSum += Grey(occlusion.AtWorld({-0.8f + 0.2f * static_cast<float>(i), fY, fZ}));
        }
        return fSum / 9.0f;
    };
    EXPECT_LT(MeanAlong(0.0f, 2.92f), 0.7f) << "the ground at the box's foot";
    EXPECT_LT(MeanAlong(0.08f, 3.0f), 0.9f) << "the box's face at the ground";
    for (const DV &vFlat : {DV(4.0f, 0.0f, 4.0f), DV(-4.0f, 0.0f, 2.0f), DV(2.0f, 0.0f, 9.0f),
                            DV(0.0f, 2.0f, 4.0f), DV(0.0f, 1.2f, 3.0f), DV(1.0f, 1.0f, 4.0f)}) {
        SCOPED_TRACE(vFlat.x + vFlat.y + vFlat.z);
        EXPECT_GE(Grey(occlusion.AtWorld(vFlat)), 0.97f);
    }
    const long iDark = std::ranges::count_if(occlusion.pixels,
                                             [](uint32_t uPixel) { return Grey(uPixel) < 0.9f; });
    EXPECT_LT(iDark, static_cast<long>(occlusion.pixels.size() / 50)) << "only along the foot";
    if (HasFailure()) {
        occlusion.Save("ambient_occlusion.png");
    }
}

// The reflection target holds the box's mirror image where the water shows it.
TEST_F(ShadowPictureTest, TheReflectionTargetHoldsTheMirroredBoxWhereTheWaterShowsIt) {
    StartWorld(WorldOf(WATER_WORLD, POND));
    g_VideoOptions.DrawWaterReflections = true;
    RunGameFrames(3);
    ASSERT_TRUE(g_CubeShadowMgr.AreWaterTargetsDrawn()) << ConsoleLog();
    // The box's mirror image (0, -1.4, 8) is seen through the water at z 5.7; beside it the
    // target holds the sky.
    const DV vMirror = {0.0f, 0.05f, 5.7f};
    const DV vAside = {5.0f, 0.05f, 5.7f};
    const strPicture withBox = ReadTarget(WATER_REFLECTION);
    g_Engine.SetObjectFlags(g_Engine.FindObject("mirrored", true), 0, FLAG_IN_REFLECTION);
    RunGameFrames(3);
    const strPicture withoutBox = ReadTarget(WATER_REFLECTION);
    EXPECT_GT(BrightnessChange(withBox, withoutBox, vMirror), 20);
    EXPECT_LE(BrightnessChange(withBox, withoutBox, vAside), 3);
    if (HasFailure()) {
        withBox.Save("water_reflection.png");
    }
}

// The farmer stands beyond the water: the reflection target shows him where the water mirrors his
// chest, drawn by the skinned meshes' own pass, and only while he has the reflection's flag.
TEST_F(ShadowPictureTest, TheReflectionTargetHoldsTheMirroredFarmerWhereTheWaterShowsHim) {
    StartWorld(WorldOf(MIRRORED_FARMER_WORLD, POND));
    g_VideoOptions.DrawWaterReflections = true;
    const HOBJECT hFarmer = g_Engine.FindObject("farmer", true);
    ASSERT_TRUE(hFarmer);
    g_Config.SkinMeshSpeed = 0.0f; // he holds his pose between the pictures compared
    RunGameFrames(3);
    ASSERT_TRUE(g_CubeShadowMgr.AreWaterTargetsDrawn()) << ConsoleLog();
    const DV vChest = hFarmer->GetSkinMesh()->FindNode("Bip01_Spine1")->GetWorldPosition();
    const DV vMirror = MirroredOnWater(g_Camera.GetPosition(), vChest, 0.05f);
    const DV vAside = vMirror + DV(5.0f, 0.0f, 0.0f);
    ASSERT_GT(vMirror.z, 0.5f);
    ASSERT_LT(vMirror.z, 11.5f) << "the water shows his chest";

    const strPicture withFarmer = ReadTarget(WATER_REFLECTION);
    g_Engine.SetObjectFlags(hFarmer, 0, FLAG_IN_REFLECTION);
    RunGameFrames(3);
    const strPicture withoutFarmer = ReadTarget(WATER_REFLECTION);
    EXPECT_GT(ColorDistance(withFarmer.AtWorld(vMirror), withoutFarmer.AtWorld(vMirror)), 30);
    EXPECT_LE(ColorDistance(withFarmer.AtWorld(vAside), withoutFarmer.AtWorld(vAside)), 3);
    if (HasFailure()) {
        withFarmer.Save("water_farmer.png");
    }
}

// The sky light falls 0.6 units towards the camera for every unit down: the farmer's chest shades
// the ground in front of his feet by 0.6 of its height, through the cascade of what moves, and the
// ground elsewhere keeps its light. The shadow is narrow, so the picture is larger than the others.
TEST_F(ShadowPictureTest, TheFarmerDarkensTheGroundDownTheSkyLight) {
    StartWorld(WorldOf(FARMER_WORLD), "ScreenWidth 320\nScreenHeight 240\n");
    const HOBJECT hFarmer = g_Engine.FindObject("farmer", true);
    ASSERT_TRUE(hFarmer);
    const DV vSkyLight = {0.0f, -1.0f, -0.6f};
    g_Environment.SetSkyLightDirection(&vSkyLight);
    g_Config.SkinMeshSpeed = 0.0f; // he holds his pose between the pictures compared
    ShootWithAndWithoutShadows();
    ASSERT_NE(g_SkyShadowMaps.GetTexture(SKY_CASCADE_ANIMATED), nullptr) << ConsoleLog();

    const DV vChest = hFarmer->GetSkinMesh()->FindNode("Bip01_Spine1")->GetWorldPosition();
    const DV vShadow = {vChest.x, 0.0f, vChest.z - 0.6f * vChest.y};
    EXPECT_GT(Darkening(vShadow), 60);
    for (const DV &vLit : {vShadow + DV(1.5f, 0.0f, 0.0f), vShadow + DV(-1.5f, 0.0f, 0.0f),
                           vShadow + DV(0.0f, 0.0f, -2.0f), vShadow + DV(2.0f, 0.0f, 2.0f)}) {
        SCOPED_TRACE(vLit.x + vLit.z);
        EXPECT_LE(std::abs(Darkening(vLit)), 6);
    }
    if (HasFailure()) {
        m_Shadowed.Save("farmer_shadow.png");
    }
}

// The farmer is drawn into the lamp's cube map: the wall behind him is dark where the line from
// the lamp through his chest meets it, and keeps the lamp's light beside that.
TEST_F(ShadowPictureTest, TheLampCastsTheFarmersShadowOnTheWallBehindHim) {
    StartWorld(WorldOf(LAMP_AND_FARMER_WORLD));
    const HOBJECT hLamp = g_Engine.FindObject("lamp", true);
    const HOBJECT hFarmer = g_Engine.FindObject("farmer", true);
    ASSERT_TRUE(hLamp && hFarmer);
    g_Config.SkinMeshSpeed = 0.0f; // he holds his pose between the pictures compared
    ShootWithAndWithoutShadows();
    EXPECT_TRUE(hLamp->m_pParams->m_bHasShadowSlot) << ConsoleLog();

    const DV &vLamp = hLamp->m_vPosition;
    const DV vChest = hFarmer->GetSkinMesh()->FindNode("Bip01_Spine1")->GetWorldPosition();
    const DV vShadow = vLamp + (vChest - vLamp) * ((11.8f - vLamp.z) / (vChest.z - vLamp.z));
    EXPECT_GT(Darkening(vShadow), 30);
    for (const DV &vLit : {vShadow + DV(3.0f, 0.0f, 0.0f), vShadow + DV(-3.0f, 0.0f, 0.0f),
                           vShadow + DV(0.0f, 3.5f, 0.0f)}) {
        SCOPED_TRACE(vLit.x + vLit.y);
        EXPECT_LE(std::abs(Darkening(vLit)), 6);
    }
    if (HasFailure()) {
        m_Shadowed.Save("farmer_lamp_shadow.png");
    }

    // Kept out of the lamp's maps, he leaves the wall lit once the map is drawn again.
    g_Engine.SetObjectFlags2(hFarmer, FLAG2_NO_LIGHT_SHADOW, FLAG2_NO_LIGHT_SHADOW);
    hLamp->m_pParams->m_bShadowValid = false;
    ShootWithAndWithoutShadows();
    EXPECT_LE(std::abs(Darkening(vShadow)), 6);
}

// The water lies behind the camera, so that its waves keep out of the picture.
TEST_F(ShadowPictureTest, AfterADeviceResetTheShadowsAndTheWaterAreDrawnAgainAsBefore) {
    std::string sWorld = WorldOf(SKY_WORLD);
    sWorld += "\nmesh prefabs\\demo\\water_nocenter.x\npesel 1 1309 9\nname water\nypos 0.05\n"
              "zpos -40\nscaling_axis 0.03 1 0.03\n";
    StartWorld(sWorld);
    const DV vSkyLight = {0.5f, -1.0f, 0.0f};
    g_Environment.SetSkyLightDirection(&vSkyLight);
    g_Config.DrawPostprocess = false;
    RunGameFrames(3);
    const strPicture before = ReadPicture();

    g_pD3DInterface->InjectStatus(gfx::Result::DeviceNotReset);
    RunGameFrames(3);
    ASSERT_EQ(g_pD3DInterface->TestCooperativeLevel(), gfx::Result::Ok);
    ASSERT_NE(g_SkyShadowMaps.GetTexture(SKY_CASCADE_STATIC), nullptr);
    EXPECT_NE(g_CubeShadowMgr.GetWaterTarget(WATER_REFLECTION), nullptr);
    const strPicture after = ReadPicture();
    EXPECT_GT(Brightness(before.AtWorld({-1.5f, 0.0f, 4.0f})),
              Brightness(before.AtWorld({2.0f, 0.0f, 4.0f})) + 60)
        << "the box's shadow is in the picture";
    // Below the console's lines, which fade on their own.
    int iDiffering = 0;
    for (size_t i = before.pixels.size() / 3; i < before.pixels.size(); ++i) {
        iDiffering += std::abs(Brightness(before.pixels[i]) - Brightness(after.pixels[i])) > 3;
    }
    EXPECT_EQ(iDiffering, 0);
    if (HasFailure()) {
        after.Save("after_reset.png");
    }
}

} // namespace
