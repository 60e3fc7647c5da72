// platform/input/DeviceIndex.h: SDL's two ways to name a joystick; private to the layer
#pragma once

#include <SDL.h>

namespace plat {

// An id lasts; an index changes as devices come and go. -1 when the device is gone.
inline int FindDeviceIndex(SDL_JoystickID iId) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == iId) {
            return i;
        }
    }
    return -1;
}

} // namespace plat
