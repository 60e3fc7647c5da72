// platform/input/Keyboard.h: the state of every key, by its position
#pragma once

#include <array>

#include "platform/input/Device.h"
#include "platform/window/Keys.h"

namespace plat {

using KeyboardState = std::array<uint8_t, NUM_SCAN_CODES>; // INPUT_DOWN or 0, by scan code

class Keyboard final : public InputDevice {
public:
    InputResult GetState(KeyboardState *pState); // leaves *pState alone when it fails
};

} // namespace plat
