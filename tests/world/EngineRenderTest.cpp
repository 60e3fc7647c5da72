/*
 * Checks which parts of a frame the engine draws and in what order, and how it numbers and writes
 * screenshots. CallTrace records the calls made during one Render, while the screenshot tests
 * clear known colours into the test device and read the resulting file back.
 */
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "shell/Config.h"
#include "tests/support/CallTrace.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/Graphics.h"
#include "tests/support/Managers.h"
#include "world/Engine.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;

constexpr size_t BMP_HEADER_BYTES = 54;

class EngineRenderTest : public GraphicsTest {
protected:
    void TearDown() override {
        g_Engine.Shutdown();
        ResetManagers();
        GraphicsTest::TearDown();
    }

    GameStandIn m_Game;
};

TEST_F(EngineRenderTest, TheSceneIsDrawnInsideTheCaptureAndNeverUnderTheLoadingScreen) {
    const auto Render = [] {
        CallTrace trace;
        g_Engine.Render();
        return trace.m_Calls;
    };
    EXPECT_THAT(Render(), testing::IsEmpty());

    g_Engine.Init(plat::WindowHandle::None);
    g_Config.EnablePostprocessing = true;
    g_Config.WireFrame = true;
    // Depth testing is switched off beforehand so that the check below proves Render turns it on
    // again.
    m_pDevice->EditRenderStates().bZEnable = false;
    EXPECT_THAT(Render(), ElementsAre("EPostProcess::BeginSceneCapture", "ERenderer::Render",
                                      "EFXMgr::Render", "ESpriteMgr::Render",
                                      "EPostProcess::EndSceneCapture", "EPostProcess::Render"));
    EXPECT_TRUE(m_pDevice->GetState().render.bZEnable);
    EXPECT_EQ(m_pDevice->GetState().render.fillMode, gfx::Fill::Wireframe);

    // Postprocessing stays enabled in the config, so simple rendering alone must drop the capture.
    g_Config.SimpleRender = true;
    EXPECT_THAT(Render(), ElementsAre("ERenderer::Render", "EFXMgr::Render", "ESpriteMgr::Render"));

    m_Game.m_bLoadingShown = true;
    EXPECT_THAT(Render(), testing::IsEmpty());
}

TEST_F(EngineRenderTest, AScreenshotTakesTheFirstFreeNumberOrElseTheLast) {
    m_pDevice->Clear(gfx::CLEAR_TARGET, 0xff102030);
    // Clear respects the viewport, so narrowing it to one row turns only the top row red.
    m_pDevice->SetViewport({0, 0, WIDTH, 1});
    m_pDevice->Clear(gfx::CLEAR_TARGET, RED);
    WriteFile("px_screen0000.bmp", "old");
    WriteFile("px_screen0002.bmp", "old");

    g_Engine.TakeScreenshot();
    const std::string sPicture = ReadFile("px_screen0001.bmp");
    ASSERT_EQ(sPicture.size(), BMP_HEADER_BYTES + WIDTH * HEIGHT * 3);
    // The file starts with the bottom row and stores blue, green, red, so 0xff102030 reads 30 20
    // 10.
    EXPECT_EQ(sPicture.substr(BMP_HEADER_BYTES, 3), "\x30\x20\x10");
    EXPECT_THAT(sPicture, testing::EndsWith("\0\0\xff"s)); // the top row comes last

    // Together with 0000 to 0002 this occupies all 1000 numbers, so the next screenshot overwrites
    // 0999 and the file count stays the same.
    for (int i = 3; i <= 999; i++) {
        WriteFile(plat::Format("px_screen%04d.bmp", i).c_str(), "old");
    }
    g_Engine.TakeScreenshot();
    EXPECT_EQ(ReadFile("px_screen0999.bmp"), sPicture);
    EXPECT_EQ(plat::FindFiles("px_screen*").size(), 1000u);
}

TEST_F(EngineRenderTest, ALostOrMissingDeviceGivesNoScreenshot) {
    m_pDevice->InjectStatus(gfx::Result::DeviceLost);
    g_Engine.TakeScreenshot();
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("No screenshot"));
    CloseDevice();
    g_Engine.TakeScreenshot();
    // Looked up once at the end, so neither attempt may have left a file.
    EXPECT_THAT(plat::FindFiles("px_screen*"), testing::IsEmpty());
}

} // namespace
