#include <algorithm>
#include <cmath>

#include "platform/gfx/Device.h"
#include "platform/os/Number.h"
#include "render/CubeShadowMgr.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/Renderer.h"
#include "render/RenderStateCache.h"
#include "render/ScenePass.h"
#include "render/SkyShadowMaps.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/ObjectFlags.h"
#include "world/TexturePaint.h"

using namespace scene;

namespace {

constexpr float PS20_SKY_POWER_CAP = 4.0f;
constexpr float FASTEST_SKY_POWER_CAP = 2.0f;
constexpr float NO_POWER_CAP = 1e30f;
constexpr float TREE_SWAY_RATE = 0.7f;
constexpr float TREE_SWAY = 0.05f;
constexpr float GRASS_SWAY = 7.0f;
constexpr int MAX_SKY_POINT_LIGHTS = 2;
constexpr int CUBE_SHADOW_SIZE = 256;
constexpr plat::Vec4 MENU_AMBIENT = {120.0f / 255.0f, 110.0f / 255.0f, 110.0f / 255.0f, 0.0f};

// The cascades with the sky light as the static meshes take it.
void SetCascadeConstants(HEFFECT hEffect, int iCascades, float fPowerCap) {
    scene::SetCascadeConstants(hEffect, iCascades, GetSkyLightDirection(),
                               GetSkyLightDiffuse(fPowerCap));
}

void SetSwayValues(fx::Effect &effect, const float *pfPhase) {
    effect.SetFloat("g_fGrassX0", GRASS_SWAY * std::sin(pfPhase[0]));
    effect.SetFloat("g_fGrassZ0", GRASS_SWAY * std::sin(pfPhase[2]));
    effect.SetFloat("g_fGrassX1", GRASS_SWAY * std::sin(pfPhase[1]));
    effect.SetFloat("g_fGrassZ1", GRASS_SWAY * std::sin(pfPhase[3]));
}

// Up to iMax of the object's lights, with their cube maps from stage 3 on.
void SetPointLights(HEFFECT hEffect, const strObject &object, int iMax, bool bBindMaps) {
    fx::Effect &effect = *hEffect->pEffect;
    strShaderBlock &block = const_cast<strShaderBlock &>(g_EngineObject.GetShaderBlock(object.m_iSlot));
    block.m_iNumShaderLights = std::min(block.m_iNumShaderLights, iMax);
    const int iCount = block.m_iNumShaderLights;
    bool bOn[MAX_SHADER_LIGHTS] = {};
    bool bShadow[MAX_SHADER_LIGHTS] = {};
    bool bScatter[MAX_SHADER_LIGHTS] = {};
    for (int i = 0; i < iMax; ++i) {
        bOn[i] = block.m_bShaderLightOn[i] != 0 && i < iCount;
        bShadow[i] = block.m_bShaderLightShadow[i] != 0;
        bScatter[i] = block.m_bShaderLightScatter[i] != 0;
        const int iSlot = block.m_iShaderShadowSlot[i];
        if (bBindMaps && bOn[i] && bShadow[i] && iSlot >= 0 && iSlot < MAX_SHADOW_CASTERS) {
            g_RenderStateCache.SetTextureB(FIRST_SHADOW_STAGE + i, g_CubeShadowMgr.GetCubeMap(iSlot));
        }
    }
    effect.SetBoolArray(hEffect->g_bUseLight, std::span(bOn, static_cast<size_t>(iMax)));
    if (iCount <= 0) {
        return;
    }
    const size_t uCount = static_cast<size_t>(iCount);
    effect.SetVector(hEffect->g_fLightPower, {block.m_fShaderLightPower[0], block.m_fShaderLightPower[1],
                                              block.m_fShaderLightPower[2], 0.0f});
    effect.SetVector(hEffect->g_fLightRange, {block.m_fShaderLightRange[0], block.m_fShaderLightRange[1],
                                              block.m_fShaderLightRange[2], 1.0f});
    effect.SetVectorArray(hEffect->g_vLightDiffuse, std::span(block.m_vShaderLightColor, uCount));
    effect.SetVectorArray(hEffect->g_vLightPos, std::span(block.m_vShaderLightPos, uCount));
    effect.SetBoolArray(hEffect->g_bCastShadows, std::span(bShadow, uCount));
    effect.SetBoolArray(hEffect->g_bLinearScatter, std::span(bScatter, uCount));
}

void SetItemDropped(HEFFECT hEffect, const strObject &object, const plat::Vec4 &vDirection) {
    fx::Effect &effect = *hEffect->pEffect;
    effect.SetBool(hEffect->g_bItemDropped, object.item_dropped);
    if (object.item_dropped) {
        effect.SetVector(hEffect->g_vItemDropped, vDirection);
    }
}

// An object's own tint multiplies its colour; an untinted one is drawn as its textures are.
void SetTint(HEFFECT hEffect, const strObject &object) {
    const float *pTint = object.m_fTintColor;
    const plat::Vec4 vTint = object.m_bTinted ? plat::Vec4(pTint[0], pTint[1], pTint[2], pTint[3])
                                              : plat::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    hEffect->pEffect->SetVector(hEffect->g_vTintColor, vTint);
}

// A painted object, such as another driver's tractor, wears its paint over its textures' colours.
void SetPaint(HEFFECT hEffect, const strObject &object) {
    const DV &vPaint = object.m_vPaintColor;
    const plat::Vec4 vColor = object.m_bPainted ? plat::Vec4(vPaint.x, vPaint.y, vPaint.z, 1.0f)
                                                : plat::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    hEffect->pEffect->SetVector(hEffect->g_vPaintColor, vColor);
}

// Up to three textures painted over the subset, each through its own mask; the image of slot i
// goes to stage 9 + 2i and its normal map, the loaded texture's own, to the stage after it.
void SetPaintedMultitextures(HEFFECT hEffect, const strObject &object, int iSubset) {
    fx::Effect &effect = *hEffect->pEffect;
    strTexturePaint *pPaint = object.m_pTexturePaint.Get();
    const bool bPainted = g_Config.DrawMultitextures && pPaint && iSubset >= 0 &&
                          iSubset < MAX_PAINT_SUBSETS && pPaint->texture_paint_subset_used[iSubset];
    effect.SetBool(hEffect->g_bTextureColor, bPainted);
    if (!bPainted) {
        return;
    }
    bool used[MAX_PAINT_SLOTS] = {};
    float density[MAX_PAINT_SLOTS], brightness[MAX_PAINT_SLOTS], sharpness[MAX_PAINT_SLOTS],
        saturation[MAX_PAINT_SLOTS];
    for (int i = 0; i < MAX_PAINT_SLOTS; ++i) {
        used[i] = pPaint->texture_paint_slot_used[i];
        density[i] = used[i] ? pPaint->texture_paint_texture_density[i] : 1.0f;
        brightness[i] = used[i] ? pPaint->texture_paint_texture_brightness[i] : 0.0f;
        sharpness[i] = used[i] ? std::max(pPaint->texture_paint_texture_sharpness[i] * 3.0f, 0.01f)
                               : 1.0f;
        saturation[i] = used[i] ? pPaint->texture_paint_texture_add_color_saturation[i] : 0.0f;
        if (!used[i]) {
            continue;
        }
        uint32_t &textureID = pPaint->m_SlotTextureID[i];
        if (textureID == NO_TEXTURE) {
            textureID = g_Renderer.GetTextureID(pPaint->texture_paint_texture_name[i]);
        }
        const strtexture *pTexture = g_Renderer.GetTexture(textureID);
        g_RenderStateCache.SetTexture(9 + 2 * i, pTexture ? pTexture->pTexture.Get() : nullptr);
        g_RenderStateCache.SetTexture(10 + 2 * i, pTexture && pTexture->normal
                                                      ? pTexture->normal->pTexture.Get()
                                                      : nullptr);
    }
    effect.SetBoolArray(hEffect->g_bTextureSlot, used);
    effect.SetFloatArray(hEffect->g_fTextureColorDensity, density);
    effect.SetFloatArray(hEffect->g_fTextureColorBrightness, brightness);
    effect.SetFloatArray(hEffect->g_fTextureColorSharpness, sharpness);
    effect.SetFloatArray(hEffect->g_fAdditionalColorSaturation, saturation);
    const fx::ParameterHandle additional[MAX_PAINT_SLOTS] = {
        hEffect->g_vAdditionalColor0, hEffect->g_vAdditionalColor1, hEffect->g_vAdditionalColor2};
    for (int i = 0; i < MAX_PAINT_SLOTS; ++i) {
        if (saturation[i] > 0.0f) {
            effect.SetVector(additional[i],
                             {pPaint->texture_paint_texture_additional_color[i], 1.0f});
        }
    }
    effect.CommitChanges();
}

// The filters the sky-lit family shares: kinds of texture that have passes of their own.
bool HasOwnPass(const strtexture &texture) {
    const strTextureDescription &d = texture.description;
    return d.water || texture.lava || d.additive || d.stain || d.ray_of_light ||
           (d.transparent && !g_Config.DrawTransparent);
}

} // namespace

void ERenderer::BindBaseTexture(strtexture *pTexture, int) {
    if (!pTexture) {
        return;
    }
    gfx::Texture *pImage = g_Config.DrawTextures ? pTexture->pTexture.Get() : m_pWhiteTexture.Get();
    if (pTexture->animated && pTexture->current_frame > 0) {
        const strtexture *pFrame = pTexture->current_frame < MAX_TEXTURE_FRAME_SLOTS
                                       ? pTexture->animation_frame[pTexture->current_frame - 1]
                                       : nullptr;
        pImage = pFrame ? pFrame->pTexture.Get() : nullptr;
        if (!pImage) {
            return;
        }
    }
    g_RenderStateCache.SetTexture(0, pImage);
}

bool ERenderer::RenderSkyLight(const strSkyLightMode &mode) {
    const HEFFECT hEffect = FindEffect("skylight", "No skylight HEFFECT", "No skylight ID3DXEffect");
    if (!hEffect) {
        return false;
    }
    fx::Effect *pEffect = hEffect->pEffect.get();
    gfx::Device &device = *g_pD3DInterface;
    UnbindStages();
    g_RenderStateCache.EndTechnique(pEffect);
    g_RenderStateCache.BeginTechnique(pEffect, hEffect->RenderScene, true);
    const plat::Vec4 vItemDirection = GetItemDroppedDirection();
    SetCascadeConstants(hEffect, NUM_SKY_CASCADES, NO_POWER_CAP);
    BindCascades();
    device.SetVertexDeclaration(g_pVertexDeclaration);
    g_RenderStateCache.AlphaTestOff(hEffect);
    g_RenderStateCache.TranslucentOff(hEffect);
    g_RenderStateCache.ResetCulling();
    pEffect->SetBool(hEffect->g_bUseSkyLight, g_Config.UseSkyLight);
    SetCamera(hEffect, 4);
    for (const char *szOff : {"g_bDrawDetail", "g_bDetailAsNormal", "g_bFullyBrightINM", "g_bWire",
                              "g_bDrzewo", "g_bDrzewoLiscie"}) {
        pEffect->SetBool(szOff, false);
    }
    pEffect->SetVector(hEffect->cShadowResolution,
                       {CUBE_SHADOW_SIZE, 1.0f / CUBE_SHADOW_SIZE, 0.0f, 0.0f});
    const strtexture *pClouds = GetTexture(GetTextureID(CLOUDS_TEXTURE));
    gfx::Texture *pCloudImage = pClouds ? pClouds->pTexture.Get() : nullptr;
    g_RenderStateCache.SetTexture(15, pCloudImage);
    if (mode.bAlphaTested) {
        g_RenderStateCache.AlphaTestOn(hEffect);
        g_RenderStateCache.SetCulling(false);
    } else if (mode.bTranslucent) {
        g_RenderStateCache.TranslucentOn(hEffect);
        g_RenderStateCache.SetCulling(false);
        device.EditRenderStates().bZEnable = true;
    }

    CTechniqueSwitch techniques;
    CFogSender fog;
    CAmbientSender ambient;
    bool bSkippedLit = false;
    bool bLeavesOn = false;
    for (strtexture *pTexture : m_pMeshTextures) {
        const strTextureDescription &d = pTexture->description;
        if (mode.bAlphaTested != d.transparent) {
            continue;
        }
        if (d.translucent && !mode.bTranslucent) {
            m_Presence.bSkippedSkyLitMeshes = true;
            continue;
        }
        if ((mode.bTranslucent && !d.translucent) || HasOwnPass(*pTexture) || d.grass_texture) {
            continue;
        }
        bool bBindNext = true;
        for (const strlistameshy &user : pTexture->meshUsers) {
            strObject *hObject = DrawnUser(user);
            if (!hObject || (hObject->m_dwFlags2 & FLAG2_NO_SKY_LIGHT) ||
                ((hObject->m_dwFlags & FLAG_MENU_SCENE) != 0) != mode.bMenu) {
                continue;
            }
            // Only the opaque modes part objects by their lights: the alpha-tested and
            // translucent techniques draw no point lights, and would otherwise draw none of the
            // lit objects' textures at all.
            const bool bOpaque = !mode.bAlphaTested && !mode.bTranslucent;
            if (bOpaque && (hObject->m_iNumLights != 0) != mode.bLit) {
                bSkippedLit |= hObject->m_iNumLights != 0;
                continue;
            }
            const strObject &object = *hObject;
            const std::string sTechnique =
                mode.bAlphaTested || mode.bTranslucent
                    ? plat::Format("RenderSceneT%i", g_Config.DrawShadows ? 1 : 0)
                    : plat::Format("RenderScene%i%i%i", g_Config.DrawShadows ? 1 : 0,
                                   pTexture->environmental ? 1 : 0, mode.bLit ? 1 : 0);
            if (techniques.Switch(pEffect, sTechnique)) {
                if (mode.bAlphaTested || mode.bTranslucent) {
                    pEffect->SetBool(hEffect->g_bDrawTransparent, mode.bAlphaTested);
                    pEffect->SetBool(hEffect->g_bDrawTranslucent, mode.bTranslucent);
                }
                pEffect->SetFloat("g_fASDist", g_Config.ASDist);
                pEffect->SetFloat("g_fASLim", g_Config.ASLim);
                g_RenderStateCache.SetTexture(15, pCloudImage);
                if (g_Config.DrawShadows) {
                    BindCascades();
                    SetShadowStageFilter(gfx::Filter::Point);
                }
            }
            const strShaderBlock &block = g_EngineObject.GetShaderBlock(object.m_iSlot);
            SetObjectMatrices(hEffect, block, true, true);

            // The texture block: once per texture, and again around a substitution.
            const bool bSwaps = object.m_bHasSubstitution &&
                                (object.m_TextureSwaps[0].m_From == pTexture->textureID ||
                                 object.m_TextureSwaps[1].m_From == pTexture->textureID);
            if (bBindNext || bSwaps) {
                BindBaseTexture(pTexture);
                SetMaterial(hEffect, *pTexture);
                SetDetail(hEffect, *pTexture, m_pWhiteTexture);
                SetEnvironmentMap(*pTexture, 8, m_pWhiteTexture);
                pEffect->SetBool(hEffect->g_bFullyBrightINM, d.fully_bright_in_normal_mask);
                bBindNext = false;
            }
            if (bSwaps) {
                for (const strTextureSwap &swap : std::span(object.m_TextureSwaps, 2)) {
                    if (swap.m_From == pTexture->textureID) {
                        SetTexture(0, swap.m_To);
                    }
                }
                bBindNext = true;
            }
            const bool bLeaves = object.is_it_tree && d.transparent;
            if (bLeaves && !bLeavesOn) {
                pEffect->SetBool("g_bDrzewoLiscie", true);
                pEffect->SetFloat("g_fDrzewoLiscie",
                                  std::sin(g_Engine.GetGameClock() * TREE_SWAY_RATE) * TREE_SWAY);
            } else if (!bLeaves && bLeavesOn) {
                pEffect->SetBool("g_bDrzewoLiscie", false);
            }
            bLeavesOn = bLeaves;
            if (mode.bMenu) {
                pEffect->SetVector(hEffect->g_AmbientLightDiffuse, MENU_AMBIENT);
                ambient.Forget();
            } else {
                ambient.Send(hEffect, object, block, *pTexture);
            }
            pEffect->CommitChanges();
            SetItemDropped(hEffect, object, vItemDirection);
            SetTint(hEffect, object);
            SetPaint(hEffect, object);
            pEffect->SetBool(hEffect->g_bUseFog, object.fog_idx < 3);
            if (object.fog_idx < 3) {
                fog.Send(hEffect, object, block);
            }
            SetPaintedMultitextures(hEffect, object, user.iSubset);
            if (g_Config.UseSkyLight) {
                pEffect->SetBool(hEffect->g_bUseSkyLight, !(object.m_dwFlags2 & FLAG2_NO_SKY_LIGHT));
            }
            pEffect->CommitChanges();
            if (mode.bLit) {
                SetPointLights(hEffect, object, MAX_SKY_POINT_LIGHTS, g_Config.DrawShadows);
            }
            CountSubset(*user.pMesh, user.iSubset);
            pEffect->CommitChanges();
            if (mode.bMenu) {
                SetDepthStatesForMenu();
            }
            DrawUser(user);
            CountObject(object, false);
        }
    }
    SetShadowStageFilter(gfx::Filter::Linear);
    EndBlendedPass(hEffect);
    g_RenderStateCache.ResetCulling();
    return bSkippedLit && !mode.bLit;
}

void ERenderer::SetDepthStatesForMenu() {
    gfx::RenderStates &states = g_pD3DInterface->EditRenderStates();
    states.bZWriteEnable = true;
    states.bZEnable = true;
}

// The reduced members: one call for transparent and opaque textures, the blending mode by
// texture, no detail, leaves, dropped items or lights.
void ERenderer::RenderReducedSkyLight(const strReducedPass &pass) {
    const HEFFECT hEffect = FindEffect(pass.szEffect, pass.szNoRecord, pass.szNoEffect);
    if (!hEffect) {
        return;
    }
    fx::Effect *pEffect = hEffect->pEffect.get();
    UnbindStages();
    g_RenderStateCache.EndTechnique(pEffect);
    const bool bFastest = pass.bFastest;
    CTechniqueSwitch techniques;
    if (!bFastest && techniques.Switch(pEffect, "RenderScene20_0")) {
        // begun by name, with the states reset below
    }
    g_pD3DInterface->SetVertexDeclaration(g_pVertexDeclaration);
    g_RenderStateCache.AlphaTestOff(hEffect);
    g_RenderStateCache.TranslucentOff(hEffect);
    g_RenderStateCache.ResetCulling();
    SetCascadeConstants(hEffect, 1, bFastest ? FASTEST_SKY_POWER_CAP : PS20_SKY_POWER_CAP);
    pEffect->SetBool(hEffect->g_bUseSkyLight, g_Config.UseSkyLight);
    pEffect->SetBool(hEffect->g_bFullyBrightINM, false);
    const strCameraBlock &camera = g_EngineObject.GetCameraBlock();
    pEffect->SetMatrix(hEffect->g_mView, pass.pView ? *pass.pView : camera.m_mView);
    pEffect->SetMatrix(hEffect->g_mProj, pass.pProjection ? *pass.pProjection : camera.m_mProjection);
    SetCamera(hEffect, 4);
    if (bFastest) {
        const bool bOff[MAX_SHADER_LIGHTS] = {};
        pEffect->SetBoolArray(hEffect->g_bUseLight, bOff);
    }

    CFogSender fog;
    CAmbientSender ambient;
    for (strtexture *pTexture : m_pMeshTextures) {
        const strTextureDescription &d = pTexture->description;
        if (d.translucent) {
            m_Presence.bSkippedSkyLitMeshes = true;
            continue;
        }
        const bool bSpecialHere = bFastest ? (d.water || d.additive || d.stain || d.ray_of_light ||
                                              (d.transparent && !g_Config.DrawTransparent))
                                           : (HasOwnPass(*pTexture) || d.grass_texture);
        if (bSpecialHere) {
            continue;
        }
        bool bFirst = true;
        for (const strlistameshy &user : pTexture->meshUsers) {
            strObject *hObject = DrawnUser(user);
            if (!hObject || (!bFastest && (hObject->m_dwFlags2 & FLAG2_NO_SKY_LIGHT))) {
                continue;
            }
            const strObject &object = *hObject;
            if (bFirst) {
                const bool bTranslucentBefore = g_RenderStateCache.IsTranslucentOn();
                const bool bAlphaTestBefore = g_RenderStateCache.IsAlphaTestOn();
                SetBlendingMode(hEffect, *pTexture);
                const bool bModeChanged = bTranslucentBefore != g_RenderStateCache.IsTranslucentOn() ||
                                          bAlphaTestBefore != g_RenderStateCache.IsAlphaTestOn();
                if (bFastest && bModeChanged) {
                    techniques.Forget();
                }
            }
            const std::string sTechnique =
                bFastest ? std::string("RenderSceneFastest")
                         : plat::Format("RenderScene20_%i", pTexture->environmental ? 1 : 0);
            techniques.Switch(pEffect, sTechnique);
            const strShaderBlock &block = g_EngineObject.GetShaderBlock(object.m_iSlot);
            SetObjectMatrices(hEffect, block, !bFastest, !bFastest);
            if (bFirst) {
                BindBaseTexture(pTexture);
                g_RenderStateCache.SetCulling(!d.two_sided);
                pEffect->SetFloat(hEffect->g_fTextureDensity,
                                  d.texture_density == 0.0f ? 1.0f : d.texture_density);
                if (!bFastest) {
                    SetMaterial(hEffect, *pTexture);
                    SetEnvironmentMap(*pTexture, 6, m_pWhiteTexture);
                }
                bFirst = false;
            }
            ambient.Send(hEffect, object, block, *pTexture);
            fog.Send(hEffect, object, block);
            if (g_Config.UseSkyLight) {
                pEffect->SetBool(hEffect->g_bUseSkyLight, !(object.m_dwFlags2 & FLAG2_NO_SKY_LIGHT) &&
                                                              object.m_bSkyLit);
            }
            CountSubset(*user.pMesh, user.iSubset);
            pEffect->CommitChanges();
            DrawUser(user);
            CountObject(object, false);
        }
    }
    if (!bFastest) {
        SetShadowStageFilter(gfx::Filter::Linear, 5);
    }
    EndBlendedPass(hEffect);
    g_RenderStateCache.ResetCulling();
}

void ERenderer::RenderSkyLight20(bool) {
    RenderReducedSkyLight({.szEffect = "skylight",
                           .szNoRecord = "No skylight HEFFECT",
                           .szNoEffect = "No skylight ID3DXEffect"});
}

void ERenderer::RenderSkyLightFastest(const plat::Mat4 *pView, const plat::Mat4 *pProjection) {
    RenderReducedSkyLight({.szEffect = "SimpleMesh",
                           .szNoRecord = "No simple mesh HEFFECT",
                           .szNoEffect = "No simple mesh ID3DXEffect",
                           .bFastest = true,
                           .pView = pView,
                           .pProjection = pProjection});
}

void ERenderer::RenderGrass() {
    const HEFFECT hEffect = FindEffect("skylight", "No skylight HEFFECT", "No skylight ID3DXEffect");
    if (!hEffect) {
        return;
    }
    fx::Effect *pEffect = hEffect->pEffect.get();
    UnbindStages();
    g_RenderStateCache.EndTechnique(pEffect);
    g_RenderStateCache.BeginTechnique(pEffect, hEffect->RenderScene, true);
    SetCascadeConstants(hEffect, NUM_SKY_CASCADES, NO_POWER_CAP);
    BindCascades();
    g_pD3DInterface->SetVertexDeclaration(g_pVertexDeclaration);
    g_RenderStateCache.AlphaTestOff(hEffect);
    g_RenderStateCache.TranslucentOn(hEffect);
    g_RenderStateCache.ResetCulling();
    pEffect->SetBool(hEffect->g_bUseSkyLight, g_Config.UseSkyLight);
    SetCamera(hEffect, 4);
    for (const char *szOff : {"g_bDrawDetail", "g_bDetailAsNormal", "g_bFullyBrightINM"}) {
        pEffect->SetBool(szOff, false);
    }
    SetSwayValues(*pEffect, m_fGrassPhase);
    pEffect->SetBool("g_bTrawa", true);

    CTechniqueSwitch techniques;
    CFogSender fog;
    CAmbientSender ambient;
    for (strtexture *pTexture : m_pMeshTextures) {
        const strTextureDescription &d = pTexture->description;
        if (!d.grass_texture || (d.transparent && !g_Config.DrawTransparent) || d.additive ||
            d.stain || d.ray_of_light) {
            continue;
        }
        bool bFirst = true;
        for (const strlistameshy &user : pTexture->meshUsers) {
            strObject *hObject = DrawnUser(user);
            if (!hObject || (hObject->m_dwFlags2 & FLAG2_NO_SKY_LIGHT)) {
                continue;
            }
            const strObject &object = *hObject;
            if (techniques.Switch(pEffect, plat::Format("RenderGrass%i", g_Config.DrawShadows ? 1 : 0)) &&
                g_Config.DrawShadows) {
                BindCascades();
                SetShadowStageFilter(gfx::Filter::Point);
            }
            const strShaderBlock &block = g_EngineObject.GetShaderBlock(object.m_iSlot);
            SetObjectMatrices(hEffect, block, true, true);
            if (bFirst) {
                BindLitTexture(hEffect, pTexture);
                bFirst = false;
            }
            ambient.Send(hEffect, object, block, *pTexture);
            pEffect->CommitChanges();
            pEffect->SetBool(hEffect->g_bUseFog, object.fog_idx <= 2);
            if (object.fog_idx <= 2) {
                fog.Send(hEffect, object, block);
            }
            if (g_Config.UseSkyLight) {
                pEffect->SetBool(hEffect->g_bUseSkyLight, !(object.m_dwFlags2 & FLAG2_NO_SKY_LIGHT));
            }
            CountSubset(*user.pMesh, user.iSubset);
            pEffect->CommitChanges();
            DrawUser(user);
            CountObject(object, false);
        }
    }
    pEffect->SetBool("g_bTrawa", false);
    SetShadowStageFilter(gfx::Filter::Linear);
    EndBlendedPass(hEffect);
}

void ERenderer::BindLitTexture(strEffect *hEffect, strtexture *pTexture) {
    BindBaseTexture(pTexture);
    g_RenderStateCache.SetCulling(!pTexture->description.two_sided);
    SetBlendingMode(hEffect, *pTexture);
    SetMaterial(hEffect, *pTexture);
}

void ERenderer::RenderPointLit(bool bTranslucent) {
    RenderPointLitPass(bTranslucent, false);
}

void ERenderer::RenderPointLit20(bool bTranslucent) {
    RenderPointLitPass(bTranslucent, true);
}

void ERenderer::RenderPointLitPass(bool bTranslucent, bool bPS20) {
    const HEFFECT hEffect = FindEffect("light", "No light HEFFECT", "No light ID3DXEffect");
    if (!hEffect) {
        return;
    }
    fx::Effect *pEffect = hEffect->pEffect.get();
    UnbindStages();
    const plat::Vec4 vItemDirection = GetItemDroppedDirection();
    g_RenderStateCache.EndTechnique(pEffect);
    g_RenderStateCache.BeginTechnique(pEffect, hEffect->RenderScene, true);
    g_pD3DInterface->SetVertexDeclaration(g_pVertexDeclaration);
    g_RenderStateCache.TranslucentOff(hEffect);
    g_RenderStateCache.AlphaTestOff(hEffect);
    g_RenderStateCache.ResetCulling();
    pEffect->SetBool(hEffect->g_bFullyBrightINM, false);
    SetCamera(hEffect, 4);
    pEffect->SetBool(hEffect->g_bDrawDetail, false);
    pEffect->SetBool(hEffect->g_bDetailAsNormal, false);
    pEffect->SetVector(hEffect->cShadowResolution,
                       {CUBE_SHADOW_SIZE, 1.0f / CUBE_SHADOW_SIZE, 0.0f, 0.0f});
    if (!bPS20) {
        pEffect->SetVector(hEffect->g_SkyLightDir, GetSkyLightDirection());
        pEffect->SetVector(hEffect->g_SkyLightDiffuse, GetSkyLightDiffuse(NO_POWER_CAP));
    }

    CTechniqueSwitch techniques;
    CFogSender fog;
    CAmbientSender ambient;
    for (strtexture *pTexture : m_pMeshTextures) {
        const strTextureDescription &d = pTexture->description;
        if (d.translucent && !bTranslucent) {
            m_Presence.bSkippedPointLitMeshes = true;
            continue;
        }
        if ((bTranslucent && !d.translucent) || HasOwnPass(*pTexture) || d.grass_texture) {
            continue;
        }
        const bool bEnvironment = pTexture->environmental && !pTexture->multitexture;
        techniques.Switch(pEffect, plat::Format(bPS20 ? "RenderAmbient20_%i" : "RenderAmbient%i",
                                                bEnvironment ? 1 : 0));
        bool bFirst = true;
        for (const strlistameshy &user : pTexture->meshUsers) {
            strObject *hObject = DrawnUser(user);
            if (!hObject || hObject->m_bSkyLit) {
                continue;
            }
            const strObject &object = *hObject;
            const strShaderBlock &block = g_EngineObject.GetShaderBlock(object.m_iSlot);
            SetObjectMatrices(hEffect, block, true, true);
            if (bFirst) {
                BindLitTexture(hEffect, pTexture);
                if (!bPS20) {
                    SetDetail(hEffect, *pTexture, m_pWhiteTexture);
                } else {
                    pEffect->SetBool(hEffect->g_bDrawDetail, false);
                }
                if (bEnvironment) {
                    SetEnvironmentMap(*pTexture, 6, m_pWhiteTexture);
                }
                pEffect->CommitChanges();
                pEffect->SetBool(hEffect->g_bFullyBrightINM, d.fully_bright_in_normal_mask);
                bFirst = false;
            }
            ambient.Send(hEffect, object, block, *pTexture);
            pEffect->CommitChanges();
            if (!bPS20) {
                SetItemDropped(hEffect, object, vItemDirection);
            }
            fog.Send(hEffect, object, block);
            if (!bPS20) {
                SetPointLights(hEffect, object, MAX_SHADER_LIGHTS, true);
            }
            CountSubset(*user.pMesh, user.iSubset);
            pEffect->CommitChanges();
            DrawUser(user);
            CountObject(object, false);
        }
    }
    g_RenderStateCache.TranslucentOff(hEffect);
    g_RenderStateCache.AlphaTestOff(hEffect);
    g_RenderStateCache.EndTechnique(pEffect);
}
