/*
 * Starts the SDL subsystems that input needs and hands out the devices. Events are required, while
 * joysticks and force feedback are optional. Each subsystem that starts is noted in m_Subsystems,
 * so the destructor gives back exactly those, also when Create fails halfway.
 */
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include "platform/input/DeviceIndex.h"
#include "platform/os/Log.h"

namespace plat {

std::unique_ptr<InputSystem> InputSystem::Create() {
    std::unique_ptr<InputSystem> pSystem(new InputSystem);
    if (!pSystem->StartSubsystem(SDL_INIT_EVENTS)) {
        return nullptr;
    }

    // The devices follow the focus themselves, also where SDL knows of none.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The keyboard and the mouse work without these two.
    if (pSystem->StartSubsystem(SDL_INIT_JOYSTICK)) {
        // Joystick::Poll updates and reads the state itself, so no joystick events are needed in
        // the queue.
        SDL_JoystickEventState(SDL_IGNORE);
        // The result is ignored because controllers can still be read without force feedback.
        pSystem->StartSubsystem(SDL_INIT_HAPTIC);
    }
    return pSystem;
}

InputSystem::~InputSystem() {
    // Last started, first stopped: haptics go before the joysticks they build on.
    for (; !m_Subsystems.empty(); m_Subsystems.pop_back()) {
        SDL_QuitSubSystem(m_Subsystems.back());
    }
}

std::unique_ptr<Keyboard> InputSystem::CreateKeyboard() const {
    return SDL_WasInit(SDL_INIT_VIDEO) ? std::make_unique<Keyboard>() : nullptr;
}

std::unique_ptr<Mouse> InputSystem::CreateMouse(size_t uBufferSize) const {
    return SDL_WasInit(SDL_INIT_VIDEO) ? std::make_unique<Mouse>(uBufferSize) : nullptr;
}

std::vector<int> InputSystem::ListJoysticks() const {
    std::vector<int> ids;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        ids.push_back(SDL_JoystickGetDeviceInstanceID(i));
    }
    return ids;
}

std::unique_ptr<Joystick> InputSystem::OpenJoystick(int iId) const {
    // For an id that is gone the index is -1, which SDL refuses. The handle is not kept here:
    // Joystick looks it up again by id, and its destructor closes it.
    if (!SDL_JoystickOpen(FindDeviceIndex(iId))) {
        Log("Cannot open a game controller: %s", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<Joystick>(iId);
}

bool InputSystem::StartSubsystem(uint32_t uSubsystem) {
    if (SDL_InitSubSystem(uSubsystem) != 0) {
        Log("Cannot set up input devices: %s", SDL_GetError());
        return false;
    }
    m_Subsystems.push_back(uSubsystem);
    return true;
}

} // namespace plat
