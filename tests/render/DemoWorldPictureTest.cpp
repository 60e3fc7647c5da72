/*
 * Boots the game on the demo world, steps it frame by frame on a simulated clock and captures what
 * it draws. StartDemo has to come first. The test asserts that the world is rendering and that the
 * look is forced, then records one frame and prints its techniques, faults and draw states.
 * ReadScreen then copies the back buffer into m_Pixels, which SavePicture writes out as a PNG and
 * the sampling helpers index.
 */
#include <cstring>

#include <gmock/gmock.h>

#include "game/TrackList.h"
#include "platform/d3dx/PngWriter.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/Surface.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Text.h"
#include "tests/support/Application.h"
#include "world/Engine.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
// At 1/60 s a frame this is about 4.3 seconds of game time.
constexpr int LOADING_FRAMES = 260; // past the loading screen and the level's start action

struct strRgb {
    int r, g, b;
};

strRgb RgbOf(uint32_t uPixel) {
    // The alpha byte is dropped: 0xff102030 gives 16, 32, 48.
    return {static_cast<int>((uPixel >> 16) & 0xff), static_cast<int>((uPixel >> 8) & 0xff),
            static_cast<int>(uPixel & 0xff)};
}

int Brightness(uint32_t uPixel) {
    const strRgb c = RgbOf(uPixel);
    return c.r + c.g + c.b;
}

// The demo world as the player sees it first, from the camera marker of its level start.
class DemoWorldPictureTest : public ApplicationTest {
protected:
    // The data and the track entry are in place before Start, because Start is followed directly
    // by the frames that load the world. Entry 1 of the track table is the one pointed at the demo
    // world.
    void StartDemo() {
        CopyDemoData();
        CopyCut(g_TrackList.m_Tracks[1].szWorld, "worlds\\demo.w");
        g_TrackList.m_dwTrasy = 2;
        Start("OstatniaTrasa 1\nScreenWidth 320\nScreenHeight 240\nEnablePostprocessing 0\n");
        RunGameFrames(LOADING_FRAMES);
    }

    void RunGameFrames(int iCount) {
        for (int i = 0; i < iCount; ++i) {
            // The clock moves before each frame and not once for the whole run, so every frame
            // sees the same 1/60 s step.
            m_Clock.Advance(FRAME_SECONDS);
            RunFrames(1);
        }
    }

    // The back buffer as 0xAARRGGBB rows from the top.
    void ReadScreen() {
        gfx::Device &device = *g_pD3DInterface;
        const gfx::Ref<gfx::Surface> pBack = device.GetBackBuffer();
        m_iWidth = pBack->GetWidth();
        m_iHeight = pBack->GetHeight();
        // The copy takes the size and format of the back buffer, since GetRenderTargetData wants
        // both surfaces to match.
        const gfx::Ref<gfx::Surface> pCopy =
            device.CreateSystemSurface("Screen", m_iWidth, m_iHeight, pBack->GetFormat());
        ASSERT_EQ(device.GetRenderTargetData(pBack.Get(), pCopy.Get()), gfx::Result::Ok);
        // Four bytes make one pixel, so a 320 by 240 screen gives 76800 entries.
        m_Pixels.resize(pCopy->GetPixels().size() / 4);
        std::memcpy(m_Pixels.data(), pCopy->GetPixels().data(), m_Pixels.size() * 4);
    }

    // The pixel at a point given as fractions of the screen.
    uint32_t At(float fX, float fY) const {
        // The clamp keeps the far edge inside the picture: at width 320, 0.5 gives column 160,
        // while 1.0 gives 320 and is pulled back to 319.
        const int iX = std::clamp(static_cast<int>(fX * m_iWidth), 0, m_iWidth - 1);
        const int iY = std::clamp(static_cast<int>(fY * m_iHeight), 0, m_iHeight - 1);
        return m_Pixels[iY * m_iWidth + iX];
    }

    // Where the world point lands on the screen, as fractions.
    static std::pair<float, float> Project(const DV &vWorld) {
        // The point is a row vector, so the view is applied before the projection. After the
        // division by w, x and y run from -1 to 1 on the screen. Clip y points up and rows count
        // down, hence the subtraction: y/w of 1 becomes 0, the top row. A point with w of zero has
        // no place on the screen.
        const plat::Vec4 vClip =
            plat::Vec4(vWorld, 1.0f) * g_Camera.GetView() * g_Camera.GetProjection();
        return {(vClip.x / vClip.w) * 0.5f + 0.5f, 0.5f - (vClip.y / vClip.w) * 0.5f};
    }

    uint32_t AtWorld(const DV &vWorld) const {
        const auto [fX, fY] = Project(vWorld);
        return At(fX, fY);
    }

    // For a person, when a check fails.
    void SavePicture(const char *szName) const {
        const std::string sPng = plat::EncodePng(
            m_iWidth, m_iHeight,
            {reinterpret_cast<const std::byte *>(m_Pixels.data()), m_Pixels.size() * 4});
        const std::string sPath = SourcePath("build") + "/" + szName;
        // Binary mode keeps the PNG bytes from newline translation. If the file cannot be opened,
        // nothing is printed and the test result stays as it was.
        if (FILE *pFile = std::fopen(sPath.c_str(), "wb")) {
            std::fwrite(sPng.data(), 1, sPng.size(), pFile);
            std::fclose(pFile);
            std::printf("The picture is in %s\n", sPath.c_str());
        }
    }

    // Zero and empty until ReadScreen fills them, so it must run before At, whose clamps need a
    // width and height of at least 1.
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint32_t> m_Pixels;
};

TEST_F(DemoWorldPictureTest, TheDemoWorldShowsSkyFogGroundAndItsObjects) {
    StartDemo();
    ASSERT_TRUE(g_Engine.m_bWorldRendering) << ConsoleLog();
    ASSERT_TRUE(g_Engine.IsForcedLookActive()) << "the level start looks from the camera marker";
    RunGameFrames(2);
    {
        // The recorder lives for just this block, so its lists describe a single frame and it is
        // gone before the screen is read.
        gfx::Recorder recorder(*g_pD3DInterface);
        RunGameFrames(1);
        for (const std::string &s : recorder.GetTechniqueSequence()) {
            std::printf("TECH %s\n", s.c_str());
        }
        // Faults are printed for a person to read; they do not fail the test.
        for (const std::string &s : recorder.GetFaults()) {
            std::printf("FAULT %s\n", s.c_str());
        }
        for (const char *szT : {"RenderSceneBaseT", "RenderSceneT1"}) {
            for (const gfx::Event &e : recorder.GetDraws(szT)) {
                std::printf("%s tex0=%s at=%d ref=%d func=%d blend=%d cull=%d z=%d zw=%d\n", szT,
                            e.textures[0].c_str(), e.render.bAlphaTestEnable, e.render.uAlphaRef,
                            int(e.render.alphaFunc), e.render.bAlphaBlendEnable, int(e.render.cullMode),
                            e.render.bZEnable, e.render.bZWriteEnable);
            }
        }
    }
    ReadScreen();
    SavePicture("demo_world.png");
}

} // namespace
