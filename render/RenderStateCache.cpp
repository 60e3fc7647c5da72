/*
 * Tracks which effect technique is active and moves blending, alpha test, culling, sampler and
 * texture settings onto the device. Each mode change writes two places, the device's render states
 * and a boolean switch in the effect, and then records the result in a flag. The flags let one
 * mode close the other before it starts and let SetCulling skip repeated requests. A pass begins a
 * technique first, switches modes as its textures need, and ends the technique with the effect
 * that began it.
 */
#include "render/RenderStateCache.h"

#include <algorithm>

#include "platform/gfx/Device.h"
#include "render/D3DMain.h"
#include "shell/Config.h"

ERenderStateCache g_RenderStateCache;

namespace {

constexpr uint8_t TRANSPARENT_ALPHA_REF = 128;
constexpr int MAX_ANISOTROPY = 4;
constexpr uint32_t STAGES = gfx::MAX_SAMPLERS;

void BlendBySourceAlpha(gfx::RenderStates &states) {
    states.bAlphaBlendEnable = true;
    states.srcBlend = gfx::Blend::SrcAlpha;
    states.destBlend = gfx::Blend::InvSrcAlpha;
    states.blendOp = gfx::BlendOp::Add;
}

// The caller names the switch by a pointer to a member of strEffect, so one helper serves both
// modes. With a null effect only the device's states change.
void SetSwitch(HEFFECT hEffect, const fx::ParameterHandle strEffect::*pSwitch, bool bOn) {
    if (hEffect) {
        hEffect->pEffect->SetBool(hEffect->*pSwitch, bOn);
    }
}

} // namespace

bool ERenderStateCache::BeginTechnique(fx::Effect *pEffect, fx::TechniqueHandle hTechnique,
                                       bool bReset) {
    if (!pEffect) {
        return false;
    }
    // A null effect has already returned and left the running technique alone. From here on, every
    // failure leaves none marked as active.
    EndTechnique(pEffect);
    g_pD3DInterface->SetProgram(nullptr);
    g_pD3DInterface->SetFvf(0);

    if (!pEffect->SetTechnique(hTechnique)) {
        return false;
    }
    m_hTechnique = hTechnique;
    if (pEffect->Begin() == 0 || !pEffect->BeginPass(0)) {
        return false;
    }

    m_bTechniqueActive = true;
    if (bReset) {
        m_bAlphaTestOn = false;
    }
    return true;
}

bool ERenderStateCache::BeginTechniqueByName(fx::Effect *pEffect, const char *szName, bool bReset) {
    return pEffect && BeginTechnique(pEffect, pEffect->GetTechniqueByName(szName), bReset);
}

void ERenderStateCache::EndTechnique(fx::Effect *pEffect) {
    if (!pEffect || !m_bTechniqueActive) {
        return;
    }
    pEffect->EndPass();
    pEffect->End();
    m_bTechniqueActive = false;
    m_hTechnique = nullptr;
}

void ERenderStateCache::AlphaTestOn(HEFFECT hEffect) {
    // This has to come first: TranslucentOff clears blending and the alpha test, so running it
    // later would undo the states set below.
    if (m_bTranslucentOn) {
        TranslucentOff(hEffect);
    }
    gfx::RenderStates &states = g_pD3DInterface->EditRenderStates();
    BlendBySourceAlpha(states);
    states.uAlphaRef = TRANSPARENT_ALPHA_REF;
    states.bAlphaTestEnable = true;
    // The comparison is strict: an alpha of 128 is rejected and 129 is drawn.
    states.alphaFunc = gfx::Compare::Greater;
    SetSwitch(hEffect, &strEffect::g_bDrawTransparent, true);
    m_bAlphaTestOn = true;
}

void ERenderStateCache::AlphaTestOff(HEFFECT hEffect) {
    gfx::RenderStates &states = g_pD3DInterface->EditRenderStates();
    states.bAlphaBlendEnable = false;
    states.bAlphaTestEnable = false;
    states.alphaFunc = gfx::Compare::Always;
    SetSwitch(hEffect, &strEffect::g_bDrawTransparent, false);
    m_bAlphaTestOn = false;
}

void ERenderStateCache::TranslucentOn(HEFFECT hEffect) {
    if (m_bAlphaTestOn) {
        AlphaTestOff(hEffect);
    }
    gfx::RenderStates &states = g_pD3DInterface->EditRenderStates();
    BlendBySourceAlpha(states);
    states.uAlphaRef = 0;
    states.bAlphaTestEnable = false;
    states.alphaFunc = gfx::Compare::Always;
    // Depth is still tested but not written, so a translucent surface does not hide what is drawn
    // behind it later.
    states.bZWriteEnable = false;
    SetSwitch(hEffect, &strEffect::g_bDrawTranslucent, true);
    m_bTranslucentOn = true;
}

void ERenderStateCache::TranslucentOff(HEFFECT hEffect) {
    gfx::RenderStates &states = g_pD3DInterface->EditRenderStates();
    states.bAlphaBlendEnable = false;
    states.bAlphaTestEnable = false;
    SetSwitch(hEffect, &strEffect::g_bDrawTranslucent, false);
    m_bTranslucentOn = false;
}

void ERenderStateCache::ResetCulling() {
    g_pD3DInterface->EditRenderStates().cullMode = gfx::Cull::CounterClockwise;
    m_bCullingOn = true;
}

void ERenderStateCache::SetCulling(bool bOn) {
    // The flag starts as false, so SetCulling(false) does nothing until ResetCulling or
    // SetCulling(true) has run.
    if (bOn == m_bCullingOn) {
        return;
    }
    g_pD3DInterface->EditRenderStates().cullMode =
        bOn ? gfx::Cull::CounterClockwise : gfx::Cull::None;
    m_bCullingOn = bOn;
}

void ERenderStateCache::SetupSamplers(uint32_t uCount, int) {
    gfx::SamplerStates sampler = {.addressU = gfx::Address::Wrap,
                                  .addressV = gfx::Address::Wrap,
                                  .fMipLodBias = 0.0f,
                                  .iMaxAnisotropy = MAX_ANISOTROPY};
    sampler.SetFilters(g_Config.ModelTextureQuality == 0 ? gfx::Filter::Anisotropic
                                                         : gfx::Filter::Linear);
    // A count above the number of stages is cut down to it. A count of 2 sets stages 0 and 1 and
    // leaves the others as they were.
    for (uint32_t uStage = 0; uStage < std::min(uCount, STAGES); ++uStage) {
        g_pD3DInterface->EditSampler(static_cast<int>(uStage)) = sampler;
    }
}

void ERenderStateCache::SetTexture(uint32_t uStage, gfx::Texture *pTexture) {
    if (uStage < STAGES) {
        g_pD3DInterface->SetTexture(static_cast<int>(uStage), pTexture);
    }
}
