// platform/input/ForceEffect.h: a force-feedback effect that lies ready on a controller
#pragma once

#include <cstdint>

#include "platform/input/Haptic.h"

namespace plat {

// Made by Joystick::CreateEffect, and must not outlive that joystick.
class ForceEffect : NoCopy {
public:
    ForceEffect(Haptic *pHaptic, int iEffect, uint32_t uDuration);
    ~ForceEffect();

    void Start(uint32_t uIterations); // or FORCE_FOREVER
    void Stop();
    bool IsPlaying() const;

private:
    Haptic *const m_pHaptic;
    const int m_iEffect;
    const uint32_t m_uDuration;

    // The kernel's drivers cannot be asked what is playing, so the effect keeps its own time.
    int64_t m_iStartTime = 0;
    double m_dPlaySeconds = 0.0;
};

} // namespace plat
