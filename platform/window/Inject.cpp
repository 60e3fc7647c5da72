/*
 * Each function fills a zeroed SDL event and passes it to Push, which drops it if video cannot be
 * started. Window handles become SDL window ids on the way, with 0 for an unknown handle. Nothing
 * is handled at once: the event waits in SDL's queue until that is pumped.
 */
#include "platform/window/Inject.h"

#include "platform/window/Internal.h"
#include "platform/window/KeyMap.h"

namespace plat {
namespace {

SDL_Event MakeEvent(SDL_EventType type) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    return event;
}

void Push(SDL_Event event) {
    if (StartVideo()) {
        SDL_PushEvent(&event);
    }
}

uint32_t GetSdlId(WindowHandle hWnd) {
    const WindowRecord *pWindow = FindWindow(hWnd);
    return pWindow ? SDL_GetWindowID(pWindow->pNative) : 0;
}

void PushWindowEvent(WindowHandle hWnd, SDL_WindowEventID id) {
    SDL_Event event = MakeEvent(SDL_WINDOWEVENT);
    event.window.windowID = GetSdlId(hWnd);
    event.window.event = id;
    Push(event);
}

} // namespace

void InjectKey(WindowHandle hWnd, ScanCode scanCode, KeyAction action) {
    SDL_Event event = MakeEvent(action == KeyAction::Release ? SDL_KEYUP : SDL_KEYDOWN);
    event.key.windowID = GetSdlId(hWnd);
    // SDL has no event type for a held key, so a repeat is a key-down with this flag set.
    event.key.repeat = action == KeyAction::Repeat;
    event.key.keysym.scancode = ToSdlScancode(scanCode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    Push(event);
}

void InjectMouseMove(int iRight, int iDown) {
    SDL_Event event = MakeEvent(SDL_MOUSEMOTION);
    event.motion.xrel = iRight;
    event.motion.yrel = iDown;
    Push(event);
}

void InjectMouseWheel(int iNotchesAway) {
    SDL_Event event = MakeEvent(SDL_MOUSEWHEEL);
    event.wheel.y = iNotchesAway;
    Push(event);
}

void InjectMouseButton(int iButton, bool bDown) {
    SDL_Event event = MakeEvent(bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
    // SDL numbers buttons from 1 and puts the middle before the right: our 1 (right) swaps to 2
    // and is sent as 3, SDL_BUTTON_RIGHT.
    event.button.button = static_cast<Uint8>(SDL_BUTTON_LEFT + SwapMiddleAndRight(iButton));
    Push(event);
}

void InjectFocus(WindowHandle hWnd, bool bFocused) {
    PushWindowEvent(hWnd, bFocused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void InjectClose(WindowHandle hWnd) {
    PushWindowEvent(hWnd, SDL_WINDOWEVENT_CLOSE);
}

void InjectQuit() {
    Push(MakeEvent(SDL_QUIT));
}

} // namespace plat
