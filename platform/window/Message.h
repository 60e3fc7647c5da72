// platform/window/Message.h: the main thread's message queue and window timers
#pragma once

#include <cstdint>

#include "platform/window/Window.h"

namespace plat {

enum : uint32_t {
    MSG_NONE = 0x0000,
    MSG_DESTROY = 0x0002,
    MSG_SET_FOCUS = 0x0007,
    MSG_KILL_FOCUS = 0x0008,
    MSG_PAINT = 0x000F,
    MSG_CLOSE = 0x0010,
    MSG_QUIT = 0x0012, // wParam: the exit code

    // wParam: the virtual key; lParam: the KEYINFO bits. Alt, F10 and any key pressed with Alt
    // are system keys.
    MSG_KEY_DOWN = 0x0100,
    MSG_KEY_UP = 0x0101,
    MSG_SYSTEM_KEY_DOWN = 0x0104,
    MSG_SYSTEM_KEY_UP = 0x0105,

    MSG_TIMER = 0x0113, // wParam: the timer's id
};

// The low 16 bits are the repeat count, always 1; bits 16 to 23 are the scan code without its
// extended bit.
constexpr int KEYINFO_SCAN_SHIFT = 16;
constexpr uint32_t KEYINFO_EXTENDED = 1u << 24;
constexpr uint32_t KEYINFO_ALT_DOWN = 1u << 29;
constexpr uint32_t KEYINFO_WAS_DOWN = 1u << 30;
constexpr uint32_t KEYINFO_RELEASED = 1u << 31;

struct Message {
    WindowHandle hWnd = WindowHandle::None;
    uint32_t uMsg = MSG_NONE;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Neither call waits, and both leave *pMessage alone when nothing is due. Messages come in this
// order: posted ones, quit, input, paint, timers.
bool PeekMessage(Message *pMessage);
bool TakeMessage(Message *pMessage);

// Calls the procedure of the message's window; 0 when there is no such window.
intptr_t DispatchMessage(const Message &message);

void PostMessage(const Message &message);
void PostQuitMessage(int iExitCode);

// A timer has at most one message pending, and its period starts anew when that is taken, so a
// busy program is never buried under timer messages. Setting a timer again restarts it.
bool SetTimer(WindowHandle hWnd, uintptr_t uId, int iMilliseconds);
void KillTimer(WindowHandle hWnd, uintptr_t uId);

} // namespace plat
