/*
 * Builds a fixed table of effect files from small description makers, then hands each entry to the
 * effect file writer in table order. Shake and Push leave the duration at its default, and
 * FadingOver wraps either one to limit it.
 */
#include "tools/demo_assets/Assets.h"

#include <algorithm>

#include "platform/input/EffectFile.h"

namespace {

using plat::EffectDesc;
using plat::ForceType;

// A wheel feels only forces from the side.
constexpr int32_t FROM_RIGHT = 9000;
constexpr int32_t FROM_LEFT = 27000;

struct strEffectFile {
    const char *szPath;
    std::vector<EffectDesc> effects;
};

EffectDesc Shake(ForceType wave, int32_t iMagnitude, uint32_t uPeriod) {
    return {.type = wave, .iDirection = FROM_RIGHT, .iMagnitude = iMagnitude, .uPeriod = uPeriod};
}

EffectDesc Push(int32_t iDirection, int32_t iMagnitude) {
    return {.type = ForceType::Constant, .iDirection = iDirection, .iMagnitude = iMagnitude};
}

// Takes the description by value, so the caller's copy stays as it was. The fade is half the
// duration, rounded down: 150 gives 75, 600 gives 300.
EffectDesc FadingOver(uint32_t uDuration, EffectDesc desc) {
    desc.uDuration = uDuration;
    desc.uFadeTime = uDuration / 2;
    return desc;
}

} // namespace

// The game holds ten effects in all; these are eight.
bool WriteForceFeedbackEffects() {
    const strEffectFile files[] = {
        {"effects\\ff\\slizg.ffe", {Shake(ForceType::Sine, 1500, 25)}},
        {"effects\\ff\\zwir.ffe",
         {Shake(ForceType::Triangle, 2500, 70), Shake(ForceType::Sine, 1200, 43)}},
        {"effects\\ff\\spring.ffe",
         {{.type = ForceType::Spring, .iDirection = FROM_RIGHT, .iMagnitude = 4000}}},
        {"effects\\ff\\hit0.ffe", {FadingOver(150, Push(FROM_LEFT, 5000))}},
        {"effects\\ff\\hit1.ffe", {FadingOver(150, Push(FROM_RIGHT, 5000))}},
        {"effects\\ff\\hitbig.ffe",
         {FadingOver(250, Push(FROM_LEFT, 8000)),
          FadingOver(600, Shake(ForceType::Sine, 6000, 90))}},
    };
    // Stops at the first file that fails, so the entries after it are not written in that run.
    return std::ranges::all_of(files, [](const strEffectFile &file) {
        return plat::WriteEffectFile(file.szPath, file.effects);
    });
}
