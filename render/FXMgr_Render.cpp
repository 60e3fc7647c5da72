// The drawing side of the effect manager: sprite colours from their keys.
#include "render/FXMgr.h"

#include <algorithm>

#include "shell/Numbers.h"

namespace {

// Where age a lies among the keys: key i and the fraction t of the way to key i + 1, or the last
// key alone once a is past every key time.
struct strKeySpan {
    uint32_t i = 0;
    float t = 0.0f;
    bool bPastLast = false;
};

uint32_t KeysInUse(uint32_t dwCount) {
    return std::min<uint32_t>(dwCount, MAX_FX_KEYS);
}

strKeySpan FindKeySpan(const float (&times)[MAX_FX_KEYS], uint32_t dwCount, float a) {
    for (uint32_t i = 0; i + 1 < dwCount; i++) {
        if (times[i + 1] > a) {
            const float fLength = times[i + 1] - times[i];
            return {i, fLength != 0.0f ? (a - times[i]) / fLength : 0.0f, false};
        }
    }
    return {dwCount - 1, 0.0f, true};
}

// 0 at the start of the life, 1 at its end.
float Age(const strFX &fx) {
    return 1.0f - fx.m_fLifeFraction;
}

uint32_t ToAlphaByte(float fAlpha) {
    return static_cast<uint32_t>(std::clamp(fAlpha, 0.0f, 255.0f)) << 24;
}

} // namespace

uint32_t EFXMgr::GetAlpha(const strFX *pFX) const {
    const uint32_t dwCount = KeysInUse(pFX->dwAlpha);
    const float a = Age(*pFX);
    if (dwCount < 2) {
        return ToAlphaByte(pFX->Alpha[0]);
    }
    // Two keys run over the whole life, whatever their times say.
    if (dwCount == 2) {
        return ToAlphaByte(LerpClamped(pFX->Alpha[0], pFX->Alpha[1], a));
    }
    const strKeySpan span = FindKeySpan(pFX->Alpha_Time, dwCount, a);
    if (span.bPastLast) {
        return ToAlphaByte(pFX->Alpha[span.i]);
    }
    return ToAlphaByte(LerpClamped(pFX->Alpha[span.i], pFX->Alpha[span.i + 1], span.t));
}

uint32_t EFXMgr::GetColor(const strFX *pFX) const {
    const uint32_t dwCount = KeysInUse(pFX->dwColor);
    const float a = Age(*pFX);
    const auto key = [pFX](uint32_t i) { return VectorToColor(&pFX->Color[i], false); };
    if (dwCount < 2) {
        return key(0);
    }
    if (dwCount == 2) {
        return LerpColor(key(0), key(1), a);
    }
    const strKeySpan span = FindKeySpan(pFX->Color_Time, dwCount, a);
    if (span.bPastLast) {
        return key(span.i);
    }
    return LerpColor(key(span.i), key(span.i + 1), span.t);
}

void EFXMgr::PrepareRender() {
    for (unsigned uSlot = 1; uSlot < MAX_FX; uSlot++) {
        strFX &fx = m_Effects[uSlot];
        if (!fx.m_bUsed) {
            continue;
        }
        // Blood drops keep the colour they started with.
        if (fx.m_iType == FX_SPRITE) {
            fx.m_dwColor = GetColor(&fx) | GetAlpha(&fx);
        }
        if ((fx.m_iType == FX_SPRITE || fx.m_iType == FX_BLOOD_DROP) &&
            fx.m_fCameraDistance > fx.m_fFarDistance) {
            m_iDrawnCount--;
        }
        // TODO: collect the sprites by texture and write their quads, the sheet windows and the
        // distortion quads.
    }
}

void EFXMgr::Render() {
    // TODO: draw the spark streaks and the sprites in their three blends.
}
