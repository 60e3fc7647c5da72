// platform/input/InputSystem.h: where input devices come from
#pragma once

#include <memory>
#include <vector>

#include "platform/input/Joystick.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"

namespace plat {

class InputSystem : NoCopy {
public:
    static std::unique_ptr<InputSystem> Create(); // null, with a log line, when it fails
    ~InputSystem();

    // Null while there is no display to take keys and mouse events from.
    std::unique_ptr<Keyboard> CreateKeyboard() const;
    std::unique_ptr<Mouse> CreateMouse(size_t uBufferSize) const;

    // The ids of the game controllers that are attached now.
    std::vector<int> ListJoysticks() const;
    std::unique_ptr<Joystick> OpenJoystick(int iId) const; // null, with a log line, when it fails

private:
    InputSystem() = default;

    bool StartSubsystem(uint32_t uSubsystem);

    std::vector<uint32_t> m_Subsystems;
};

} // namespace plat
