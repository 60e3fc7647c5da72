// platform/input/Joystick.h: a game controller: wheel, stick or pad
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Device.h"
#include "platform/input/ForceEffect.h"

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
