#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "game/MainGame.h"
#include "shell/Console.h"
#include "tests/game/support/Screen.h"
#include "tests/support/Application.h"

namespace {


// The demo world started as the player would: the console's loading screen, then the world with
// the newest console lines over it.
class DemoScreenTest : public ApplicationTest {
protected:
    // What the screen shows, as 0xAARRGGBB rows from the top.
    std::vector<uint32_t> Screen(int *piWidth) {
        strScreen screen = ReadScreen("demo" + std::to_string(m_iSaved++));
        *piWidth = screen.iWidth;
        return std::move(screen.pixels);
    }

    int m_iSaved = 0;
};

TEST_F(DemoScreenTest, TheLoadingScreenShowsThePictureAndAGrowingBarThenTheConsoleLines) {
    CopyDemoData();
    Start("OstatniaTrasa 1\nScreenWidth 640\nScreenHeight 480\n");

    RunGameFrames(1);
    int iWidth = 0;
    const std::vector<uint32_t> first = Screen(&iWidth);
    ASSERT_TRUE(g_Console.m_bLoadingActive) << ConsoleLog();
    // The picture fills the top left; the bar has not begun.
    EXPECT_NE(first[10 * iWidth + 10] & 0xffffff, 0u);
    const float fBarStart = g_Console.m_ProgressBar.GetVertices()[2].fX;

    RunGameFrames(120); // two seconds of loading frames
    const std::vector<uint32_t> later = Screen(&iWidth);
    const float fBarLater = g_Console.m_ProgressBar.GetVertices()[2].fX;
    EXPECT_GT(fBarLater, fBarStart + 50.0f);
    // Just inside the bar's left end, the picture gave way to the bar.
    const int iBarPixel = int(732.0f * 480.0f / 768.0f) * iWidth + int(fBarStart) + 2;
    EXPECT_NE(later[iBarPixel], first[iBarPixel]);

    RunGameFrames(100); // past the loading frames: the world and the console lines
    const std::vector<uint32_t> played = Screen(&iWidth);
    EXPECT_FALSE(g_Console.m_bLoadingActive);
    int iGreen = 0;
    for (int iY = 0; iY < 100; ++iY) {
        for (int iX = 0; iX < 300; ++iX) {
            const uint32_t c = played[iY * iWidth + iX];
            iGreen += ((c >> 8) & 0xff) > 0xc0 && ((c >> 16) & 0xff) < 0xa0;
        }
    }
    EXPECT_GT(iGreen, 50); // the lines' 0xff80ff80
}

} // namespace
