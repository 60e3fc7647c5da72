/*
 * Plugs a virtual device into SDL and drives it through SDL's own calls, so input code sees it as
 * it would real hardware. The constructor attaches and opens the device and keeps only its
 * instance id, from which the setters fetch the SDL handle each time. A file-wide list of living
 * objects lets FindHaptic get from such an id to the recorder.
 */
#include "platform/input/VirtualJoystick.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/DeviceIndex.h"

namespace plat {
namespace {

std::vector<const VirtualJoystick *> s_Attached;

} // namespace

VirtualJoystick::VirtualJoystick(const VirtualJoystickDesc &desc) {
    SDL_VirtualJoystickDesc native{};
    native.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    native.name = desc.szName;
    native.naxes = static_cast<Uint16>(desc.iAxes);
    native.nbuttons = static_cast<Uint16>(desc.iButtons);
    native.nhats = static_cast<Uint16>(desc.iHats);

    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    m_iId = SDL_JoystickInstanceID(SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&native)));
    if (desc.bForceFeedback) {
        m_pHaptic = std::make_shared<RecordingHaptic>();
    }
    s_Attached.push_back(this);
}

VirtualJoystick::~VirtualJoystick() {
    // The list holds bare pointers, so the entry goes before the object does.
    std::erase(s_Attached, this);
    SDL_JoystickClose(SDL_JoystickFromInstanceID(m_iId));
    // SDL detaches by device index, which shifts as devices come and go, so it is looked up only
    // now.
    SDL_JoystickDetachVirtual(FindDeviceIndex(m_iId));
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualJoystick::SetAxis(JoystickAxis axis, int16_t iValue) {
    SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(m_iId), axis, iValue);
}

void VirtualJoystick::SetButton(int iButton, bool bDown) {
    SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(m_iId), iButton, bDown);
}

void VirtualJoystick::SetHat(int iHat, int iRight, int iAhead) {
    // One sign per direction rules out opposite bits: iRight 1 with iAhead -1 gives 2 | 4 = 6, and
    // two zeros give the centred hat.
    const int iBits = (iRight > 0 ? SDL_HAT_RIGHT : 0) | (iRight < 0 ? SDL_HAT_LEFT : 0) |
                      (iAhead > 0 ? SDL_HAT_UP : 0) | (iAhead < 0 ? SDL_HAT_DOWN : 0);
    SDL_JoystickSetVirtualHat(SDL_JoystickFromInstanceID(m_iId), iHat, static_cast<Uint8>(iBits));
}

std::shared_ptr<Haptic> VirtualJoystick::FindHaptic(int iId) {
    const auto it = std::ranges::find(s_Attached, iId, &VirtualJoystick::m_iId);
    return it != s_Attached.end() ? (*it)->m_pHaptic : nullptr;
}

} // namespace plat
