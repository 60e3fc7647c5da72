/*
 * Drives the window layer's message queue by hand: tests inject keys, focus changes and close
 * requests, set timers, move a fake clock and look at the messages that come out. The fixture
 * opens one window whose procedure records message ids in a static list, and Dispatch empties the
 * queue through that procedure and returns the list. Tests that need wParam or lParam, which the
 * list does not keep, take messages off the queue themselves.
 */
#include "platform/window/Window.h"

#include <gmock/gmock.h>

#include "platform/os/Clock.h"
#include "platform/window/Inject.h"
#include "platform/window/Message.h"
#include "platform/window/RawInput.h"

namespace plat {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint32_t MSG_TEST = 0x8001;

class WindowTest : public testing::Test {
protected:
    WindowTest() {
        m_hWnd = OpenWindow({.iWidth = 32, .iHeight = 32, .pfnProc = Procedure});
        // Takes out whatever opening the window has queued, so that a test starts from an empty
        // queue.
        Dispatch();
    }
    ~WindowTest() override { ShutdownWindows(); }

    static intptr_t Procedure(WindowHandle hWnd, uint32_t uMsg, uintptr_t wParam, intptr_t lParam) {
        s_Received.push_back(uMsg);
        // The native window must still exist while this message is handled. The nested
        // DestroyWindow must not bring a second MSG_DESTROY, which the exact lists in the tests
        // would show.
        if (uMsg == MSG_DESTROY) {
            EXPECT_NE(GetNativeWindow(hWnd), nullptr);
            DestroyWindow(hWnd);
        }
        return DefaultWindowProc(hWnd, uMsg, wParam, lParam);
    }

    // What the procedure receives until the queue is empty.
    static std::vector<uint32_t> Dispatch() {
        s_Received.clear();
        for (Message message; TakeMessage(&message);) {
            DispatchMessage(message);
        }
        return s_Received;
    }

    // Static because Procedure is a plain function with no fixture to write to. Ids recorded
    // outside a Dispatch are lost at the start of the next one.
    static inline std::vector<uint32_t> s_Received;
    // Members are built before the constructor's body runs, so the window already opens under the
    // fake clock.
    FakeClock m_Clock;
    WindowHandle m_hWnd;
};

TEST_F(WindowTest, MessagesComeByKindWhateverTheOrderTheyAroseIn) {
    SetTimer(m_hWnd, 5, 2);
    m_Clock.Advance(1.0);
    OpenWindow({}); // a new window wants painting
    InjectKey(m_hWnd, SCAN_A, KeyAction::Press);
    PostQuitMessage(7);
    PostMessage({m_hWnd, MSG_TEST, 1});
    PostMessage({m_hWnd, MSG_TEST, 2});

    // The calls above arise in the opposite order of kinds: timer, paint, key, quit, posted. The
    // two posted messages keep their own order, 1 before 2.
    const std::pair<uint32_t, uintptr_t> expected[] = {{MSG_TEST, 1},  {MSG_TEST, 2},
                                                       {MSG_QUIT, 7},  {MSG_KEY_DOWN, 'A'},
                                                       {MSG_PAINT, 0}, {MSG_TIMER, 5}};
    for (const auto &entry : expected) {
        // Both peeks must show the same message and leave it queued; the take removes it and
        // uncovers the next entry.
        for (const auto pfnNext : {PeekMessage, PeekMessage, TakeMessage}) {
            Message message;
            ASSERT_TRUE(pfnNext(&message));
            EXPECT_EQ(std::pair(message.uMsg, message.wParam), entry);
        }
    }
    EXPECT_THAT(Dispatch(), IsEmpty());
}

TEST_F(WindowTest, ATimerNeverPilesUpAndRestartsWhenItsMessageIsTaken) {
    SetTimer(m_hWnd, 0, 2);
    SetTimer(m_hWnd, 0, 2);
    // The extra half millisecond tells two ways of restarting apart. Counted in steps of 2 ms from
    // the start, the next message would be due at 10.002 s, within the 1.9 ms advanced below;
    // counted from the take, it is due at 10.0025 s.
    m_Clock.Advance(10.0005);
    EXPECT_THAT(Dispatch(), ElementsAre(MSG_TIMER));

    m_Clock.Advance(0.0019);
    EXPECT_THAT(Dispatch(), IsEmpty());
    m_Clock.Advance(0.0001);
    EXPECT_THAT(Dispatch(), ElementsAre(MSG_TIMER));

    m_Clock.Advance(1.0);
    // The timer is overdue here, but its message has not been taken, and killing it must drop that
    // message too.
    KillTimer(m_hWnd, 0);
    EXPECT_THAT(Dispatch(), IsEmpty());
}

TEST_F(WindowTest, KeyMessagesCarryTheVirtualKeyAndTheKeyBits) {
    const struct {
        ScanCode scanCode;
        KeyAction action;
        uint32_t uMsg;
        uintptr_t wParam;
        // Laid out as in Win32: repeat count in the low word, scan code from bit 16, then bit 24
        // for extended keys, 29 for Alt held, 30 for already down and 31 for release. Releasing W
        // gives 0xC0110001: bits 31 and 30, scan code 0x11, count 1.
        intptr_t lParam;
    } steps[] = {
        {SCAN_W, KeyAction::Press, MSG_KEY_DOWN, 'W', 0x00110001},
        {SCAN_W, KeyAction::Repeat, MSG_KEY_DOWN, 'W', 0x40110001},
        {SCAN_W, KeyAction::Release, MSG_KEY_UP, 'W', 0xC0110001},
        {SCAN_0, KeyAction::Press, MSG_KEY_DOWN, '0', 0x000B0001},
        {SCAN_LEFT_BRACKET, KeyAction::Press, MSG_KEY_DOWN, 0xDB, 0x001A0001},
        {SCAN_ENTER, KeyAction::Press, MSG_KEY_DOWN, 0x0D, 0x001C0001},
        {SCAN_NUM_ENTER, KeyAction::Press, MSG_KEY_DOWN, 0x0D, 0x011C0001},
        {SCAN_UP, KeyAction::Press, MSG_KEY_DOWN, 0x26, 0x01480001},
        {SCAN_F10, KeyAction::Press, MSG_SYSTEM_KEY_DOWN, 0x79, 0x00440001},
        {SCAN_LEFT_ALT, KeyAction::Press, MSG_SYSTEM_KEY_DOWN, 0x12, 0x20380001},
        {SCAN_X, KeyAction::Press, MSG_SYSTEM_KEY_DOWN, 'X', 0x202D0001},
        {SCAN_LEFT_ALT, KeyAction::Release, MSG_SYSTEM_KEY_UP, 0x12, 0xC0380001},
        {SCAN_X, KeyAction::Release, MSG_KEY_UP, 'X', 0xC02D0001},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(&step - steps);
        InjectKey(m_hWnd, step.scanCode, step.action);
        Message message;
        ASSERT_TRUE(TakeMessage(&message));
        EXPECT_EQ(message.uMsg, step.uMsg);
        EXPECT_EQ(message.wParam, step.wParam);
        EXPECT_EQ(message.lParam, step.lParam);
    }
}

TEST_F(WindowTest, OnlyWithAltDoesF4Close) {
    InjectKey(m_hWnd, SCAN_F4, KeyAction::Press);
    EXPECT_THAT(Dispatch(), ElementsAre(MSG_KEY_DOWN));

    InjectKey(m_hWnd, SCAN_LEFT_ALT, KeyAction::Press);
    InjectKey(m_hWnd, SCAN_F4, KeyAction::Press);
    // The procedure passes everything on to DefaultWindowProc, which turns the second key message
    // into the close, and the close into the destruction.
    EXPECT_THAT(Dispatch(),
                ElementsAre(MSG_SYSTEM_KEY_DOWN, MSG_SYSTEM_KEY_DOWN, MSG_CLOSE, MSG_DESTROY));
}

TEST_F(WindowTest, AClosedWindowIsDestroyedOnceAndLeavesNothingBehind) {
    SetTimer(m_hWnd, 0, 2);
    m_Clock.Advance(1.0);
    InjectClose(m_hWnd);
    InjectQuit();
    InjectKey(m_hWnd, SCAN_A, KeyAction::Press);

    // The overdue timer, the quit request and the key press add nothing to the list.
    EXPECT_THAT(Dispatch(), ElementsAre(MSG_CLOSE, MSG_DESTROY));
    EXPECT_FALSE(IsWindow(m_hWnd));
    EXPECT_FALSE(SetTimer(m_hWnd, 0, 2));
    EXPECT_NE(OpenWindow({}), m_hWnd);
}

TEST_F(WindowTest, LosingTheFocusReleasesTheKeys) {
    InjectKey(m_hWnd, SCAN_LEFT_ALT, KeyAction::Press);
    InjectFocus(m_hWnd, false);
    EXPECT_THAT(Dispatch(), ElementsAre(MSG_SYSTEM_KEY_DOWN, MSG_KILL_FOCUS));
    EXPECT_FALSE(HasFocus(m_hWnd));
    // No release was injected and no key-up message came, yet the key no longer counts as held.
    EXPECT_FALSE(IsKeyDown(SCAN_LEFT_ALT));

    InjectFocus(m_hWnd, true);
    EXPECT_THAT(Dispatch(), ElementsAre(MSG_SET_FOCUS));
    EXPECT_TRUE(HasFocus(m_hWnd));
}

TEST_F(WindowTest, WithoutADisplayAMessageBoxGoesToStderr) {
    testing::internal::CaptureStderr();
    ShowMessageBox("Text", "Caption");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: Text\n");
}

} // namespace
} // namespace plat
