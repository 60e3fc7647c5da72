// SDL's events, real and injected alike, become messages and raw input here.
#include "platform/window/RawInput.h"

#include <bitset>

#include "platform/window/Internal.h"
#include "platform/window/KeyMap.h"

namespace plat {
namespace {

// Marks an extended key inside a scan code; in a message's key info it becomes a flag of its own.
constexpr uint32_t SCAN_EXTENDED_BIT = 0x80;

// One state for all windows, indexed by scan code.
std::bitset<NUM_SCAN_CODES> s_KeysDown;
// Borrowed, not owned: it must stay alive until ReleaseMouse or another capture. Null drops mouse
// events.
MouseListener *s_pMouseListener = nullptr;

bool IsAltDown() {
    return IsKeyDown(SCAN_LEFT_ALT) || IsKeyDown(SCAN_RIGHT_ALT);
}

uint32_t MakeKeyInfo(ScanCode scanCode, const SDL_KeyboardEvent &event) {
    const bool bReleased = event.type == SDL_KEYUP;
    // The 1 is the repeat count. A scan code of 0x9D is stored as 0x1D, and its top bit becomes
    // KEYINFO_EXTENDED.
    uint32_t uInfo = 1 | (scanCode & ~SCAN_EXTENDED_BIT) << KEYINFO_SCAN_SHIFT;
    uInfo |= (scanCode & SCAN_EXTENDED_BIT) ? KEYINFO_EXTENDED : 0;
    uInfo |= IsAltDown() ? KEYINFO_ALT_DOWN : 0;
    // A release always follows a held key, and so does an automatic repeat.
    uInfo |= (bReleased || event.repeat) ? KEYINFO_WAS_DOWN : 0;
    uInfo |= bReleased ? KEYINFO_RELEASED : 0;
    return uInfo;
}

void OnKey(const SDL_KeyboardEvent &event) {
    const ScanCode scanCode = ToScanCode(event.keysym.scancode);
    if (scanCode == SCAN_NONE) {
        return;
    }
    const bool bDown = event.type == SDL_KEYDOWN;
    // Recorded before the window is looked up, so a release still counts when its window is
    // unknown, and before IsAltDown is asked below.
    s_KeysDown[scanCode] = bDown;

    const WindowRecord *pWindow = FindWindowBySdlId(event.windowID);
    if (!pWindow) {
        return;
    }
    const uint8_t uVirtualKey = ToVirtualKey(event.keysym);
    // When the only held Alt is released, IsAltDown is already false, so the key itself is tested
    // to make its release a system message too.
    const bool bSystemKey = IsAltDown() || uVirtualKey == VKEY_ALT || uVirtualKey == VKEY_F10;
    const uint32_t uDownMsg = bSystemKey ? MSG_SYSTEM_KEY_DOWN : MSG_KEY_DOWN;
    const uint32_t uUpMsg = bSystemKey ? MSG_SYSTEM_KEY_UP : MSG_KEY_UP;
    QueueInputMessage(
        {pWindow->hWnd, bDown ? uDownMsg : uUpMsg, uVirtualKey, MakeKeyInfo(scanCode, event)});
}

void OnWindowEvent(const SDL_WindowEvent &event) {
    WindowRecord *pWindow = FindWindowBySdlId(event.windowID);
    if (!pWindow) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        QueueInputMessage({pWindow->hWnd, MSG_CLOSE});
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Only a flag, so several exposures before the next paint ask for one.
        pWindow->bNeedsPaint = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        pWindow->bHasFocus = true;
        QueueInputMessage({pWindow->hWnd, MSG_SET_FOCUS});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        pWindow->bHasFocus = false;
        // A count, unlike bHasFocus, still shows a loss when the focus has come back before anyone
        // looked.
        ++pWindow->uFocusLosses;
        // Keys let go while another window has the focus send no release here and would seem
        // stuck. No key-up messages are queued for them.
        ReleaseAllKeys();
        QueueInputMessage({pWindow->hWnd, MSG_KILL_FOCUS});
        break;
    }
}

void OnMouseEvent(const SDL_Event &event, MouseListener &listener) {
    if (event.type == SDL_MOUSEMOTION) {
        listener.OnMouseMove(event.motion.xrel, event.motion.yrel);
    } else if (event.type == SDL_MOUSEWHEEL) {
        listener.OnMouseWheel(event.wheel.y);
    } else {
        // SDL numbers the left button 1, so the subtraction makes it 0. OnEvent passes only
        // motion, wheel and button events, which leaves the buttons for this branch.
        listener.OnMouseButton(SwapMiddleAndRight(event.button.button - SDL_BUTTON_LEFT),
                               event.type == SDL_MOUSEBUTTONDOWN);
    }
}

void OnEvent(const SDL_Event &event) {
    switch (event.type) {
    case SDL_QUIT:
        // A quit ends nothing by itself; each window gets its own close message.
        for (const WindowRecord &window : GetWindows()) {
            QueueInputMessage({window.hWnd, MSG_CLOSE});
        }
        break;
    case SDL_WINDOWEVENT:
        OnWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (s_pMouseListener) {
            OnMouseEvent(event, *s_pMouseListener);
        }
        break;
    }
}

} // namespace

void PumpEvents() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return;
    }
    SDL_PumpEvents();
    SDL_Event event;
    // Events are gathered once above and then drained, and an error, returned as a negative
    // number, also ends the loop.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        OnEvent(event);
    }
}

void ReleaseAllKeys() {
    s_KeysDown.reset();
}

// The bitset does not check its index, so the scan code must be below NUM_SCAN_CODES.
bool IsKeyDown(ScanCode scanCode) {
    return s_KeysDown[scanCode];
}

uint32_t CountFocusLosses(WindowHandle hWnd) {
    const WindowRecord *pWindow = FindWindow(hWnd);
    return pWindow ? pWindow->uFocusLosses : 0;
}

void CaptureMouse(MouseListener *pListener) {
    s_pMouseListener = pListener;
    // Not every driver has a relative mode; without it motion still arrives inside the window.
    SDL_SetRelativeMouseMode(SDL_TRUE);
}

void ReleaseMouse(const MouseListener *pListener) {
    // A listener that was already replaced must not end the capture of the one that followed it.
    if (s_pMouseListener != pListener) {
        return;
    }
    s_pMouseListener = nullptr;
    // SDL's video may be shut down before the last listener lets go.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
    }
}

} // namespace plat
