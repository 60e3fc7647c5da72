#include <algorithm>

#include "platform/gfx/Device.h"
#include "platform/os/Clock.h"
#include "render/D3DMain.h"
#include "render/Renderer.h"
#include "render/TTFontMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/Graphics.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The demo's pictures on the fixture's 64 x 48 screen, narrower than the 1.5625 : 1 picture.
class ConsoleScreenTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        CopyDemoData();
        g_Config.screenwidth = WIDTH;
        g_Config.screenheight = HEIGHT;
        g_Config.ApplyInterfaceScale();
        WriteFile("worlds\\two.w", "mesh a.x\nlight l\n  mesh indented\nmesh b.x\n");
        g_Renderer.ScanTextures();
    }

    void TearDown() override {
        g_Console.EndLoadingScreen();
        g_Console.ReleaseLoadingPicture();
        g_TTFontMgr.ReleaseFonts();
        g_Renderer.Shutdown();
        GraphicsTest::TearDown();
    }

    int CountPresents() const {
        return static_cast<int>(std::ranges::count(m_pRecorder->GetEvents(),
                                                   gfx::EventType::Present, &gfx::Event::type));
    }

    float BarRight() const { return g_Console.m_ProgressBar.GetVertices()[2].fX; }

    GameStandIn m_Game;
    plat::FakeClock m_Clock; // redraws are spaced in time, which moves only when told to
};

TEST_F(ConsoleScreenTest, TheBarGrowsWithTheProgressAndThePictureIsCroppedOnTheLeft) {
    g_Console.BeginLoadingScreen("worlds\\two.w");
    ASSERT_TRUE(g_Console.m_bLoadingActive);
    EXPECT_EQ(g_Console.m_uTotal, 323u); // two meshes; the indented line is no mesh line
    EXPECT_EQ(CountPresents(), 1);
    const int iPictureWidth = HEIGHT * 1600 / 1024;
    EXPECT_EQ(g_Console.m_LoadingPicture.GetSourceRect().iLeft, (iPictureWidth - WIDTH) / 2);
    EXPECT_EQ(g_Console.m_LoadingPicture.m_iDestX, 0);
    const float fLeft = 80.0f * g_Config.sx;
    EXPECT_FLOAT_EQ(BarRight(), fLeft);

    for (int iUnits : {100, 223, 50}) {
        g_Console.m_dLastRedraw = 0.0; // as if half a second had passed
        g_Console.AddLoadingProgress(iUnits);
        const float fShare = std::min(1.0f, float(g_Console.m_iProgress) / 323.0f);
        EXPECT_NEAR(BarRight(), fLeft + 300.0f * g_Config.sx * fShare, 1e-3f) << iUnits;
    }
    EXPECT_EQ(CountPresents(), 4);
    // The background shows at the top left, where the cropped picture starts.
    EXPECT_NE(ReadPixel(0, 0) & 0xffffff, 0u);
}

// The farm's level names a picture of its own; one that cannot be read is reported by its name.
TEST_F(ConsoleScreenTest, ALevelsOwnPictureIsShownInPlaceOfTheDefault) {
    const struct {
        const char *szPicture;
        int iWidth; // of the file, 0 when there is none
    } cases[] = {{nullptr, 400}, {"misc\\loading\\farma.bmp", 400}, {"misc\\loading\\none.bmp", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szPicture ? c.szPicture : "the default");
        g_Console.BeginLoadingScreen("worlds\\two.w", c.szPicture);
        EXPECT_EQ(g_Console.m_LoadingPicture.IsLoaded(), c.iWidth > 0);
        if (c.iWidth > 0) {
            EXPECT_EQ(g_Console.m_LoadingPicture.GetInfo().iWidth, c.iWidth);
        }
        g_Console.EndLoadingScreen();
    }
    EXPECT_THAT(ConsoleLog(),
                HasSubstr("Loading picture misc\\loading\\none.bmp cannot be loaded"));
    // The two pictures differ: the farm's is green below its horizon.
    g_Console.BeginLoadingScreen("worlds\\two.w", "misc\\loading\\farma.bmp");
    const uint32_t uFarmField = ReadPixel(WIDTH / 2, HEIGHT * 3 / 4);
    g_Console.EndLoadingScreen();
    g_Console.BeginLoadingScreen("worlds\\two.w");
    EXPECT_NE(ReadPixel(WIDTH / 2, HEIGHT * 3 / 4), uFarmField);
}

TEST_F(ConsoleScreenTest, TwoProgressCallsCloseTogetherRedrawOnce) {
    g_Console.BeginLoadingScreen("worlds\\two.w");
    g_Console.AddLoadingProgress(1);
    m_Clock.Advance(0.001);
    g_Console.AddLoadingProgress(1);
    EXPECT_EQ(CountPresents(), 1);
    EXPECT_EQ(g_Console.m_iProgress, 2);
}

TEST_F(ConsoleScreenTest, AWorldThatCannotBeOpenedShowsNoLoadingScreen) {
    g_Console.BeginLoadingScreen("worlds\\missing.w");
    EXPECT_FALSE(g_Console.m_bLoadingActive);
    g_Console.AddLoadingProgress(5);
    EXPECT_EQ(CountPresents(), 0);
}

TEST_F(ConsoleScreenTest, TheNewestLinesAreDrawnTwiceOnceTheLevelRuns) {
    ASSERT_TRUE(g_TTFontMgr.CreateFonts());
    std::vector<std::string> drawn;
    g_TTFontMgr.m_pDrawnTexts = &drawn;
    g_Console.Print("older");
    g_Console.Print("newer");

    g_Config.numconsolelines = 2;
    g_Console.Render(); // level frame 0: the caption only
    EXPECT_TRUE(drawn.empty());

    m_Game.m_dwFrame = 1;
    m_pDevice->BeginScene();
    g_Console.Render();
    g_Config.numconsolelines = 0;
    g_Console.Render();
    g_Config.numconsolelines = -3; // clamped, like 0
    g_Console.Render();
    m_pDevice->EndScene();
    g_TTFontMgr.m_pDrawnTexts = nullptr;
    g_Config.numconsolelines = 5;
    EXPECT_THAT(drawn, ElementsAre("older", "older", "newer", "newer"));
}

} // namespace
