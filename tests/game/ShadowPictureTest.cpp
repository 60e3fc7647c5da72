#include <cstring>

#include <gmock/gmock.h>

#include "platform/d3dx/PngWriter.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/Surface.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/CubeShadowMgr.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/SkyShadowMaps.h"
#include "shell/Config.h"
#include "tests/support/Application.h"
#include "world/Engine.h"
#include "world/ObjectFlags.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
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
constexpr const char *SKY_WORLD = R"(world_general_properties
sky_mesh prefabs\demo\sky.x
global_ambient_light 4210752
sky_light_use 1
sky_light_direction 45 30
sky_light_color 16777215
sky_light_projector 1024 64 400 1
%s
mesh prefabs\demo\box.x
pesel 1 1304 3
name caster
ypos 4
zpos 4
)";

// A lamp 30 units above the ground at (0, 0, 4), and a flat box halfway down. The maps keep
// casters 4.5 units nearer than they are, so the box hangs well clear of the ground.
constexpr const char *LAMP_WORLD = R"(world_general_properties
sky_mesh prefabs\demo\sky.x
global_ambient_light 2105376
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

// Water 12 units wide from z 0 to 12, and a box beyond it that the water mirrors.
constexpr const char *WATER_WORLD = R"(world_general_properties
sky_mesh prefabs\demo\sky.x
sky_light_use 1
sky_light_direction 45 30
sky_light_color 16777215
%s
mesh prefabs\demo\water_nocenter.x
pesel 1 1307 3
name water
ypos 0.05
zpos 6
scaling_axis 0.03 1 0.03

mesh prefabs\demo\box.x
pesel 1 1308 4
name mirrored
ypos 1.5
zpos 8
flags 4194317
)";

std::string WorldOf(const char *szFormat, const std::string &sStageExtra = "") {
    std::string sStage = STAGE + sStageExtra;
    char szText[4096];
    std::snprintf(szText, sizeof(szText), szFormat, sStage.c_str());
    return szText;
}

int Brightness(uint32_t uPixel) {
    return static_cast<int>(((uPixel >> 16) & 0xff) + ((uPixel >> 8) & 0xff) + (uPixel & 0xff));
}

class ShadowPictureTest : public ApplicationTest {
protected:
    void StartWorld(const std::string &sWorld) {
        CopyDemoData();
        WriteFile("worlds\\shadows.w", sWorld);
        WriteFile("scripts\\trasy.txt", "trasa worlds\\shadows.w\n");
        // Without the floating leaves, which drift across the pictures compared.
        Start("OstatniaTrasa 0\nScreenWidth 160\nScreenHeight 120\nDrawDust 0\n");
        RunGameFrames(LOADING_FRAMES);
        ASSERT_TRUE(g_Engine.m_bWorldRendering) << ConsoleLog();
    }

    void RunGameFrames(int iCount) {
        for (int i = 0; i < iCount; ++i) {
            m_Clock.Advance(FRAME_SECONDS);
            RunFrames(1);
        }
    }

    // The back buffer as 0xAARRGGBB rows from the top.
    std::vector<uint32_t> ReadScreen() {
        gfx::Device &device = *g_pD3DInterface;
        const gfx::Ref<gfx::Surface> pBack = device.GetBackBuffer();
        m_iWidth = pBack->GetWidth();
        m_iHeight = pBack->GetHeight();
        const gfx::Ref<gfx::Surface> pCopy =
            device.CreateSystemSurface("Screen", m_iWidth, m_iHeight, pBack->GetFormat());
        EXPECT_EQ(device.GetRenderTargetData(pBack.Get(), pCopy.Get()), gfx::Result::Ok);
        std::vector<uint32_t> pixels(pCopy->GetPixels().size() / 4);
        std::memcpy(pixels.data(), pCopy->GetPixels().data(), pixels.size() * 4);
        return pixels;
    }

    // The water target, as ReadScreen gives the back buffer.
    void CheckLampShadow(const char *szGroundFlags2);

    std::vector<uint32_t> ReadTarget(EWaterTarget target) {
        gfx::Device &device = *g_pD3DInterface;
        gfx::Texture *pTarget = g_CubeShadowMgr.GetWaterTarget(target);
        m_iWidth = m_iHeight = pTarget->GetDesc().iWidth;
        const gfx::Ref<gfx::Surface> pCopy =
            device.CreateSystemSurface("Water", m_iWidth, m_iHeight, gfx::Format::A8R8G8B8);
        EXPECT_EQ(device.GetRenderTargetData(pTarget->GetSurface(0), pCopy.Get()), gfx::Result::Ok);
        std::vector<uint32_t> pixels(pCopy->GetPixels().size() / 4);
        std::memcpy(pixels.data(), pCopy->GetPixels().data(), pixels.size() * 4);
        return pixels;
    }

    // The pixel where the world point lands, which must be on the screen.
    uint32_t AtWorld(const std::vector<uint32_t> &pixels, const DV &vWorld) const {
        const plat::Vec4 vClip =
            plat::Vec4(vWorld, 1.0f) * g_Camera.GetView() * g_Camera.GetProjection();
        const float fX = (vClip.x / vClip.w) * 0.5f + 0.5f;
        const float fY = 0.5f - (vClip.y / vClip.w) * 0.5f;
        EXPECT_TRUE(fX > 0.02f && fX < 0.98f && fY > 0.02f && fY < 0.98f)
            << vWorld.x << " " << vWorld.y << " " << vWorld.z;
        const int iX = std::clamp(static_cast<int>(fX * m_iWidth), 0, m_iWidth - 1);
        const int iY = std::clamp(static_cast<int>(fY * m_iHeight), 0, m_iHeight - 1);
        return pixels[iY * m_iWidth + iX];
    }

    // For a person, when a check fails.
    void SavePicture(const std::vector<uint32_t> &pixels, const char *szName) const {
        const std::string sPng = plat::EncodePng(
            m_iWidth, m_iHeight,
            {reinterpret_cast<const std::byte *>(pixels.data()), pixels.size() * 4});
        const std::string sPath = SourcePath("build") + "/" + szName;
        if (FILE *pFile = std::fopen(sPath.c_str(), "wb")) {
            std::fwrite(sPng.data(), 1, sPng.size(), pFile);
            std::fclose(pFile);
            std::printf("The picture is in %s\n", sPath.c_str());
        }
    }

    // The same frame with the shadows on and off, straight to the screen: the eye's adaptation
    // to the light would change the whole picture between the two.
    void ShootWithAndWithoutShadows() {
        g_Config.DrawPostprocess = false;
        g_Config.DrawShadows = true;
        RunGameFrames(3);
        m_Shadowed = ReadScreen();
        g_Config.DrawShadows = false;
        RunGameFrames(3);
        m_Unshadowed = ReadScreen();
        g_Config.DrawShadows = true;
    }

    // How much darker the point is with the shadows on.
    int Darkening(const DV &vWorld) const {
        return Brightness(AtWorld(m_Unshadowed, vWorld)) - Brightness(AtWorld(m_Shadowed, vWorld));
    }

    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint32_t> m_Shadowed;
    std::vector<uint32_t> m_Unshadowed;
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
        SavePicture(m_Shadowed, "sky_shadow.png");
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
        SavePicture(m_Shadowed, "lamp_shadow.png");
    }
}

TEST_F(ShadowPictureTest, ALampsBoxShadowsTheSkyLitGroundBelowIt) {
    CheckLampShadow("");
}

TEST_F(ShadowPictureTest, ALampsBoxShadowsTheGroundOutOfTheSkyLightBelowIt) {
    CheckLampShadow("flag2 8\n");
}

// The reflection target holds the box's mirror image where the water shows it.
TEST_F(ShadowPictureTest, TheReflectionTargetHoldsTheMirroredBoxWhereTheWaterShowsIt) {
    StartWorld(WorldOf(WATER_WORLD));
    g_VideoOptions.DrawWaterReflections = true;
    RunGameFrames(3);
    ASSERT_TRUE(g_CubeShadowMgr.AreWaterTargetsDrawn()) << ConsoleLog();
    // The box's mirror image (0, -1.4, 8) is seen through the water at z 5.7; beside it the
    // target holds the sky.
    const DV vMirror = {0.0f, 0.05f, 5.7f};
    const DV vAside = {5.0f, 0.05f, 5.7f};
    const std::vector<uint32_t> withBox = ReadTarget(WATER_REFLECTION);
    g_Engine.SetObjectFlags(g_Engine.FindObject("mirrored", true), 0, FLAG_IN_REFLECTION);
    RunGameFrames(3);
    const std::vector<uint32_t> withoutBox = ReadTarget(WATER_REFLECTION);
    EXPECT_GT(std::abs(Brightness(AtWorld(withBox, vMirror)) - Brightness(AtWorld(withoutBox, vMirror))),
              20);
    EXPECT_LE(std::abs(Brightness(AtWorld(withBox, vAside)) - Brightness(AtWorld(withoutBox, vAside))),
              3);
    if (HasFailure()) {
        SavePicture(withBox, "water_reflection.png");
    }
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
    const std::vector<uint32_t> before = ReadScreen();

    g_pD3DInterface->InjectStatus(gfx::Result::DeviceNotReset);
    RunGameFrames(3);
    ASSERT_EQ(g_pD3DInterface->TestCooperativeLevel(), gfx::Result::Ok);
    ASSERT_NE(g_SkyShadowMaps.GetTexture(SKY_CASCADE_STATIC), nullptr);
    EXPECT_NE(g_CubeShadowMgr.GetWaterTarget(WATER_REFLECTION), nullptr);
    const std::vector<uint32_t> after = ReadScreen();
    EXPECT_GT(Brightness(AtWorld(before, {-1.5f, 0.0f, 4.0f})),
              Brightness(AtWorld(before, {2.0f, 0.0f, 4.0f})) + 60)
        << "the box's shadow is in the picture";
    // Below the console's lines, which fade on their own.
    int iDiffering = 0;
    for (size_t i = static_cast<size_t>(m_iWidth * m_iHeight / 3); i < before.size(); ++i) {
        iDiffering += std::abs(Brightness(before[i]) - Brightness(after[i])) > 3;
    }
    EXPECT_EQ(iDiffering, 0);
    if (HasFailure()) {
        SavePicture(after, "after_reset.png");
    }
}

} // namespace
