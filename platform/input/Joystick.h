// platform/input/Joystick.h: a game controller: wheel, stick or pad
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/input/Device.h"
#include "platform/input/ForceEffect.h"
#include "platform/input/JoystickState.h"

namespace plat {

// Made by InputSystem::OpenJoystick, and must not outlive that system.
class Joystick final : public InputDevice {
public:
    explicit Joystick(int iId);
    ~Joystick() override;

    bool IsAttached() const override;
    const std::string &GetProductName() const { return m_sName; }

    // What the two ends of every axis read as.
    void SetAxisRange(int32_t iMin, int32_t iMax);

    InputResult Poll(JoystickState *pState); // leaves *pState alone when it fails

    // Null when the controller has no force feedback, or cannot play or hold this effect.
    std::unique_ptr<ForceEffect> CreateEffect(const EffectDesc &desc);

private:
    int32_t ScaleAxis(int iRawValue) const;

    const int m_iId;
    std::string m_sName;
    std::vector<JoystickAxis> m_Axes; // in the order in which the driver numbers them
    int32_t m_iAxisMin = 0;
    int32_t m_iAxisMax = 0xFFFF;
    std::shared_ptr<Haptic> m_pHaptic;
};

} // namespace plat
