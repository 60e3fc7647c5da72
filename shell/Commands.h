// shell/Commands.h: the inputs that can be bound, and the commands they are bound to
#pragma once

#include "platform/input/JoystickState.h"
#include "platform/window/Keys.h"

// An input code is a key's scan code, a mouse button or a game controller's button.
constexpr int INPUT_NONE = plat::SCAN_NONE;
constexpr int INPUT_MOUSE_BUTTON_0 = plat::NUM_SCAN_CODES;
constexpr int NUM_MOUSE_INPUTS = 3;
constexpr int INPUT_JOYSTICK_BUTTON_0 = 260;
constexpr int MAX_INPUTS = INPUT_JOYSTICK_BUTTON_0 + plat::NUM_JOYSTICK_BUTTONS;

// The numbers are places in "save\keys.cfg".
enum : int {
    COMMAND_FORWARD = 3,
    COMMAND_BACK = 4,
    COMMAND_CAMERA = 8,
    COMMAND_MENU = 11,
    COMMAND_LEFT = 20,
    COMMAND_RIGHT = 21,
    COMMAND_MINIMAP = 33,
    COMMAND_LOOK_BACK = 34,
    COMMAND_RESET = 35,
    COMMAND_ENTER = 37,
    COMMAND_HORN = 38,
    COMMAND_HANDBRAKE = 39,
    COMMAND_NEXT_TRACK = 40,
    COMMAND_PREVIOUS_TRACK = 41,

    MAX_COMMANDS = 388,
};
