/*
 * Stepping, blending and colour packing on plain values, with the colour functions sharing
 * ToChannel to get each byte.
 */
#include "shell/Numbers.h"

#include <algorithm>

#include "platform/os/Number.h"
#include "platform/os/Random.h"

namespace {

constexpr int CHANNEL_MAX = 255;

// The clamp keeps an oversized value out of the neighbouring bytes, and the unsigned result lets
// 255 be shifted by 24.
uint32_t ToChannel(float fValue) {
    return std::clamp(plat::TruncateToInt(fValue), 0, CHANNEL_MAX);
}

} // namespace

void MoveTowards(float *pfValue, float fTarget, float fStep) {
    if (!pfValue) {
        return;
    }
    // The comparison picks the direction, so fStep must not be negative. From 0.9 to 1.0 with step
    // 0.25 the result is 1.0.
    if (*pfValue < fTarget) {
        *pfValue = std::min(*pfValue + fStep, fTarget);
    } else if (*pfValue > fTarget) {
        *pfValue = std::max(*pfValue - fStep, fTarget);
    }
}

float LerpClamped(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

uint32_t LerpColor(uint32_t uFrom, uint32_t uTo, float t) {
    uint32_t uColor = 0;
    for (const int iShift : {0, 8, 16, 24}) {
        const auto fFrom = static_cast<float>((uFrom >> iShift) & CHANNEL_MAX);
        const auto fTo = static_cast<float>((uTo >> iShift) & CHANNEL_MAX);
        // Halfway from 0 to 255 is 127.5, stored as 127.
        uColor |= ToChannel(LerpClamped(fFrom, fTo, t)) << iShift;
    }
    return uColor;
}

uint32_t VectorToColor(const DV *pvColor, bool bUnit) {
    if (!pvColor) {
        return 0;
    }
    const float fScale = bUnit ? CHANNEL_MAX : 1.0f;
    return ToChannel(pvColor->x * fScale) << 16 | ToChannel(pvColor->y * fScale) << 8 |
           ToChannel(pvColor->z * fScale);
}

float RandomFloat(float fLimit) {
    // Dividing by one more than the largest draw keeps the quotient below 1.
    return fLimit * (static_cast<float>(plat::Random()) / (plat::MAX_RANDOM + 1));
}
