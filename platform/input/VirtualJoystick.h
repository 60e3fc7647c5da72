// platform/input/VirtualJoystick.h: a game controller for tests, plugged into SDL like a real one
#pragma once

#include <memory>

#include "platform/input/Joystick.h"
#include "platform/input/RecordingHaptic.h"

namespace plat {

struct VirtualJoystickDesc {
    const char *szName = "Virtual wheel";
    int iAxes = 2; // the first of JoystickAxis, so seven or more include a slider
    int iButtons = 4;
    int iHats = 0;
    bool bForceFeedback = false;
};

// Attached for as long as the object lives.
class VirtualJoystick : NoCopy {
public:
    explicit VirtualJoystick(const VirtualJoystickDesc &desc = {});
    ~VirtualJoystick();

    void SetAxis(JoystickAxis axis, int16_t iValue);
    void SetButton(int iButton, bool bDown);
    void SetHat(int iHat, int iRight, int iAhead); // -1, 0 or 1 each

    RecordingHaptic *GetHaptic() const { return m_pHaptic.get(); } // null without force feedback

    // Null unless the id is that of a virtual joystick with force feedback.
    static std::shared_ptr<Haptic> FindHaptic(int iId);

private:
    int m_iId = -1;
    std::shared_ptr<RecordingHaptic> m_pHaptic;
};

} // namespace plat
