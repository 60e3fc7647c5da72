// platform/input/SdlHaptic.h: force feedback on real hardware; private to the layer
#pragma once

#include <SDL2/SDL_haptic.h>

#include <memory>

#include "platform/input/Haptic.h"

namespace plat {

// Null when the joystick has no force feedback. It must be released before the joystick is closed.
std::unique_ptr<Haptic> OpenSdlHaptic(SDL_Joystick *pJoystick);

SDL_HapticEffect ToSdlEffect(const EffectDesc &desc);

} // namespace plat
