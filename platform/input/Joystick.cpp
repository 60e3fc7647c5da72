/*
 * Reads a controller through SDL and creates its force effects. The constructor expects the SDL
 * joystick to be open already and works out which axis each SDL axis number stands for. Poll uses
 * that table to fill a JoystickState. The SDL handle is not stored but looked up by instance id
 * whenever it is needed, and closed in the destructor.
 */
#include "platform/input/Joystick.h"

#include <SDL.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "platform/input/SdlHaptic.h"
#include "platform/input/VirtualJoystick.h"

namespace plat {
namespace {

// The kernel numbers its first axes as we do, and reports sliders as throttle and rudder.
static_assert(JOYSTICK_X == ABS_X && JOYSTICK_SLIDER_0 == ABS_THROTTLE &&
              JOYSTICK_SLIDER_1 == ABS_RUDDER);

// Bit n: the device has axis n. SDL only counts axes, so the kernel is asked which they are. A
// device that cannot be asked is taken to leave none out.
uint8_t QueryAxisMask(const char *szDevicePath) {
    constexpr uint8_t ALL_AXES = 0xFF;
    const int iFile = szDevicePath ? open(szDevicePath, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (iFile < 0) {
        return ALL_AXES;
    }
    uint8_t uMask = 0;
    // The single byte receives bits 0 to 7, which are the eight axes of JoystickAxis. Higher axes
    // of the kernel are not asked for.
    const bool bAnswered = ioctl(iFile, EVIOCGBIT(EV_ABS, sizeof uMask), &uMask) >= 0;
    close(iFile);
    return bAnswered ? uMask : ALL_AXES;
}

std::vector<JoystickAxis> ListAxes(SDL_Joystick *pNative) {
    const uint8_t uMask = QueryAxisMask(SDL_JoystickPath(pNative));
    std::vector<JoystickAxis> axes;
    // SDL's axis i is taken to be the i-th bit set in the mask. With mask 0x43 and three axes,
    // SDL's axes 0, 1 and 2 become X, Y and slider 0. The limit on the size matters when the mask
    // is ALL_AXES: a device with two axes then gets just X and Y.
    for (int i = 0; i < NUM_JOYSTICK_AXES && std::ssize(axes) < SDL_JoystickNumAxes(pNative); ++i) {
        if (uMask & (1u << i)) {
            axes.push_back(static_cast<JoystickAxis>(i));
        }
    }
    return axes;
}

uint32_t HatToAngle(Uint8 uHat) {
    constexpr Uint8 CLOCKWISE[] = {SDL_HAT_UP,   SDL_HAT_RIGHTUP,  SDL_HAT_RIGHT, SDL_HAT_RIGHTDOWN,
                                   SDL_HAT_DOWN, SDL_HAT_LEFTDOWN, SDL_HAT_LEFT,  SDL_HAT_LEFTUP};
    constexpr uint32_t STEP = 4500;
    // The position in the table times 45 degrees is the angle: SDL_HAT_RIGHT is at index 2 and
    // gives 9000. The centred hat is not in the table and so ends up as HAT_CENTRED.
    const Uint8 *pFound = std::ranges::find(CLOCKWISE, uHat);
    return pFound != std::end(CLOCKWISE) ? static_cast<uint32_t>(pFound - CLOCKWISE) * STEP
                                         : HAT_CENTRED;
}

} // namespace

Joystick::Joystick(int iId) : m_iId(iId) {
    SDL_Joystick *pNative = SDL_JoystickFromInstanceID(m_iId);
    if (const char *szName = SDL_JoystickName(pNative)) {
        m_sName = szName;
    }
    m_Axes = ListAxes(pNative);
}

Joystick::~Joystick() {
    // The haptic device may have been opened from this joystick, so it is released before the
    // joystick is closed.
    m_pHaptic.reset();
    SDL_JoystickClose(SDL_JoystickFromInstanceID(m_iId));
}

bool Joystick::IsAttached() const {
    return SDL_JoystickGetAttached(SDL_JoystickFromInstanceID(m_iId));
}

void Joystick::SetAxisRange(int32_t iMin, int32_t iMax) {
    m_iAxisMin = iMin;
    m_iAxisMax = iMax;
}

InputResult Joystick::Poll(JoystickState *pState) {
    // The update comes before the check, so that a controller unplugged since the last poll is
    // noticed now. It also refreshes the values read below.
    SDL_JoystickUpdate();
    if (const InputResult result = CheckAcquired(); result != InputResult::Ok) {
        return result;
    }

    // *pState is touched only from here on, after the last way to fail. Clearing it first gives
    // axes and buttons that the controller lacks their 0.
    SDL_Joystick *pNative = SDL_JoystickFromInstanceID(m_iId);
    *pState = {};
    for (int i = 0; i < std::ssize(m_Axes); ++i) {
        pState->iAxes[m_Axes[i]] = ScaleAxis(SDL_JoystickGetAxis(pNative, i));
    }
    const int iHats = SDL_JoystickNumHats(pNative);
    for (int i = 0; i < NUM_JOYSTICK_HATS; ++i) {
        pState->uHats[i] = i < iHats ? HatToAngle(SDL_JoystickGetHat(pNative, i)) : HAT_CENTRED;
    }
    const int iButtons = std::min(SDL_JoystickNumButtons(pNative), NUM_JOYSTICK_BUTTONS);
    for (int i = 0; i < iButtons; ++i) {
        pState->uButtons[i] = SDL_JoystickGetButton(pNative, i) ? INPUT_DOWN : 0;
    }
    return InputResult::Ok;
}

std::unique_ptr<ForceEffect> Joystick::CreateEffect(const EffectDesc &desc) {
    // Opened this late because it switches off the wheel's own centring.
    if (!m_pHaptic) {
        // A haptic device from VirtualJoystick takes precedence, and SDL is asked only when there
        // is none. If both fail the pointer stays null, and the next call tries again.
        m_pHaptic = VirtualJoystick::FindHaptic(m_iId);
    }
    if (!m_pHaptic) {
        m_pHaptic = OpenSdlHaptic(SDL_JoystickFromInstanceID(m_iId));
    }
    const std::optional<int> iEffect = m_pHaptic ? m_pHaptic->Upload(desc) : std::nullopt;
    // The effect gets a plain pointer to the haptic device, which is why it must not outlive the
    // joystick.
    return iEffect ? std::make_unique<ForceEffect>(m_pHaptic.get(), *iEffect, desc.uDuration)
                   : nullptr;
}

int32_t Joystick::ScaleAxis(int iRawValue) const {
    // Maps the raw range -32768..32767 onto 0..1 and then onto the range that was set. With the
    // default 0..0xFFFF, raw -32768 gives 0, raw 0 gives 32768 and raw 32767 gives 65535. A
    // minimum above the maximum simply reverses the axis.
    const double dFraction = static_cast<double>(iRawValue - SDL_JOYSTICK_AXIS_MIN) /
                             (SDL_JOYSTICK_AXIS_MAX - SDL_JOYSTICK_AXIS_MIN);
    return static_cast<int32_t>(std::lround(std::lerp(m_iAxisMin, m_iAxisMax, dFraction)));
}

} // namespace plat
