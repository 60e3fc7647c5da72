// platform/input/EffectDesc.h: the description of one force-feedback effect
#pragma once

#include <cstdint>

namespace plat {

constexpr uint32_t FORCE_FOREVER = 0xFFFFFFFF; // as a duration or a number of iterations
constexpr int32_t FORCE_MAX = 10000;           // the strongest force the device has
constexpr int32_t FORCE_FULL_TURN = 36000;

// The values are stored in effect files.
enum class ForceType : uint32_t {
    Constant = 1,
    Ramp = 2,

    // Waves
    Sine = 3,
    Triangle = 4,
    SawtoothUp = 5,
    SawtoothDown = 6,

    // Conditions: they resist the position, speed, acceleration or motion of the axes
    Spring = 7,
    Damper = 8,
    Inertia = 9,
    Friction = 10,
};

// Times are in milliseconds.
struct EffectDesc {
    ForceType type = ForceType::Constant;
    uint32_t uDuration = FORCE_FOREVER;
    int32_t iDirection = 0;    // where the force comes from: 1/100 degree clockwise from ahead
    int32_t iMagnitude = 0;    // -FORCE_MAX..FORCE_MAX; a ramp's start, a condition's coefficient
    int32_t iEndMagnitude = 0; // of a ramp
    uint32_t uPeriod = 0;      // of a wave
    uint32_t uAttackTime = 0;  // to rise from nothing; not for conditions
    uint32_t uFadeTime = 0;    // to die away before the end; not for conditions

    bool operator==(const EffectDesc &) const = default;
};

} // namespace plat
