#include <cstdio>

#include <gmock/gmock.h>

#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "platform/os/File.h"
#include "render/D3DMain.h"
#include "render/PostProcess.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "tests/support/Application.h"
#include "tools/demo_assets/MeshShapes.h"
#include "world/Engine.h"
#include "world/ObjectFlags.h"

namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;

constexpr int LOADING_FRAMES = 260;

// The demo's meshes and textures in a world of each kind of texture: ground and road, a crate, a
// fence (transparent), a pane of glass (translucent), a pond that mirrors the crate, and the sky;
// and the farmer, a skinned mesh, whom the pond mirrors too.
constexpr const char *SMALL_WORLD = R"(world_general_properties
sky_mesh prefabs\demo\sky.x
fog 12109792 5000 1000 1
sky_light_use 1
sky_light_direction 45 30
sky_light_color 16774368

mesh prefabs\demo\ground.x
pesel 1 2001 0
name ground
flags 67108877

mesh prefabs\demo\box.x
pesel 1 2002 1
name level_start
ypos 1
invisible_in_game 1
action_general_opt 1 0
action_camera_position_mesh 1 camera_eye

mesh prefabs\special\marker.x
pesel 1 2003 2
name camera_eye
xpos -9
ypos 3
zpos -12
invisible_in_game 1

mesh prefabs\demo\box.x
pesel 1 2004 3
name crate
xpos 2
ypos 1
zpos 6
flags 12582925

mesh prefabs\demo\fence.x
pesel 1 2005 4
name fence
xpos 3
zpos 9

mesh prefabs\demo\glass.x
pesel 1 2006 5
name window_glass
xpos -3
zpos 4

mesh prefabs\demo\water_nocenter.x
pesel 1 2007 6
name water
xpos 7
ypos 0.05
zpos 3
scaling_axis 0.02 1 0.02

skinmesh models\farmer\farmer.x
pesel 1 2009 8
name farmer
xpos -4
zpos -3
flags 12582925
)";

class SceneRendererTest : public ApplicationTest {
protected:
    // Over the demo's data, which the test has copied.
    void StartWorld(const char *szWorld) {
        WriteFile("worlds\\small.w", szWorld);
        WriteFile("scripts\\trasy.txt", "trasa worlds\\small.w\n");
        Start("OstatniaTrasa 0\nScreenWidth 160\nScreenHeight 120\n");
        RunGameFrames(LOADING_FRAMES);
    }

    // The scene's techniques of one frame, each after its effect and with the target it drew into,
    // without repeats and without the post-processing passes and the fixed-function drawing of
    // the console.
    std::vector<std::string> RecordFrame() {
        gfx::Recorder recorder(*g_pD3DInterface);
        m_Clock.Advance(GAME_FRAME_SECONDS);
        RunFrames(1);
        EXPECT_THAT(recorder.GetFaults(), testing::IsEmpty());
        std::vector<std::string> sequence;
        for (const gfx::Event &event : recorder.GetEvents()) {
            if (event.type != gfx::EventType::Draw || event.pass.sTechnique.empty() ||
                event.pass.sEffect.find("dof") != std::string::npos) {
                continue;
            }
            std::string sEffect = event.pass.sEffect;
            sEffect = sEffect.substr(sEffect.find_last_of("\\/") + 1);
            sEffect = sEffect.substr(0, sEffect.find('.'));
            const std::string sStep =
                sEffect + ":" + event.pass.sTechnique + " > " + event.targets[0];
            if (sequence.empty() || sequence.back() != sStep) {
                sequence.push_back(sStep);
            }
        }
        return sequence;
    }
};

TEST_F(SceneRendererTest, EachSetOfSwitchesDrawsItsPassesInTheFixedOrder) {
    CopyDemoData();
    StartWorld(SMALL_WORLD);
    ASSERT_TRUE(g_Engine.m_bWorldRendering) << ConsoleLog();
    ASSERT_TRUE(g_PostProcess.IsCreated());

    // The passes of the full list for this world, into the scene's target, after what is drawn
    // before the scene: the static cascade's casters when it moved, then the water's reflection
    // (sky and the mirrored crate) and refraction (sky, the crate, its depth); then the static
    // meshes' and the farmer's lit pass, the water, the sky and the glass, then the captures.
    const auto Full = [](const char *szSkyLit, const char *szSkinned, bool bWaterTargets,
                         const char *szTarget, std::vector<std::string> captures,
                         bool bSkyCasters = false) {
        const std::string sTo = std::string(" > ") + szTarget;
        std::vector<std::string> steps;
        if (bSkyCasters) {
            // The fence casts through its texture; the glass casts nothing.
            steps.insert(steps.end(), {"SkyDepth:RenderShadow > SkyShadow",
                                       "SkyDepth:RenderShadowT > SkyShadow"});
        }
        if (std::string_view(szSkyLit) == "skylight:RenderScene100") {
            // The farmer moves, so the cascade of what moves is drawn again every frame.
            steps.push_back("SkyDepth:RenderSkinMeshShadow > SkyShadow");
        }
        if (bWaterTargets) {
            // The farmer is in both of the water's pictures by his flags.
            steps.insert(steps.end(),
                         {"skylight:RenderSky > Water", "SimplestMesh:RenderScene > Water",
                          "SimplestSkinmesh:RenderScene > Water", "skylight:RenderSky > Water",
                          "SimplestMesh:RenderScene > Water",
                          "SimplestSkinmesh:RenderScene > Water",
                          "SimplestMesh:RenderSceneRefractionDepth > Water"});
        }
        steps.insert(steps.end(),
                     {"ambient:RenderSceneBase" + sTo, "ambient:RenderSceneBaseT" + sTo});
        if (std::string_view(szSkyLit) == "skylight:RenderScene100") {
            steps.push_back("skylight:RenderSceneT1" + sTo); // the fence, alpha-tested
        }
        const bool bPS20 = std::string_view(szSkyLit) != "skylight:RenderScene100";
        const char *szWater = bPS20           ? "ambient:RenderSceneAmbientWater20"
                              : bWaterTargets ? "ambient:RenderSceneAmbientWaterReflection"
                                              : "ambient:RenderSceneAmbientWater";
        for (const char *szStep :
             {szSkyLit, szSkinned, szWater, "skylight:RenderSky", "skylight:RenderSceneT1"}) {
            steps.push_back(szStep + sTo); // the glass is drawn last, blended
        }
        steps.insert(steps.end(), captures.begin(), captures.end());
        return steps;
    };
    const char *HDR = "PostProcess.HDR";
    const char *SKY_LIT = "skylight:RenderScene100";
    const char *SKINNED = "SkyLightSkinmesh:RenderScene";
    const std::vector<std::string> DEPTH = {"ambient:SceneDepth > PostProcess.Depth",
                                            "skinnedmesh:RenderDepth > PostProcess.Depth"};
    const std::vector<std::string> BW = {"ambient:RenderSceneBW > PostProcess.BW",
                                         "ambient:RenderSkinmeshesBW > PostProcess.BW"};
    std::vector<std::string> depthAndBW = DEPTH;
    depthAndBW.insert(depthAndBW.end(), BW.begin(), BW.end());
    struct strRow {
        const char *szName;
        bool bSimpleRender, bForcePS20, bDrawPostprocess, bBW, bDepthOfField, bReflections;
        std::vector<std::string> expected;
        bool bSunMoves = false;
    };
    const strRow ROWS[] = {
        {"everything on", false, false, true, false, false, true,
         Full(SKY_LIT, SKINNED, true, HDR, {})},
        {"the sun moves", false, false, true, false, false, true,
         Full(SKY_LIT, SKINNED, true, HDR, {}, true), true},
        {"no water reflections", false, false, true, false, false, false,
         Full(SKY_LIT, SKINNED, false, HDR, {})},
        {"simple", true, false, true, false, false, true,
         Full("SimpleMesh:RenderSceneFastest", "SimpleSkinmesh:RenderScene", false, "BackBuffer",
              {})},
        {"pixel shader 2.0", false, true, true, false, false, true,
         Full("skylight:RenderScene20_0", "SkyLightSkinmesh:RenderScene20_0", false, HDR, {})},
        {"no post-processing", false, false, false, false, false, true,
         Full(SKY_LIT, SKINNED, true, "BackBuffer", {})},
        {"black and white", false, false, true, true, false, true,
         Full(SKY_LIT, SKINNED, true, HDR, BW)},
        {"depth of field", false, false, true, false, true, true,
         Full(SKY_LIT, SKINNED, true, HDR, DEPTH)},
        {"depth of field and black and white", false, false, true, true, true, true,
         Full(SKY_LIT, SKINNED, true, HDR, depthAndBW)},
    };
    for (const strRow &row : ROWS) {
        SCOPED_TRACE(row.szName);
        g_Config.SimpleRender = row.bSimpleRender;
        g_VideoOptions.ForcePS20 = row.bForcePS20;
        g_Config.DrawPostprocess = row.bDrawPostprocess;
        g_PostProcess.m_bBW = row.bBW;
        g_VideoOptions.DrawDepthOfField = row.bDepthOfField;
        g_VideoOptions.DrawWaterReflections = row.bReflections;
        g_Config.RecalculateSkyLightEveryFrame = row.bSunMoves;
        EXPECT_THAT(RecordFrame(), ElementsAreArray(row.expected));
        g_Config.RecalculateSkyLightEveryFrame = false;
    }

    // Without the sky light the farmer is lit by the point-lit pass, in both of its forms, and
    // not lost between the two.
    g_Config.SimpleRender = false;
    g_Config.DrawPostprocess = true;
    g_PostProcess.m_bBW = false;
    g_VideoOptions.DrawDepthOfField = false;
    g_Config.UseSkyLight = false;
    for (const bool bPS20 : {false, true}) {
        SCOPED_TRACE(bPS20 ? "no sky light, pixel shader 2.0" : "no sky light");
        g_VideoOptions.ForcePS20 = bPS20;
        const std::vector<std::string> sequence = RecordFrame();
        EXPECT_THAT(sequence,
                    testing::Contains(bPS20 ? "LightSkinmesh:RenderAmbient20 > PostProcess.HDR"
                                            : "LightSkinmesh:RenderAmbient0 > PostProcess.HDR"));
        EXPECT_THAT(sequence, testing::Not(testing::Contains(HasSubstr("SkyLightSkinmesh"))));
    }
    // The farmer's texture has no normal map: the point-lit pass says so, and binds the image.
    EXPECT_THAT(ConsoleLog(), HasSubstr("farmer.tga - brak normala!"));
    g_Config.UseSkyLight = true;
    g_VideoOptions.ForcePS20 = false;
}

TEST_F(SceneRendererTest, AWorldWithoutSkyAMeshWithoutMaterialsAndAMissingEffectDrawTheRest) {
    CopyDemoData();
    strMeshShape bare = MakeQuad(2.0f, 2.0f, "box.tga");
    bare.materials.clear();
    bare.mesh.uAttributeCount = 0;
    WriteFile("prefabs\\bare.x", WriteShapeX(bare));
    ASSERT_TRUE(plat::RemoveFile("fx\\light.fxc"));
    ASSERT_TRUE(plat::RemoveFile("fx\\SkyLightSkinmesh.fxc"));
    ASSERT_TRUE(plat::RemoveFile("fx\\SimplestSkinmesh.fxc"));
    std::string sWorld = SMALL_WORLD;
    sWorld.erase(sWorld.find("sky_mesh"),
                 sWorld.find('\n', sWorld.find("sky_mesh")) + 1 - sWorld.find("sky_mesh"));
    // The crate out of the sky light draws with the point-lit effect, which is gone.
    sWorld += "\nmesh prefabs\\bare.x\npesel 1 2008 7\nname bare\nxpos 1\nzpos 3\n";
    sWorld.insert(sWorld.find("name crate\n") + 11, "flag2 8\n");
    StartWorld(sWorld.c_str());
    ASSERT_TRUE(g_Engine.m_bWorldRendering) << ConsoleLog();
    const std::vector<std::string> sequence = RecordFrame();
    EXPECT_THAT(sequence, testing::Contains("skylight:RenderScene100 > PostProcess.HDR"));
    EXPECT_THAT(sequence, testing::Not(testing::Contains(HasSubstr("RenderSky"))));
    EXPECT_THAT(sequence, testing::Not(testing::Contains(HasSubstr("RenderAmbient"))));
    EXPECT_THAT(sequence, testing::Not(testing::Contains(HasSubstr("SkyLightSkinmesh"))));
    // The water still shows the crate without the farmer.
    EXPECT_THAT(sequence, testing::Contains("SimplestMesh:RenderScene > Water"));
    EXPECT_THAT(sequence, testing::Not(testing::Contains(HasSubstr("SimplestSkinmesh"))));
    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, HasSubstr("Nie ma mesha nieba"));
    EXPECT_THAT(sLog, HasSubstr("bare.x has no materials"));
    EXPECT_THAT(sLog, HasSubstr("No light HEFFECT"));
    EXPECT_THAT(sLog, HasSubstr("No SkyLightSkinmesh HEFFECT"));
    EXPECT_THAT(sLog, HasSubstr("No SimpleSkinmesh HEFFECT"));
}

TEST_F(SceneRendererTest, ALevelWithoutWaterSpecularLightsOnlyItsWaterWithoutTheSky) {
    CopyDemoData();
    WriteFile("scripts\\ai\\small.txt", "level worlds\\small.w\nno_water_specular\n");
    StartWorld(SMALL_WORLD);
    gfx::Recorder recorder(*g_pD3DInterface);
    recorder.KeepParameters(true);
    m_Clock.Advance(GAME_FRAME_SECONDS);
    RunFrames(1);
    const auto SkyLight = [&](const char *szTechnique) {
        const std::vector<gfx::Event> draws = recorder.GetDraws(szTechnique);
        return draws.empty() ? std::vector<float>{} : draws[0].parameters.at("g_SkyLightDiffuse");
    };
    EXPECT_THAT(SkyLight("RenderSceneAmbientWaterReflection"),
                ElementsAreArray({0.0f, 0.0f, 0.0f, 1.0f}));
    const std::vector<float> ground = SkyLight("RenderScene100");
    ASSERT_GE(ground.size(), 3u);
    EXPECT_GT(ground[0] + ground[1] + ground[2], 2.0f); // the sky light's near-white 16774368
}

TEST_F(SceneRendererTest, APaintedSubsetDrawsItsPaintSlotsAndAnUnpaintedOneDoesNot) {
    CopyDemoData();
    std::string sWorld = SMALL_WORLD;
    // The crate's first subset painted with the road in slot 1, tinted half towards red.
    sWorld.insert(sWorld.find("name crate\n") + 11,
                  "texture_paint_slot_used 1 1\n"
                  "texture_paint_texture_name 1 road.tga\n"
                  "texture_paint_texture_sharpness 1 2\n"
                  "texture_paint_texture_add_color_saturation 1 0.5\n"
                  "texture_paint_texture_additional_color 1 1 0 0\n"
                  "texture_paint_subset_used 0 1\n");
    StartWorld(sWorld.c_str());
    gfx::Recorder recorder(*g_pD3DInterface);
    recorder.KeepParameters(true);
    m_Clock.Advance(GAME_FRAME_SECONDS);
    RunFrames(1);
    int iPainted = 0, iPlain = 0;
    for (const gfx::Event &draw : recorder.GetDraws("RenderScene100")) {
        if (draw.parameters.at("g_bTextureColor")[0] == 0.0f) {
            ++iPlain;
            continue;
        }
        ++iPainted;
        EXPECT_THAT(draw.parameters.at("g_bTextureSlot"), ElementsAreArray({0.0f, 1.0f, 0.0f}));
        EXPECT_THAT(draw.parameters.at("g_fTextureColorSharpness"),
                    ElementsAreArray({1.0f, 6.0f, 1.0f}));
        EXPECT_THAT(draw.parameters.at("g_fTextureColorBrightness"),
                    ElementsAreArray({0.0f, 1.0f, 0.0f}));
        EXPECT_THAT(draw.parameters.at("g_fAdditionalColorSaturation"),
                    ElementsAreArray({0.0f, 0.5f, 0.0f}));
        EXPECT_THAT(draw.parameters.at("g_vAdditionalColor1"),
                    ElementsAreArray({1.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_THAT(draw.textures[11], HasSubstr("road"));
    }
    EXPECT_EQ(iPainted, 1); // the crate's one painted subset
    EXPECT_GT(iPlain, 0);

    g_Config.DrawMultitextures = false;
    recorder.Forget();
    m_Clock.Advance(GAME_FRAME_SECONDS);
    RunFrames(1);
    for (const gfx::Event &draw : recorder.GetDraws("RenderScene100")) {
        EXPECT_EQ(draw.parameters.at("g_bTextureColor")[0], 0.0f);
    }
    g_Config.DrawMultitextures = true;
}

// The demo's lamps cast shadows: their cube maps are drawn before the frame's own scene.
TEST_F(SceneRendererTest, TheShadowCubeMapsOfTheDemoLampsAreDrawnWithoutAFault) {
    CopyDemoData();
    Start("OstatniaTrasa 0\nScreenWidth 160\nScreenHeight 120\n");
    gfx::Recorder recorder(*g_pD3DInterface);
    for (int i = 0; i < LOADING_FRAMES; ++i) {
        m_Clock.Advance(GAME_FRAME_SECONDS);
        RunFrames(1);
    }
    EXPECT_THAT(recorder.GetFaults(), testing::IsEmpty());
    EXPECT_THAT(recorder.GetDraws("GenShadowMap"), testing::Not(testing::IsEmpty()));
}

// The moving farmer's cascade is drawn every frame, so its casters say when the effect is gone.
TEST_F(SceneRendererTest, TheCharactersSkyCastersSayWhenTheirDepthEffectIsMissing) {
    CopyDemoData();
    ASSERT_TRUE(plat::RemoveFile("fx\\SkyDepth.fxc"));
    StartWorld(SMALL_WORLD);
    ASSERT_TRUE(g_Engine.m_bWorldRendering) << ConsoleLog();

    EXPECT_THAT(RecordFrame(), testing::Not(testing::Contains(HasSubstr("SkyDepth"))));
    EXPECT_THAT(ConsoleLog(), HasSubstr("No skinnedmesh depth effect!"));
}

} // namespace

namespace {

// The skinned sky-lit pass, called as the menu's scene calls it and as the scene does.
TEST_F(SceneRendererTest, TheMenuCallDrawsOnlyTheMenusCharactersInTheMenusLight) {
    CopyDemoData();
    StartWorld(SMALL_WORLD);
    ASSERT_TRUE(g_Engine.m_bWorldRendering) << ConsoleLog();
    const HOBJECT hFarmer = g_Engine.FindObject("farmer", true);
    ASSERT_TRUE(hFarmer);
    gfx::Device &device = *g_pD3DInterface;
    const auto Draws = [&](bool bMenu) {
        gfx::Recorder recorder(device);
        recorder.KeepParameters(true);
        device.BeginScene();
        g_Renderer.RenderSkinMeshSkyLight(false, bMenu);
        device.EndScene();
        return recorder.GetDraws("RenderScene");
    };
    const std::vector<gfx::Event> scene = Draws(false);
    ASSERT_FALSE(scene.empty());
    EXPECT_TRUE(Draws(true).empty()) << "the farmer is not in the menu's scene";

    g_Engine.SetObjectFlags(hFarmer, FLAG_MENU_SCENE, FLAG_MENU_SCENE);
    const std::vector<gfx::Event> menu = Draws(true);
    EXPECT_TRUE(Draws(false).empty()) << "nor is he in the world's any more";
    ASSERT_FALSE(menu.empty());
    EXPECT_THAT(menu[0].parameters.at("g_AmbientLightDiffuse"),
                testing::Pointwise(testing::FloatNear(1e-5f),
                                   std::vector<float>{0.470588f, 0.431373f, 0.431373f, 0.0f}));
    // The sky's colour twice as bright, towards the sky.
    const std::vector<float> &vMenuSky = menu[0].parameters.at("g_SkyLightDiffuse");
    const std::vector<float> &vSceneSky = scene[0].parameters.at("g_SkyLightDiffuse");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(vMenuSky[i], 2.0f * vSceneSky[i]);
    }
    EXPECT_GT(scene[0].parameters.at("g_SkyLightDir")[1], 0.0f);
    // Light on the outline, but for the kind of figure that goes without.
    EXPECT_FLOAT_EQ(scene[0].parameters.at("g_fFresnelCoef")[0], 0.8f);
    const uint32_t dwKind = hFarmer->m_dwKind;
    hFarmer->m_dwKind = 256;
    g_Engine.SetObjectFlags(hFarmer, 0, FLAG_MENU_SCENE);
    EXPECT_FLOAT_EQ(Draws(false).at(0).parameters.at("g_fFresnelCoef")[0], 0.0f);
    hFarmer->m_dwKind = dwKind;
    g_Engine.SetObjectFlags(hFarmer, FLAG_MENU_SCENE, FLAG_MENU_SCENE);

    // With the models off no skinned pass draws.
    g_Engine.SetObjectFlags(hFarmer, 0, FLAG_MENU_SCENE);
    g_Config.DrawModels = false;
    EXPECT_THAT(RecordFrame(), testing::Not(testing::Contains(HasSubstr("Skinmesh"))));
    g_Config.DrawModels = true;
}

} // namespace
