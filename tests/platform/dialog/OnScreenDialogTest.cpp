// Runs under an X server of its own (see tests/CMakeLists.txt).
#include <algorithm>
#include <cstdlib>
#include <string>

#include <gmock/gmock.h>

#include "platform/dialog/Dialog.h"
#include "platform/os/Log.h"
#include "platform/window/Inject.h"
#include "platform/window/Message.h"
#include "tests/support/Driver.h"

namespace {

enum : int { IDC_LABEL = 10, IDC_BOX = 11, IDC_GO = 12 };

constexpr plat::ControlTemplate CONTROLS[] = {
    {IDC_LABEL, plat::ControlKind::Label, 10, 10, 200, 20},
    {IDC_BOX, plat::ControlKind::CheckBox, 10, 40, 200, 24},
    {IDC_GO, plat::ControlKind::DefaultButton, 150, 90, 100, 28},
};
// The three controls fit in 260 by 130 with an empty area at the lower left, which the test later
// checks for stray pixels.
constexpr plat::DialogTemplate DIALOG = {7, 260, 130, CONTROLS};

// Both count calls of the frame hook: it looks on the third, and gives up on the 200th so that a
// dialog that ignores Enter cannot hang the run.
constexpr int FRAMES_BEFORE_LOOKING = 3;
constexpr int MAX_FRAMES = 200;

// What the test saw, filled in while the dialog runs.
struct strSeen {
    int iFrames = 0;
    plat::DialogFrame frame;
    plat::DialogRect label, box, button;
    std::vector<int> commands;
    std::string sLog;
};
// DialogProc, the frame hook and the log handler are plain functions with nowhere to carry the
// test's own data, so they share this one object. SetUp empties it.
strSeen s_Seen;

intptr_t DialogProc(plat::DialogHandle hDlg, uint32_t uMsg, uintptr_t wParam, intptr_t) {
    if (uMsg == plat::MSG_INIT_DIALOG) {
        // The d is written as an escape because a hex escape runs on through every hex digit after
        // it and would swallow a plain d.
        plat::SetItemText(hDlg, IDC_LABEL, "\xA3\xF3\x64\x9F i \x8C\x6C\xB9sk"); // "Łódź i Śląsk"
        plat::SetItemText(hDlg, IDC_BOX, "Zaznacz");
        plat::SetItemText(hDlg, IDC_GO, "Dalej");
    } else if (uMsg == plat::MSG_COMMAND) {
        s_Seen.commands.push_back(plat::GetCommandControl(wParam));
        if (plat::GetCommandControl(wParam) == IDC_GO) {
            // The id passed here is what RunDialog returns, so the test gets 12.
            plat::EndDialog(hDlg, IDC_GO);
        }
    }
    return 0;
}

// Once the dialog has settled, the frame is kept and Enter pressed, which is the default button.
void LookAndPressEnter(plat::DialogHandle hDlg) {
    ++s_Seen.iFrames;
    if (s_Seen.iFrames == MAX_FRAMES) {
        // -2 is the id of no control, so RunDialog returns a value that fails the test.
        plat::EndDialog(hDlg, -2); // Enter did nothing
    }
    // Compared for equality so that Enter is sent once; the test expects exactly one command.
    if (s_Seen.iFrames != FRAMES_BEFORE_LOOKING) {
        return;
    }
    KeepDriverLoaded();
    // The picture and the rectangles are taken while the dialog is open, because the test examines
    // them after RunDialog has returned.
    s_Seen.frame = plat::ReadDialogFrame(hDlg);
    s_Seen.label = plat::GetItemRect(hDlg, IDC_LABEL);
    s_Seen.box = plat::GetItemRect(hDlg, IDC_BOX);
    s_Seen.button = plat::GetItemRect(hDlg, IDC_GO);
    // A dialog is modal, so it takes keys meant for no window in particular.
    plat::InjectKey(plat::WindowHandle::None, plat::SCAN_ENTER, plat::KeyAction::Press);
}

class OnScreenDialogTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUARLEN_X_SCREEN")) {
            GTEST_SKIP() << "needs the X server that CTest starts for it";
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
        s_Seen = {};
        plat::SetLogHandler([](const char *szLine) { s_Seen.sLog += std::string(szLine) + '\n'; });
        plat::SetDialogScript(nullptr);
        plat::SetDialogFrameHook(LookAndPressEnter);
    }

    // GoogleTest calls this after a skip in SetUp too. The environment belongs to the whole
    // process, so the driver is set back for the tests that follow.
    void TearDown() override {
        plat::SetDialogFrameHook(nullptr);
        plat::SetLogHandler(nullptr);
        plat::ShutdownWindows();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    static int CountPixels(const plat::DialogRect &rect, auto isWanted) {
        int iCount = 0;
        for (int iY = rect.iY; iY < rect.iY + rect.iHeight; ++iY) {
            for (int iX = rect.iX; iX < rect.iX + rect.iWidth; ++iX) {
                // Pixels are stored row by row, and at() throws if a rectangle reaches past their
                // end.
                iCount += isWanted(s_Seen.frame.pixels.at(iY * s_Seen.frame.iWidth + iX)) ? 1 : 0;
            }
        }
        return iCount;
    }
};

// Red, green and blue must each be below 96 of 255; the top byte is ignored.
bool IsDark(uint32_t uColor) {
    return (uColor & 0xff) < 0x60 && (uColor >> 8 & 0xff) < 0x60 && (uColor >> 16 & 0xff) < 0x60;
}

TEST_F(OnScreenDialogTest, TheDialogIsDrawnWithItsTextsAndEnterPressesTheDefaultButton) {
    const plat::WindowHandle hOwner = plat::OpenWindow({.szTitle = "Quarlen"});
    ASSERT_TRUE(plat::CanShowDialogs());
    EXPECT_EQ(plat::RunDialog(DIALOG, hOwner, DialogProc), IDC_GO);
    EXPECT_THAT(s_Seen.commands, testing::ElementsAre(IDC_GO));
    EXPECT_EQ(s_Seen.sLog, "") << "the font has every letter";

    // The size is asserted first, because the positions below are computed from the template's
    // width.
    ASSERT_EQ(s_Seen.frame.iWidth, DIALOG.iWidth);
    ASSERT_EQ(s_Seen.frame.iHeight, DIALOG.iHeight);
    // A frame of one colour around a light background.
    EXPECT_EQ(s_Seen.frame.pixels.back(), s_Seen.frame.pixels.front());
    // The point 5, 5, index 5 * 260 + 5 = 1305, lies inside the border and outside the controls,
    // which start at 10, 10.
    const uint32_t uBackground = s_Seen.frame.pixels.at(5 * DIALOG.iWidth + 5);
    EXPECT_NE(uBackground, s_Seen.frame.pixels.front());
    EXPECT_FALSE(IsDark(uBackground));

    // Text is dark on the light background; the button and the box have colours of their own.
    const auto isBackground = [uBackground](uint32_t uColor) { return uColor == uBackground; };
    const auto isNotBackground = [&](uint32_t uColor) { return !isBackground(uColor); };
    EXPECT_GT(CountPixels(s_Seen.label, IsDark), 60);
    EXPECT_GT(CountPixels(s_Seen.box, isNotBackground), 300);
    // Three quarters of a button of 100 by 28 is 2100 pixels, which a mere outline with text would
    // not reach.
    EXPECT_GT(CountPixels(s_Seen.button, isNotBackground),
              s_Seen.button.iWidth * s_Seen.button.iHeight * 3 / 4);
    // Below the check box, which ends at y 64, and left of the button, which starts at x 150. All
    // 6500 pixels must be background.
    const plat::DialogRect empty = {4, 70, 130, 50};
    EXPECT_EQ(CountPixels(empty, isBackground), empty.iWidth * empty.iHeight);
}

} // namespace
