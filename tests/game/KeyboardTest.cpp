// The keyboard's commands in a level in play, with the game that starts it.
#include <vector>

#include "game/MainGame.h"
#include "shell/Application.h"
#include "shell/CommandMgr.h"
#include "tests/support/Application.h"
#include "world/Engine.h"

namespace {

using KeyboardTest = ApplicationTest;

// Injected key events go through the polling of the input and are read back as commands or as the
// start of the level. One key may give several commands and several keys the same one. Losing or
// releasing the keyboard has to clear what was down, even while the key is still held.
TEST_F(KeyboardTest, EitherBoundKeyGivesTheCommand) {
    StartInPlay();
    const std::pair<plat::ScanCode, std::vector<int>> cases[] = {
        {plat::SCAN_UP, {COMMAND_FORWARD}},
        {plat::SCAN_W, {COMMAND_FORWARD}},
        {plat::SCAN_A, {COMMAND_LEFT, 24}},
        {plat::SCAN_Z, {25}},
        {plat::SCAN_F10, {12}},
        {plat::SCAN_NUM_8, {}},
    };
    for (const auto &[scanCode, expected] : cases) {
        PressKey(scanCode);
        PollInput();
        std::vector<int> commands;
        // The loop goes one past both ends, so it also checks that the ids -1 and MAX_COMMANDS
        // never read as down.
        for (int i = -1; i <= MAX_COMMANDS; ++i) {
            if (g_CommandMgr.IsCommandDown(i)) {
                commands.push_back(i);
            }
        }
        EXPECT_EQ(commands, expected) << "key " << int{scanCode};
        ReleaseKey(scanCode);
    }
}

TEST_F(KeyboardTest, AKeyHeldWhenTheKeyboardIsReleasedReadsAsUp) {
    StartInPlay();
    PressKey(plat::SCAN_UP);
    PressKey(plat::SCAN_ESCAPE);
    PollInput();
    ASSERT_TRUE(g_CommandMgr.IsCommandDown(COMMAND_MENU));

    g_Engine.ReleaseKeyboard();
    EXPECT_FALSE(g_CommandMgr.IsAnyKeyDown());
    // Both keys are still held, so this poll shows that a released keyboard is not read again.
    PollInput();
    EXPECT_FALSE(g_CommandMgr.IsAnyKeyDown());
}

TEST_F(KeyboardTest, EscapeIsUpWhileTheKeyboardIsLostAndTheKeyboardComesBack) {
    StartInPlay();
    plat::InjectFocus(g_hWnd, false);
    PressKey(plat::SCAN_ESCAPE);
    // The state is also set by hand, so the poll has to clear it and not merely miss the new
    // press.
    g_CommandMgr.SetInputDown(plat::SCAN_ESCAPE, true);
    PollInput();
    EXPECT_FALSE(g_CommandMgr.IsCommandDown(COMMAND_MENU));

    plat::InjectFocus(g_hWnd, true);
    PollInput();
    // The key was never let go, and by the second poll after the focus returns it must read as
    // down again.
    PollInput();
    EXPECT_TRUE(g_CommandMgr.IsCommandDown(COMMAND_MENU));
}

TEST_F(KeyboardTest, AKeyHeldThroughLoadingStartsTheLevelAfterFrame210) {
    StartInPlay();
    g_MainGame.m_bStarted = false;
    g_MainGame.m_dwFrame = 210;
    PressKey(plat::SCAN_Q);
    PollInput();
    EXPECT_FALSE(g_MainGame.m_bStarted);

    g_MainGame.m_dwFrame = 211;
    PollInput();
    EXPECT_TRUE(g_MainGame.m_bStarted);
}

} // namespace
