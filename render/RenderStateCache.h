// render/RenderStateCache.h: the technique being drawn with, and the states that the scene passes
// switch from texture to texture
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"
#include "render/EffectRecord.h"

// The flags tell the truth only while these states are changed through here, so the techniques
// of the scene passes assign none of them. Needs the device.
class ERenderStateCache : plat::NoCopy {
public:
    // Ends the active technique, which must be one of the same effect, and begins pass 0 of this
    // one. After a failure none is active and the device refuses the pass's draws. bReset forgets
    // that the alpha test is on, without touching the device.
    bool BeginTechnique(fx::Effect *pEffect, fx::TechniqueHandle hTechnique, bool bReset);
    bool BeginTechniqueByName(fx::Effect *pEffect, const char *szName, bool bReset);
    void EndTechnique(fx::Effect *pEffect);

    // The modes of transparent and of translucent textures; turning one on turns the other off.
    // Each also sets its switch in the effect.
    void AlphaTestOn(HEFFECT hEffect);
    void AlphaTestOff(HEFFECT hEffect);
    void TranslucentOn(HEFFECT hEffect);
    void TranslucentOff(HEFFECT hEffect); // leaves depth writes off

    void ResetCulling();       // on, whatever the flag says
    void SetCulling(bool bOn); // reaches the device only on a change

    // Wrapping, with the filter of the texture quality, on the first stages.
    void SetupSamplers(uint32_t uCount, int iUnused = 0);

    // A stage that does not exist is ignored. The second is the passes' entry for cube maps.
    void SetTexture(uint32_t uStage, gfx::Texture *pTexture);
    void SetTextureB(uint32_t uStage, gfx::Texture *pTexture) { SetTexture(uStage, pTexture); }

    fx::TechniqueHandle GetTechnique() const { return m_hTechnique; }
    bool IsTechniqueActive() const { return m_bTechniqueActive; }
    bool IsAlphaTestOn() const { return m_bAlphaTestOn; }
    bool IsTranslucentOn() const { return m_bTranslucentOn; }

private:
    fx::TechniqueHandle m_hTechnique = nullptr;
    bool m_bTechniqueActive = false;
    bool m_bCullingOn = false;
    bool m_bAlphaTestOn = false;
    bool m_bTranslucentOn = false;
};

extern ERenderStateCache g_RenderStateCache;
