/*
 * Plays effects through SDL's haptic interface. Upload has ToSdlEffect translate an EffectDesc,
 * which picks a builder by type, and passes the result to SDL. The number SDL returns then
 * identifies the effect in the other calls. MakeEffect fills the fields the builders share, and
 * each builder adds its own.
 */
#include "platform/input/SdlHaptic.h"

#include <algorithm>

namespace plat {
namespace {

// Durations and iteration counts are handed to SDL unconverted, so both sides must use the same
// value for endless.
static_assert(FORCE_FOREVER == SDL_HAPTIC_INFINITY);

constexpr int NUM_CONDITION_AXES = 2;

class SdlHaptic final : public Haptic {
public:
    // Takes over the handle, which the destructor closes.
    explicit SdlHaptic(SDL_Haptic *pNative) : m_pNative(pNative) {}
    ~SdlHaptic() override { SDL_HapticClose(m_pNative); }

    std::optional<int> Upload(const EffectDesc &desc) override {
        SDL_HapticEffect effect = ToSdlEffect(desc);
        const int iEffect = SDL_HapticNewEffect(m_pNative, &effect);
        // SDL reports failure as a negative number, for instance when the device has no room for
        // the effect or does not support it.
        return iEffect >= 0 ? std::optional(iEffect) : std::nullopt;
    }

    void Erase(int iEffect) override { SDL_HapticDestroyEffect(m_pNative, iEffect); }

    bool Run(int iEffect, uint32_t uIterations) override {
        return SDL_HapticRunEffect(m_pNative, iEffect, uIterations) == 0;
    }

    void Stop(int iEffect) override { SDL_HapticStopEffect(m_pNative, iEffect); }

private:
    SDL_Haptic *const m_pNative;
};

Sint16 ToLevel(int32_t iMagnitude) {
    // Multiplies before dividing to keep precision: 10000 gives 32767 and -5000 gives -16383. The
    // magnitude must lie within -FORCE_MAX..FORCE_MAX, where the product fits 32 bits and the
    // result fits a Sint16.
    return static_cast<Sint16>(iMagnitude * SDL_MAX_SINT16 / FORCE_MAX);
}

Uint16 ToShortTime(uint32_t uMilliseconds) {
    // SDL keeps these times in 16 bits and allows at most 32767. Longer ones are cut to that,
    // where a bare cast would wrap 70000 round to 4464.
    return static_cast<Uint16>(std::min<uint32_t>(uMilliseconds, SDL_MAX_SINT16));
}

// SDL's effect structures name their common fields alike but share no base.
template <typename Effect>
Effect MakeEffect(Uint16 uType, const EffectDesc &desc) {
    Effect effect{};
    effect.type = uType;
    // SDL's polar direction also counts hundredths of a degree clockwise and names where the force
    // comes from, so the value needs no conversion.
    effect.direction = {SDL_HAPTIC_POLAR, {desc.iDirection, 0, 0}};
    effect.length = desc.uDuration;
    // SDL_HapticCondition has no envelope, so for it this block is left out at compile time and
    // the attack and fade times are ignored.
    if constexpr (requires { effect.attack_length; }) {
        effect.attack_length = ToShortTime(desc.uAttackTime);
        effect.fade_length = ToShortTime(desc.uFadeTime);
    }
    return effect;
}

SDL_HapticEffect MakeConstant(const EffectDesc &desc) {
    auto constant = MakeEffect<SDL_HapticConstant>(SDL_HAPTIC_CONSTANT, desc);
    constant.level = ToLevel(desc.iMagnitude);
    return {.constant = constant};
}

SDL_HapticEffect MakeRamp(const EffectDesc &desc) {
    auto ramp = MakeEffect<SDL_HapticRamp>(SDL_HAPTIC_RAMP, desc);
    ramp.start = ToLevel(desc.iMagnitude);
    ramp.end = ToLevel(desc.iEndMagnitude);
    return {.ramp = ramp};
}

SDL_HapticEffect MakeWave(Uint16 uType, const EffectDesc &desc) {
    auto wave = MakeEffect<SDL_HapticPeriodic>(uType, desc);
    wave.magnitude = ToLevel(desc.iMagnitude);
    // The period shares the limit of the envelope times, so a wave cannot be slower than 32.767
    // seconds.
    wave.period = ToShortTime(desc.uPeriod);
    return {.periodic = wave};
}

SDL_HapticEffect MakeCondition(Uint16 uType, const EffectDesc &desc) {
    auto condition = MakeEffect<SDL_HapticCondition>(uType, desc);
    for (int iAxis = 0; iAxis < NUM_CONDITION_AXES; ++iAxis) {
        // Saturation caps the force of a condition. At the 0 left by the initialisation there
        // would be no force to feel, so the full range is allowed and the coefficient alone sets
        // the strength. Both sides get equal values, which makes the effect symmetrical about the
        // centre.
        condition.left_sat[iAxis] = condition.right_sat[iAxis] = SDL_MAX_UINT16;
        condition.left_coeff[iAxis] = condition.right_coeff[iAxis] = ToLevel(desc.iMagnitude);
    }
    return {.condition = condition};
}

} // namespace

std::unique_ptr<Haptic> OpenSdlHaptic(SDL_Joystick *pJoystick) {
    // Null when the joystick has no haptic device that SDL can open, and Joystick::CreateEffect
    // then returns null too.
    SDL_Haptic *pNative = SDL_HapticOpenFromJoystick(pJoystick);
    return pNative ? std::make_unique<SdlHaptic>(pNative) : nullptr;
}

SDL_HapticEffect ToSdlEffect(const EffectDesc &desc) {
    // Without a default case, compilers can warn when a new ForceType is not handled here. A value
    // outside the enumeration falls through to the zeroed effect at the end.
    switch (desc.type) {
    case ForceType::Constant:
        return MakeConstant(desc);
    case ForceType::Ramp:
        return MakeRamp(desc);
    case ForceType::Sine:
        return MakeWave(SDL_HAPTIC_SINE, desc);
    case ForceType::Triangle:
        return MakeWave(SDL_HAPTIC_TRIANGLE, desc);
    case ForceType::SawtoothUp:
        return MakeWave(SDL_HAPTIC_SAWTOOTHUP, desc);
    case ForceType::SawtoothDown:
        return MakeWave(SDL_HAPTIC_SAWTOOTHDOWN, desc);
    case ForceType::Spring:
        return MakeCondition(SDL_HAPTIC_SPRING, desc);
    case ForceType::Damper:
        return MakeCondition(SDL_HAPTIC_DAMPER, desc);
    case ForceType::Inertia:
        return MakeCondition(SDL_HAPTIC_INERTIA, desc);
    case ForceType::Friction:
        return MakeCondition(SDL_HAPTIC_FRICTION, desc);
    }
    return {};
}

} // namespace plat
