/*
 * Injects mouse movement, buttons, wheel and focus changes, polls, and checks what arrives in the
 * mouse state and the command manager. Injected events count only at the next PollInput, so the
 * helpers inject and poll together, while some tests inject several events before one poll.
 * Whether a movement turns the view depends on global state such as the frame number, the menu and
 * the look-at mode, which the tests set first.
 */
#include "shell/Mouse.h"

#include "game/LoadingScreen.h"
#include "game/MainGame.h"
#include "game/Menu.h"
#include "render/Camera.h"
#include "shell/Application.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/JoystickMgr.h"
#include "tests/support/Application.h"

namespace {

constexpr double RADIANS_PER_COUNT = 0.4 * 0.01;
constexpr double TOLERANCE = 1e-6;

class MouseTest : public ApplicationTest {
protected:
    MouseTest() { StartInPlay(); }

    void Move(int iRight, int iDown) {
        plat::InjectMouseMove(iRight, iDown);
        PollInput();
    }

    void SetButton(int iButton, bool bDown) {
        plat::InjectMouseButton(iButton, bDown);
        PollInput();
    }

    // A reference to the global state, so assigning a fresh state to g_Mouse.m_State shows here as
    // well.
    const strMouseState &m_State = g_Mouse.m_State;
};

TEST_F(MouseTest, TenCountsTurnByWhatTheSituationAllows) {
    const struct {
        const char *szName;
        // The defaults describe ordinary play, and a case names only what differs. Pitch gets
        // twice the counts except on easy; the menu case shows that neither easy nor inversion
        // applies there.
        uint32_t dwFrame = 200;
        int iDifficulty = 1;
        bool bInvert = false, bMenu = false, bLoading = false, bLookAt = false, bWide = false;
        int iYawCounts = 10, iPitchCounts = 20;
    } cases[] = {
        {.szName = "in play"},
        {.szName = "easy", .iDifficulty = 0, .iPitchCounts = 10},
        {.szName = "inverted", .bInvert = true, .iPitchCounts = -20},
        {.szName = "menu", .dwFrame = 0, .iDifficulty = 0, .bInvert = true, .bMenu = true},
        {.szName = "loading", .dwFrame = 0, .bLoading = true},
        {.szName = "level starting", .dwFrame = 199, .iYawCounts = 0, .iPitchCounts = 0},
        {.szName = "cutscene", .bWide = true, .iYawCounts = 0, .iPitchCounts = 0},
        {.szName = "look-at", .dwFrame = 150, .bLookAt = true, .bWide = true},
        {.szName = "too early",
         .dwFrame = 149,
         .bLookAt = true,
         .iYawCounts = 0,
         .iPitchCounts = 0},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        g_MainGame.m_dwFrame = test.dwFrame;
        g_Config.Difficulty = test.iDifficulty;
        g_Config.WideScreen = test.bWide;
        g_Mouse.m_Options.bInvertY = test.bInvert;
        g_Menu.m_bActive = test.bMenu;
        g_LoadingScreen.m_bShown = test.bLoading;
        g_Camera.m_bLookAtMode = test.bLookAt;
        g_Mouse.m_State = {};

        // Two movements before one poll must add up: 4 + 6 gives the ten counts of the test.
        plat::InjectMouseMove(4, 4);
        Move(6, 6);
        EXPECT_EQ(m_State.dMoveY, test.iPitchCounts);
        // A poll without new movement clears the per-poll dMoveY but leaves the accumulated angles
        // alone.
        PollInput();
        EXPECT_EQ(m_State.dMoveY, 0.0);
        EXPECT_NEAR(m_State.dYaw, test.iYawCounts * RADIANS_PER_COUNT, TOLERANCE);
        EXPECT_NEAR(m_State.dPitch, test.iPitchCounts * RADIANS_PER_COUNT, TOLERANCE);
    }
}

TEST_F(MouseTest, ASensitivityOfZeroStillMoves) {
    g_Mouse.m_Options.fSensitivity = 0.0f;
    plat::InjectMouseWheel(1);
    PollInput();
    EXPECT_EQ(g_Mouse.m_Options.fSensitivity, 0.01f);
    EXPECT_NEAR(m_State.dWheel, 120 * 0.01 * 0.01, TOLERANCE);
}

TEST_F(MouseTest, ThePitchIsClampedInPlayAndComesBackAfterTheMenu) {
    // Unclamped, 1000 counts up would be -2000 * 0.004 = -8 radians; the limit is 88 degrees.
    Move(25, -1000);
    EXPECT_EQ(m_State.dPitch, -1.5358899);

    // The menu starts from angles of zero and has no such clamp, so 1000 counts reach 8 radians.
    // Closing it brings back the angles of play, with the yaw at 25 counts and not 95.
    g_Menu.Open(MENU_SCREEN_MAIN, false);
    Move(70, 1000);
    EXPECT_NEAR(m_State.dPitch, 2000 * RADIANS_PER_COUNT, TOLERANCE);

    g_Menu.Close();
    EXPECT_EQ(m_State.dPitch, -1.5358899);
    EXPECT_NEAR(m_State.dYaw, 25 * RADIANS_PER_COUNT, TOLERANCE);
}

TEST_F(MouseTest, ThreeButtonsReachTheCommandsFromFrame150) {
    g_MainGame.m_dwFrame = 149;
    SetButton(0, true);
    EXPECT_FALSE(g_CommandMgr.IsInputDown(256));

    g_MainGame.m_dwFrame = 150;
    // Buttons 0 to 3 are tracked, but only 0 to 2 have input codes, 256 to 258.
    for (int i = 0; i < 8; ++i) {
        SetButton(i, true);
        EXPECT_EQ(g_CommandMgr.IsMouseButtonDown(i), i < 4) << i;
        EXPECT_EQ(g_CommandMgr.IsInputDown(256 + i), i < 3) << i;
        EXPECT_EQ(g_CommandMgr.IsCommandDown(COMMAND_CAMERA), i == 1) << i;
        SetButton(i, false);
    }
}

TEST_F(MouseTest, NoButtonSticksWhenItsReleaseIsLost) {
    const std::function<void()> losses[] = {
        [] { g_Mouse.Init(g_hWnd); },
        [] {
            plat::InjectFocus(g_hWnd, false);
            plat::InjectFocus(g_hWnd, true);
        },
        [] {
            // The release is followed by 1024 movements before the poll. The button must still
            // come up, and the yaw of 0 shows that the movements turn nothing.
            plat::InjectMouseButton(0, false);
            for (int i = 0; i < 1024; ++i) {
                plat::InjectMouseMove(1, 0);
            }
        },
    };
    for (const auto &lose : losses) {
        SCOPED_TRACE(&lose - losses);
        SetButton(0, true);
        ASSERT_TRUE(g_CommandMgr.IsInputDown(256));
        lose();
        PollInput();
        EXPECT_FALSE(g_CommandMgr.IsInputDown(256));
        EXPECT_FALSE(g_CommandMgr.IsMouseButtonDown(0));
        EXPECT_EQ(m_State.dYaw, 0.0);
    }
}

TEST_F(MouseTest, TheTimerRunsFromInitToReleaseEvenWithoutAMouse) {
    // With the mouse released even the keyboard is no longer polled, so the pressed key reaches no
    // command. It is still held when Init starts the polling again further down.
    g_Mouse.Release();
    PressKey(plat::SCAN_UP);
    PollInput();
    EXPECT_FALSE(g_CommandMgr.IsCommandDown(COMMAND_FORWARD));

    g_JoystickMgr.Release(); // and with it the source of devices
    g_Mouse.Init(g_hWnd);
    Move(10, 0);
    EXPECT_EQ(m_State.dYaw, 0.0);
    EXPECT_TRUE(g_CommandMgr.IsCommandDown(COMMAND_FORWARD));
}

} // namespace
