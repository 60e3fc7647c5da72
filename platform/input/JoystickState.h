// platform/input/JoystickState.h: what a game controller reads as, without the controller
#pragma once

#include <array>
#include <cstdint>

namespace plat {

enum JoystickAxis : int {
    JOYSTICK_X,
    JOYSTICK_Y,
    JOYSTICK_Z,
    JOYSTICK_ROTATION_X,
    JOYSTICK_ROTATION_Y,
    JOYSTICK_ROTATION_Z,
    JOYSTICK_SLIDER_0,
    JOYSTICK_SLIDER_1,
    NUM_JOYSTICK_AXES,
};

constexpr int NUM_JOYSTICK_HATS = 4;
constexpr int NUM_JOYSTICK_BUTTONS = 128;
constexpr uint32_t HAT_CENTRED = 0xFFFFFFFF;

// What the controller lacks reads as 0, centred or up.
struct JoystickState {
    std::array<int32_t, NUM_JOYSTICK_AXES> iAxes{};
    std::array<uint32_t, NUM_JOYSTICK_HATS> uHats{};      // 1/100 degree clockwise from ahead
    std::array<uint8_t, NUM_JOYSTICK_BUTTONS> uButtons{}; // INPUT_DOWN or 0
};

} // namespace plat
