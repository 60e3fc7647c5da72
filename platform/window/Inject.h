// platform/window/Inject.h: events for tests, sent through SDL's queue like the real ones
#pragma once

#include "platform/window/Keys.h"
#include "platform/window/Window.h"

namespace plat {

enum class KeyAction { Press, Repeat, Release };

void InjectKey(WindowHandle hWnd, ScanCode scanCode, KeyAction action);

void InjectMouseMove(int iRight, int iDown);
void InjectMouseWheel(int iNotchesAway);
void InjectMouseButton(int iButton, bool bDown); // 0 left, 1 right, 2 middle, ...

void InjectFocus(WindowHandle hWnd, bool bFocused);
void InjectClose(WindowHandle hWnd);

// Asks every window to close, as SIGTERM does. May be sent before the windows are opened.
void InjectQuit();

} // namespace plat
