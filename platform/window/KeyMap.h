// platform/window/KeyMap.h: SDL's keys and buttons in our numbering; private to the layer
#pragma once

#include <SDL.h>

#include "platform/window/Keys.h"

namespace plat {

// A key that has no counterpart gives 0.
ScanCode ToScanCode(SDL_Scancode sdlCode);
SDL_Scancode ToSdlScancode(ScanCode scanCode);
uint8_t ToVirtualKey(const SDL_Keysym &keysym);

// SDL counts left, middle, right; we count left, right, middle. Converts either way, from 0.
constexpr int SwapMiddleAndRight(int iButton) {
    return (iButton == 1 || iButton == 2) ? 3 - iButton : iButton;
}

} // namespace plat
