/*
 * Draws static meshes under sky light and point lights, in full and reduced versions, and the
 * swaying grass. Each pass finds its effect, opens a CStaticMeshPass with Begin, then hands
 * ForEachTakenUser a texture filter, an object filter and a draw callback. The technique comes
 * first, then the object's matrices, the texture block on its first use, and last Send and Draw;
 * the point-lit pass picks its technique in the texture filter instead. Effect parameters and
 * cached render states are shared between passes, so a pass sets the switches it relies on at its
 * start and puts back blending at its end.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "platform/gfx/Device.h"
#include "platform/os/Number.h"
#include "render/CubeShadowMgr.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/RenderStateCache.h"
#include "render/Renderer.h"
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

// Ceilings handed to GetSkyLightDiffuse: 4 for the RenderSkyLight20 path, 2 for the fastest one.
// The full passes hand over NO_POWER_CAP, a number so large that it stands for no ceiling.
constexpr float PS20_SKY_POWER_CAP = 4.0f;
constexpr float FASTEST_SKY_POWER_CAP = 2.0f;
constexpr float NO_POWER_CAP = 1e30f;
constexpr float TREE_SWAY_RATE = 0.7f;
constexpr float TREE_SWAY = 0.05f;
constexpr float GRASS_SWAY = 7.0f;
// The lit sky pass sends at most this many of an object's point lights, while the full point-lit
// pass goes up to MAX_SHADER_LIGHTS.
constexpr int MAX_SKY_POINT_LIGHTS = 2;
constexpr int CUBE_SHADOW_SIZE = 256;
// Byte colours scaled to the 0 to 1 range, so 120 becomes about 0.471 and 110 about 0.431.
constexpr plat::Vec4 MENU_AMBIENT = {120.0f / 255.0f, 110.0f / 255.0f, 110.0f / 255.0f, 0.0f};

// The cascades with the sky light as the static meshes take it.
void SetCascadeConstants(HEFFECT hEffect, int iCascades, float fPowerCap) {
    scene::SetCascadeConstants(hEffect, iCascades, GetSkyLightDirection(),
                               GetSkyLightDiffuse(fPowerCap));
}

// The phases are not taken in order: 0 and 1 drive the two X offsets, 2 and 3 the two Z offsets.
// Each offset stays between -7 and 7, since the sine is scaled by GRASS_SWAY.
void SetSwayValues(fx::Effect &effect, const float *pfPhase) {
    effect.SetFloat("g_fGrassX0", GRASS_SWAY * std::sin(pfPhase[0]));
    effect.SetFloat("g_fGrassZ0", GRASS_SWAY * std::sin(pfPhase[2]));
    effect.SetFloat("g_fGrassX1", GRASS_SWAY * std::sin(pfPhase[1]));
    effect.SetFloat("g_fGrassZ1", GRASS_SWAY * std::sin(pfPhase[3]));
}

// Up to iMax of the object's lights, with their cube maps from the first shadow stage on.
void SetPointLights(HEFFECT hEffect, const strObject &object, int iMax, bool bBindMaps) {
    // iMax may not exceed MAX_SHADER_LIGHTS, because the local arrays have that size and the loop
    // runs to iMax whatever the object's own count is.
    fx::Effect &effect = *hEffect->pEffect;
    strShaderBlock &block =
        const_cast<strShaderBlock &>(g_EngineObject.GetShaderBlock(object.m_iSlot));
    // The clamp is written into the shader block itself, not to a copy, because
    // SetPointLightValues below is given the block and must find the same count there. An object
    // with 5 lights and an iMax of 2 leaves here with a count of 2.
    block.m_iNumShaderLights = std::min(block.m_iNumShaderLights, iMax);
    const int iCount = block.m_iNumShaderLights;
    bool bOn[MAX_SHADER_LIGHTS] = {};
    bool bShadow[MAX_SHADER_LIGHTS] = {};
    bool bScatter[MAX_SHADER_LIGHTS] = {};
    for (int i = 0; i < iMax; ++i) {
        // Entries past the object's count are forced off whatever the block still holds there.
        // With one light and an iMax of 2, bOn[1] is false even if its flag in the block is set.
        bOn[i] = block.m_bShaderLightOn[i] != 0 && i < iCount;
        bShadow[i] = block.m_bShaderLightShadow[i] != 0;
        bScatter[i] = block.m_bShaderLightScatter[i] != 0;
        const int iSlot = block.m_iShaderShadowSlot[i];
        // The stage follows the light's index and the map follows its shadow slot: light 1 with
        // slot 5 puts cube map 5 on FIRST_SHADOW_STAGE + 1. The range test keeps a slot outside 0
        // to MAX_SHADOW_CASTERS - 1 from reaching the manager.
        if (bBindMaps && bOn[i] && bShadow[i] && iSlot >= 0 && iSlot < MAX_SHADOW_CASTERS) {
            g_RenderStateCache.SetTextureB(FIRST_SHADOW_STAGE + i,
                                           g_CubeShadowMgr.GetCubeMap(iSlot));
        }
    }
    // Sent before the early return and for all iMax entries, so that an object without lights
    // turns off those the previous object left on in the effect.
    effect.SetBoolArray(hEffect->g_bUseLight, std::span(bOn, static_cast<size_t>(iMax)));
    if (iCount <= 0) {
        return;
    }
    const size_t uCount = static_cast<size_t>(iCount);
    SetPointLightValues(hEffect, block, std::span(bShadow, uCount));
    effect.SetBoolArray(hEffect->g_bLinearScatter, std::span(bScatter, uCount));
}

void SetItemDropped(HEFFECT hEffect, const strObject &object, const plat::Vec4 &vDirection) {
    fx::Effect &effect = *hEffect->pEffect;
    // The flag goes out for every object, as the effect would otherwise keep the last one's value.
    // The direction is sent only along with a true flag.
    effect.SetBool(hEffect->g_bItemDropped, object.item_dropped);
    if (object.item_dropped) {
        effect.SetVector(hEffect->g_vItemDropped, vDirection);
    }
}

// An object's own tint multiplies its colour; an untinted one is drawn as its textures are.
void SetTint(HEFFECT hEffect, const strObject &object) {
    const float *pTint = object.m_fTintColor;
    // White is sent for an untinted object rather than nothing, because the tint of the object
    // drawn before it would still be in the effect.
    const plat::Vec4 vTint = object.m_bTinted ? plat::Vec4(pTint[0], pTint[1], pTint[2], pTint[3])
                                              : plat::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    hEffect->pEffect->SetVector(hEffect->g_vTintColor, vTint);
}

// A painted object, such as another driver's tractor, wears its paint over its textures' colours.
void SetPaint(HEFFECT hEffect, const strObject &object) {
    const DV &vPaint = object.m_vPaintColor;
    // The paint's fourth component is 1 in both cases; a painted object supplies only three.
    const plat::Vec4 vColor = object.m_bPainted ? plat::Vec4(vPaint.x, vPaint.y, vPaint.z, 1.0f)
                                                : plat::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    hEffect->pEffect->SetVector(hEffect->g_vPaintColor, vColor);
}

// Up to three textures painted over the subset, each through its own mask; the image of slot i
// goes to the paint stages, two a slot, and its normal map, the loaded texture's own, to the stage
// after it.
void SetPaintedMultitextures(HEFFECT hEffect, const strObject &object, int iSubset) {
    fx::Effect &effect = *hEffect->pEffect;
    strTexturePaint *pPaint = object.m_pTexturePaint.Get();
    // The tests run left to right and stop at the first failure, so the paint record is read only
    // when it exists and the subset index fits its table. A negative or too large iSubset simply
    // counts as unpainted.
    const bool bPainted = g_Config.DrawMultitextures && pPaint && iSubset >= 0 &&
                          iSubset < MAX_PAINT_SUBSETS && pPaint->texture_paint_subset_used[iSubset];
    // Sent even when false, before returning, so that an unpainted subset does not take on the
    // painting of the one before it.
    effect.SetBool(hEffect->g_bTextureColor, bPainted);
    if (!bPainted) {
        return;
    }
    bool used[MAX_PAINT_SLOTS] = {};
    float density[MAX_PAINT_SLOTS], brightness[MAX_PAINT_SLOTS], sharpness[MAX_PAINT_SLOTS],
        saturation[MAX_PAINT_SLOTS];
    for (int i = 0; i < MAX_PAINT_SLOTS; ++i) {
        used[i] = pPaint->texture_paint_slot_used[i];
        // The arrays are sent whole, so an unused slot needs values too: density 1, brightness 0,
        // sharpness 1 and saturation 0.
        density[i] = used[i] ? pPaint->texture_paint_texture_density[i] : 1.0f;
        brightness[i] = used[i] ? pPaint->texture_paint_texture_brightness[i] : 0.0f;
        // Sharpness is tripled and kept at 0.01 or above: 0.5 is sent as 1.5, while 0 is sent as
        // 0.01 and never as zero.
        sharpness[i] =
            used[i] ? std::max(pPaint->texture_paint_texture_sharpness[i] * 3.0f, 0.01f) : 1.0f;
        saturation[i] = used[i] ? pPaint->texture_paint_texture_add_color_saturation[i] : 0.0f;
        if (!used[i]) {
            continue;
        }
        // A reference, so the ID found by name is stored in the paint record and later draws skip
        // the lookup. As long as the slot holds NO_TEXTURE, the name is looked up again at each
        // draw.
        uint32_t &textureID = pPaint->m_SlotTextureID[i];
        if (textureID == NO_TEXTURE) {
            textureID = g_Renderer.GetTextureID(pPaint->texture_paint_texture_name[i]);
        }
        const strtexture *pTexture = g_Renderer.GetTexture(textureID);
        // Slot 2, for example, uses FIRST_PAINT_STAGE + 4 for its image and + 5 for its normal
        // map. A texture or normal map that is missing sets null on its stage, so the image of an
        // earlier subset does not stay bound there.
        g_RenderStateCache.SetTexture(FIRST_PAINT_STAGE + 2 * i,
                                      pTexture ? pTexture->pTexture.Get() : nullptr);
        g_RenderStateCache.SetTexture(
            FIRST_PAINT_STAGE + 2 * i + 1,
            pTexture && pTexture->normal ? pTexture->normal->pTexture.Get() : nullptr);
    }
    effect.SetBoolArray(hEffect->g_bTextureSlot, used);
    effect.SetFloatArray(hEffect->g_fTextureColorDensity, density);
    effect.SetFloatArray(hEffect->g_fTextureColorBrightness, brightness);
    effect.SetFloatArray(hEffect->g_fTextureColorSharpness, sharpness);
    effect.SetFloatArray(hEffect->g_fAdditionalColorSaturation, saturation);
    const fx::ParameterHandle additional[MAX_PAINT_SLOTS] = {
        hEffect->g_vAdditionalColor0, hEffect->g_vAdditionalColor1, hEffect->g_vAdditionalColor2};
    for (int i = 0; i < MAX_PAINT_SLOTS; ++i) {
        // Unused slots were given a saturation of 0 above, so this one test passes over them as
        // well as over used slots with no added colour.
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
    // A transparent texture counts here only while the DrawTransparent setting is off. The passes
    // that filter with this function then leave it out altogether, the alpha-tested sky pass
    // included.
    return d.water || texture.lava || d.additive || d.stain || d.ray_of_light ||
           (d.transparent && !g_Config.DrawTransparent);
}

// The kinds of fog preset an object may name: presets below this one carry fog.
constexpr uint8_t FOGGED_PRESETS = 3;

// How a static-mesh pass begins, before its first texture.
struct strStaticPassStart {
    bool bSceneTechnique = true;       // the record's start technique begun afresh
    const char *szTechnique = nullptr; // else this one begun by name, when given
    int iCascades = 0;                 // the sky light's cascades sent, none at 0
    float fPowerCap = NO_POWER_CAP;
    bool bBindCascades = false;
    bool bTranslucent = false; // blending on from the start
    bool bSkyLight = false;    // the sky light on as the settings have it
    bool bCubeShadowSize = false;
    // An initializer_list does not own its elements, so a start record should be built in the call
    // to Begin, as the passes here do, and not be kept for later. The keys may be parameter names
    // or handles.
    std::initializer_list<fx::ParameterKey> switchesOff;
};

// What a static-mesh pass sends for each object it draws.
struct strStaticObjectValues {
    bool bMenuAmbient = false; // the menu's fixed ambient in place of the object's
    bool bItemDropped = false;
    bool bTint = false;
    bool bPaint = false;
    bool bFogSwitch = false; // fog off for an object whose preset carries none, else always sent
    std::optional<int> paintSubset = std::nullopt; // the subset whose painted textures are bound
    bool bSkySwitch = false;                       // the sky light on or off by the object's flag
    bool bSkyLitOnly = false; // and off for an object the sky light does not reach
    int iLights = 0;          // how many of the object's point lights
    bool bLightMaps = false;  // with their cube maps
};

// A static-mesh pass's start, its techniques by name, and what it sends for each object.
class CStaticMeshPass {
public:
    // The dropped item direction is fetched once here and reused for every object of the pass.
    CStaticMeshPass(ERenderer &renderer, HEFFECT hEffect)
        : m_Renderer(renderer), m_hEffect(hEffect), m_vItemDirection(GetItemDroppedDirection()) {}

    // Brings the device and the effect to a known state, whatever the previous pass left. The old
    // technique is ended before another is begun, and blending, alpha test and culling are all set
    // explicitly, so the passes need not know which of them ran before.
    void Begin(const strStaticPassStart &start) {
        fx::Effect *pEffect = m_hEffect->pEffect.get();
        UnbindStages();
        g_RenderStateCache.EndTechnique(pEffect);
        if (start.bSceneTechnique) {
            // This goes straight to the state cache and not through m_Techniques, so the first
            // Switch of the pass is not measured against the technique begun here.
            g_RenderStateCache.BeginTechnique(pEffect, m_hEffect->RenderScene, true);
        } else if (start.szTechnique) {
            Switch(start.szTechnique);
        }
        if (start.iCascades > 0) {
            SetCascadeConstants(m_hEffect, start.iCascades, start.fPowerCap);
        }
        if (start.bBindCascades) {
            // Binding has to come after UnbindStages above, which would otherwise take the cascade
            // maps away again.
            BindCascades();
        }
        g_pD3DInterface->SetVertexDeclaration(g_pVertexDeclaration);
        g_RenderStateCache.AlphaTestOff(m_hEffect);
        if (start.bTranslucent) {
            g_RenderStateCache.TranslucentOn(m_hEffect);
        } else {
            g_RenderStateCache.TranslucentOff(m_hEffect);
        }
        g_RenderStateCache.ResetCulling();
        if (start.bSkyLight) {
            pEffect->SetBool(m_hEffect->g_bUseSkyLight, g_Config.UseSkyLight);
        }
        SetCamera(m_hEffect, CAMERA_POSITION_XYZW);
        // Switches stay set in the effect between passes, so whatever a pass does not use, or
        // sends only on a change, is cleared here.
        for (const fx::ParameterKey &key : start.switchesOff) {
            pEffect->SetBool(key, false);
        }
        if (start.bCubeShadowSize) {
            // The shader gets the size and its reciprocal: 256 and 0.00390625.
            pEffect->SetVector(m_hEffect->cShadowResolution,
                               {CUBE_SHADOW_SIZE, 1.0f / CUBE_SHADOW_SIZE, 0.0f, 0.0f});
        }
    }

    // True when the technique was switched just now.
    bool Switch(const std::string &sName) {
        return m_Techniques.Switch(m_hEffect->pEffect.get(), sName);
    }
    // Makes the next Switch begin its technique again even if the name is the same; the fastest
    // pass needs this after a change of blending mode.
    void ForgetTechnique() { m_Techniques.Forget(); }

    // Sends what differs by object, after the matrices and the texture block and before Draw. The
    // optional values go out only when the pass asks for them, so a pass that leaves one out draws
    // with whatever the effect holds.
    void Send(const strObject &object, const strShaderBlock &block, const strtexture &texture,
              const strStaticObjectValues &values) {
        fx::Effect &effect = *m_hEffect->pEffect;
        if (values.bMenuAmbient) {
            m_Ambient.SendFixed(m_hEffect, MENU_AMBIENT);
        } else {
            m_Ambient.Send(m_hEffect, object, block, texture);
        }
        effect.CommitChanges();
        if (values.bItemDropped) {
            SetItemDropped(m_hEffect, object, m_vItemDirection);
        }
        if (values.bTint) {
            SetTint(m_hEffect, object);
        }
        if (values.bPaint) {
            SetPaint(m_hEffect, object);
        }
        SendFog(object, block, values.bFogSwitch);
        if (values.paintSubset) {
            SetPaintedMultitextures(m_hEffect, object, *values.paintSubset);
        }
        // With the setting off nothing is sent, and the false that Begin sent for a bSkyLight pass
        // holds for all objects. With it on, the value is sent for each object, since neighbours
        // in the list may differ: in the fastest pass, which also takes objects flagged
        // FLAG2_NO_SKY_LIGHT, this is what turns their sky light off.
        if (values.bSkySwitch && g_Config.UseSkyLight) {
            const bool bNoSky = (object.m_dwFlags2 & FLAG2_NO_SKY_LIGHT) != 0;
            effect.SetBool(m_hEffect->g_bUseSkyLight,
                           !bNoSky && (!values.bSkyLitOnly || object.m_bSkyLit));
        }
        effect.CommitChanges();
        if (values.iLights > 0) {
            // The lights are set after the last commit in this method, so they reach the shader
            // only through the commit in Draw.
            SetPointLights(m_hEffect, object, values.iLights, values.bLightMaps);
        }
    }

    // The user drawn and counted, with everything sent.
    void Draw(const strlistameshy &user, const strObject &object) {
        m_Renderer.CountSubset(*user.pMesh, user.iSubset);
        // Picks up everything set since the last commit, the point lights among them. A value set
        // after this line would miss the draw.
        m_hEffect->pEffect->CommitChanges();
        DrawUser(user);
        m_Renderer.CountObject(object, false);
    }

private:
    // With bSwitch on, an object without fog gets only the false switch, as fog values would have
    // no use. With it off, the switch is left alone and the values are sent whatever the preset.
    void SendFog(const strObject &object, const strShaderBlock &block, bool bSwitch) {
        const bool bFogged = object.fog_idx < FOGGED_PRESETS;
        if (bSwitch) {
            m_hEffect->pEffect->SetBool(m_hEffect->g_bUseFog, bFogged);
        }
        if (!bSwitch || bFogged) {
            m_Fog.Send(m_hEffect, object, block);
        }
    }

    ERenderer &m_Renderer;
    HEFFECT m_hEffect;
    plat::Vec4 m_vItemDirection;
    // The three helpers live as long as the pass object, a local of each render method, so what
    // they remember about values already sent ends with the pass.
    CTechniqueSwitch m_Techniques;
    CFogSender m_Fog;
    CAmbientSender m_Ambient;
};

// The sky-lit texture block: image, material, detail, environment and the normal mask's
// brightness.
void BindSkyLitTexture(ERenderer &renderer, HEFFECT hEffect, strtexture &texture,
                       gfx::Texture *pWhite) {
    renderer.BindBaseTexture(&texture);
    SetMaterial(hEffect, texture);
    SetDetail(hEffect, texture, pWhite);
    SetEnvironmentMap(texture, ENVIRONMENT_STAGE, pWhite);
    hEffect->pEffect->SetBool(hEffect->g_bFullyBrightINM,
                              texture.description.fully_bright_in_normal_mask);
}

// Leaves sway with the game clock; the switch is sent only when it changes.
void SetLeaves(fx::Effect &effect, bool bLeaves, bool *pbOn) {
    if (bLeaves && !*pbOn) {
        effect.SetBool("g_bDrzewoLiscie", true);
        effect.SetFloat("g_fDrzewoLiscie",
                        std::sin(g_Engine.GetGameClock() * TREE_SWAY_RATE) * TREE_SWAY);
    } else if (!bLeaves && *pbOn) {
        effect.SetBool("g_bDrzewoLiscie", false);
    }
    *pbOn = bLeaves;
}

} // namespace

// Puts the texture's image, or the white one when textures are off, on stage 0. A null texture
// leaves the stage as it is.
void ERenderer::BindBaseTexture(strtexture *pTexture, int) {
    if (!pTexture) {
        return;
    }
    gfx::Texture *pImage = g_Config.DrawTextures ? pTexture->pTexture.Get() : m_pWhiteTexture.Get();
    // Frame 0 is the texture's own image and later frames sit one place lower in the table, so
    // frame 3 reads animation_frame[2].
    if (pTexture->animated && pTexture->current_frame > 0) {
        const strtexture *pFrame = pTexture->current_frame < MAX_TEXTURE_FRAME_SLOTS
                                       ? pTexture->animation_frame[pTexture->current_frame - 1]
                                       : nullptr;
        pImage = pFrame ? pFrame->pTexture.Get() : nullptr;
        // A frame that is out of range or has no image returns early, and stage 0 keeps what was
        // bound before.
        if (!pImage) {
            return;
        }
    }
    g_RenderStateCache.SetTexture(0, pImage);
}

// Draws one mode of the sky-lit meshes per call. It returns true only from an opaque, unlit call
// that passed over objects with point lights, which tells the caller that a call with bLit set has
// something to draw. A missing effect gives false.
bool ERenderer::RenderSkyLight(const strSkyLightMode &mode) {
    const HEFFECT hEffect =
        FindEffect("skylight", "No skylight HEFFECT", "No skylight ID3DXEffect");
    if (!hEffect) {
        return false;
    }
    fx::Effect *pEffect = hEffect->pEffect.get();
    CStaticMeshPass meshes(*this, hEffect);
    meshes.Begin({.iCascades = NUM_SKY_CASCADES,
                  .bBindCascades = true,
                  .bSkyLight = true,
                  .bCubeShadowSize = true,
                  .switchesOff = {"g_bDrawDetail", "g_bDetailAsNormal", "g_bFullyBrightINM",
                                  "g_bWire", "g_bDrzewo", "g_bDrzewoLiscie"}});
    const strtexture *pClouds = GetTexture(GetTextureID(CLOUDS_TEXTURE));
    gfx::Texture *pCloudImage = pClouds ? pClouds->pTexture.Get() : nullptr;
    g_RenderStateCache.SetTexture(CLOUDS_STAGE, pCloudImage);
    // Alpha testing wins if both flags are set. Both modes turn culling off, so faces are drawn
    // from either side; the ResetCulling at the end undoes that.
    if (mode.bAlphaTested) {
        g_RenderStateCache.AlphaTestOn(hEffect);
        g_RenderStateCache.SetCulling(false);
    } else if (mode.bTranslucent) {
        g_RenderStateCache.TranslucentOn(hEffect);
        g_RenderStateCache.SetCulling(false);
        g_pD3DInterface->EditRenderStates().bZEnable = true;
    }

    // Only the opaque modes part objects by their lights: the alpha-tested and translucent
    // techniques draw no point lights, and would otherwise draw none of the lit objects' textures
    // at all.
    const bool bBlended = mode.bAlphaTested || mode.bTranslucent;
    bool bSkippedLit = false;
    const auto Passes = [&](const strtexture &texture) {
        const strTextureDescription &d = texture.description;
        // Transparent textures belong to the alpha-tested mode and no others do, so a mismatch
        // either way rejects the texture.
        if (mode.bAlphaTested != d.transparent) {
            return false;
        }
        if (d.translucent && !mode.bTranslucent) {
            // Records that a translucent sky-lit texture was met but left for another pass.
            m_Presence.bSkippedSkyLitMeshes = true;
            return false;
        }
        // In translucent mode a texture that is not translucent is turned down. Grass is left to
        // RenderGrass.
        return !(mode.bTranslucent && !d.translucent) && !HasOwnPass(texture) && !d.grass_texture;
    };
    const auto Takes = [&](const strObject &object) {
        if ((object.m_dwFlags2 & FLAG2_NO_SKY_LIGHT) ||
            ((object.m_dwFlags & FLAG_MENU_SCENE) != 0) != mode.bMenu) {
            return false;
        }
        // Each opaque call draws one half of the objects: those with lights when bLit is set,
        // those without when it is not. Blended modes skip this test and take both.
        if (!bBlended && (object.m_iNumLights != 0) != mode.bLit) {
            bSkippedLit |= object.m_iNumLights != 0;
            return false;
        }
        return true;
    };
    // Set after an object swapped the image on stage 0, so that the next one binds the texture's
    // own image again. If A swaps and B and C do not, B rebinds and C can skip it.
    bool bRebind = false;
    bool bLeavesOn = false;
    const auto Draw = [&](strtexture &texture, const strlistameshy &user, const strObject &object,
                          bool bFirst) {
        // With shadows on, a texture without environment and a lit call, the name is
        // "RenderScene101"; the blended modes know only "RenderSceneT0" and "RenderSceneT1".
        const std::string sTechnique =
            bBlended ? plat::Format("RenderSceneT%i", g_Config.DrawShadows ? 1 : 0)
                     : plat::Format("RenderScene%i%i%i", g_Config.DrawShadows ? 1 : 0,
                                    texture.environmental ? 1 : 0, mode.bLit ? 1 : 0);
        // These values depend on the mode and the settings, not on the object, so they are sent
        // only when the technique changes. The cascades and the cloud image are bound again at
        // that point too.
        if (meshes.Switch(sTechnique)) {
            if (bBlended) {
                pEffect->SetBool(hEffect->g_bDrawTransparent, mode.bAlphaTested);
                pEffect->SetBool(hEffect->g_bDrawTranslucent, mode.bTranslucent);
            }
            pEffect->SetFloat("g_fASDist", g_Config.ASDist);
            pEffect->SetFloat("g_fASLim", g_Config.ASLim);
            g_RenderStateCache.SetTexture(CLOUDS_STAGE, pCloudImage);
            if (g_Config.DrawShadows) {
                BindCascades();
                SetShadowStageFilter(gfx::Filter::Point);
            }
        }
        const strShaderBlock &block = g_EngineObject.GetShaderBlock(object.m_iSlot);
        SetObjectMatrices(hEffect, block, true, true);

        // The texture block: once per texture, and again around a substitution.
        const bool bSwaps =
            object.m_bHasSubstitution && (object.m_TextureSwaps[0].m_From == texture.textureID ||
                                          object.m_TextureSwaps[1].m_From == texture.textureID);
        if (bFirst || bRebind || bSwaps) {
            BindSkyLitTexture(*this, hEffect, texture, m_pWhiteTexture);
        }
        // Must follow BindSkyLitTexture, which puts the texture's own image on stage 0 and would
        // overwrite the substitute. Material, detail and environment stay those of the original
        // texture.
        if (bSwaps) {
            for (const strTextureSwap &swap : std::span(object.m_TextureSwaps, 2)) {
                if (swap.m_From == texture.textureID) {
                    SetTexture(0, swap.m_To);
                }
            }
        }
        bRebind = bSwaps;
        // Only a tree's transparent textures sway; its opaque ones, in the same object, stay
        // still.
        SetLeaves(*pEffect, object.is_it_tree && texture.description.transparent, &bLeavesOn);
        meshes.Send(object, block, texture,
                    {.bMenuAmbient = mode.bMenu,
                     .bItemDropped = true,
                     .bTint = true,
                     .bPaint = true,
                     .bFogSwitch = true,
                     .paintSubset = user.iSubset,
                     .bSkySwitch = true,
                     .iLights = mode.bLit ? MAX_SKY_POINT_LIGHTS : 0,
                     .bLightMaps = g_Config.DrawShadows});
        if (mode.bMenu) {
            SetDepthStatesForMenu();
        }
        meshes.Draw(user, object);
    };
    ForEachTakenUser(m_pMeshTextures, &strtexture::meshUsers, DrawnUser, Passes, Takes, Draw);
    // The shadow stages were set to point filtering in Draw; linear is put back so that later
    // passes do not inherit it.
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
    const bool bFastest = pass.bFastest;
    CStaticMeshPass meshes(*this, hEffect);
    // The fastest path begins no technique here, as both ways of starting one are off; its first
    // comes from Switch in Draw.
    meshes.Begin({.bSceneTechnique = false,
                  .szTechnique = bFastest ? nullptr : "RenderScene20_0",
                  .iCascades = 1,
                  .fPowerCap = bFastest ? FASTEST_SKY_POWER_CAP : PS20_SKY_POWER_CAP,
                  .bSkyLight = true,
                  .switchesOff = {hEffect->g_bFullyBrightINM}});
    const strCameraBlock &camera = g_EngineObject.GetCameraBlock();
    // A caller may supply its own view or projection; a null pointer falls back to the camera
    // block's matrix, each independently of the other.
    pEffect->SetMatrix(hEffect->g_mView, pass.pView ? *pass.pView : camera.m_mView);
    pEffect->SetMatrix(hEffect->g_mProj,
                       pass.pProjection ? *pass.pProjection : camera.m_mProjection);
    if (bFastest) {
        // Send is called without lights in this pass and so never touches these switches; the
        // lights are therefore turned off once, for the whole pass.
        const bool bOff[MAX_SHADER_LIGHTS] = {};
        pEffect->SetBoolArray(hEffect->g_bUseLight, bOff);
    }

    const auto Passes = [&](const strtexture &texture) {
        const strTextureDescription &d = texture.description;
        if (d.translucent) {
            m_Presence.bSkippedSkyLitMeshes = true;
            return false;
        }
        // Unlike HasOwnPass, the fastest list names neither lava nor grass, so both are drawn here
        // as ordinary meshes.
        return bFastest ? !(d.water || d.additive || d.stain || d.ray_of_light ||
                            (d.transparent && !g_Config.DrawTransparent))
                        : !(HasOwnPass(texture) || d.grass_texture);
    };
    const auto Takes = [&](const strObject &object) {
        // The fastest pass takes every object, and Send then turns the sky light off for those it
        // should not reach.
        return bFastest || !(object.m_dwFlags2 & FLAG2_NO_SKY_LIGHT);
    };
    const auto Draw = [&](strtexture &texture, const strlistameshy &user, const strObject &object,
                          bool bFirst) {
        const strTextureDescription &d = texture.description;
        if (bFirst) {
            // The blending state is compared before and after because the fastest pass has only
            // one technique name, so Switch alone would see nothing to change. Forgetting the name
            // makes it begin the technique again under the new mode, which is why this comes
            // before the Switch below.
            const bool bTranslucentBefore = g_RenderStateCache.IsTranslucentOn();
            const bool bAlphaTestBefore = g_RenderStateCache.IsAlphaTestOn();
            SetBlendingMode(hEffect, texture);
            const bool bModeChanged = bTranslucentBefore != g_RenderStateCache.IsTranslucentOn() ||
                                      bAlphaTestBefore != g_RenderStateCache.IsAlphaTestOn();
            if (bFastest && bModeChanged) {
                meshes.ForgetTechnique();
            }
        }
        meshes.Switch(bFastest ? std::string("RenderSceneFastest")
                               : plat::Format("RenderScene20_%i", texture.environmental ? 1 : 0));
        const strShaderBlock &block = g_EngineObject.GetShaderBlock(object.m_iSlot);
        SetObjectMatrices(hEffect, block, !bFastest, !bFastest);
        if (bFirst) {
            BindBaseTexture(&texture);
            g_RenderStateCache.SetCulling(!d.two_sided);
            // A density of 0 is taken as not set and sent as 1; a density of 4 is sent as 4.
            pEffect->SetFloat(hEffect->g_fTextureDensity,
                              d.texture_density == 0.0f ? 1.0f : d.texture_density);
            if (!bFastest) {
                SetMaterial(hEffect, texture);
                SetEnvironmentMap(texture, REDUCED_ENVIRONMENT_STAGE, m_pWhiteTexture);
            }
        }
        meshes.Send(object, block, texture, {.bSkySwitch = true, .bSkyLitOnly = true});
        meshes.Draw(user, object);
    };
    ForEachTakenUser(m_pMeshTextures, &strtexture::meshUsers, DrawnUser, Passes, Takes, Draw);
    if (!bFastest) {
        SetShadowStageFilter(gfx::Filter::Linear, LAST_CUBE_SHADOW_STAGE);
    }
    EndBlendedPass(hEffect);
    g_RenderStateCache.ResetCulling();
}

// The argument is ignored, and leaving the matrices out selects those of the camera block.
void ERenderer::RenderSkyLight20(bool) {
    RenderReducedSkyLight({.szEffect = "skylight",
                           .szNoRecord = "No skylight HEFFECT",
                           .szNoEffect = "No skylight ID3DXEffect"});
}

// Either matrix may be null, in which case the camera's own is used.
void ERenderer::RenderSkyLightFastest(const plat::Mat4 *pView, const plat::Mat4 *pProjection) {
    RenderReducedSkyLight({.szEffect = "SimpleMesh",
                           .szNoRecord = "No simple mesh HEFFECT",
                           .szNoEffect = "No simple mesh ID3DXEffect",
                           .bFastest = true,
                           .pView = pView,
                           .pProjection = pProjection});
}

void ERenderer::RenderGrass() {
    const HEFFECT hEffect =
        FindEffect("skylight", "No skylight HEFFECT", "No skylight ID3DXEffect");
    if (!hEffect) {
        return;
    }
    fx::Effect *pEffect = hEffect->pEffect.get();
    CStaticMeshPass meshes(*this, hEffect);
    meshes.Begin({.iCascades = NUM_SKY_CASCADES,
                  .bBindCascades = true,
                  .bTranslucent = true,
                  .bSkyLight = true,
                  .switchesOff = {"g_bDrawDetail", "g_bDetailAsNormal", "g_bFullyBrightINM"}});
    SetSwayValues(*pEffect, m_fGrassPhase);
    // The "skylight" effect is shared with RenderSkyLight and RenderSkyLight20, which do not clear
    // this switch themselves, so it has to be turned off again once the grass is drawn.
    pEffect->SetBool("g_bTrawa", true);

    const auto Passes = [](const strtexture &texture) {
        const strTextureDescription &d = texture.description;
        return d.grass_texture && !(d.transparent && !g_Config.DrawTransparent) && !d.additive &&
               !d.stain && !d.ray_of_light;
    };
    const auto Takes = [](const strObject &object) {
        return !(object.m_dwFlags2 & FLAG2_NO_SKY_LIGHT);
    };
    const auto Draw = [&](strtexture &texture, const strlistameshy &user, const strObject &object,
                          bool bFirst) {
        // The Switch is the left operand and so always runs; only the binding of the cascades
        // depends on the shadow setting.
        if (meshes.Switch(plat::Format("RenderGrass%i", g_Config.DrawShadows ? 1 : 0)) &&
            g_Config.DrawShadows) {
            BindCascades();
            SetShadowStageFilter(gfx::Filter::Point);
        }
        const strShaderBlock &block = g_EngineObject.GetShaderBlock(object.m_iSlot);
        SetObjectMatrices(hEffect, block, true, true);
        if (bFirst) {
            // Blending starts as translucent from Begin, and this sets the mode and the culling
            // that each grass texture asks for.
            BindLitTexture(hEffect, &texture);
        }
        meshes.Send(object, block, texture, {.bFogSwitch = true, .bSkySwitch = true});
        meshes.Draw(user, object);
    };
    ForEachTakenUser(m_pMeshTextures, &strtexture::meshUsers, DrawnUser, Passes, Takes, Draw);
    pEffect->SetBool("g_bTrawa", false);
    SetShadowStageFilter(gfx::Filter::Linear);
    EndBlendedPass(hEffect);
}

// The texture block shared by the grass and point-lit passes. BindBaseTexture accepts null, but
// the lines after it read the texture, so pTexture must be valid.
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

// Draws the objects the sky light does not reach, lit by their ambient and, in the full version,
// by their point lights. The reduced version sends no sky light, detail, dropped item or point
// light values.
void ERenderer::RenderPointLitPass(bool bTranslucent, bool bPS20) {
    const HEFFECT hEffect = FindEffect("light", "No light HEFFECT", "No light ID3DXEffect");
    if (!hEffect) {
        return;
    }
    fx::Effect *pEffect = hEffect->pEffect.get();
    CStaticMeshPass meshes(*this, hEffect);
    meshes.Begin({.bCubeShadowSize = true,
                  .switchesOff = {hEffect->g_bFullyBrightINM, hEffect->g_bDrawDetail,
                                  hEffect->g_bDetailAsNormal}});
    if (!bPS20) {
        pEffect->SetVector(hEffect->g_SkyLightDir, GetSkyLightDirection());
        pEffect->SetVector(hEffect->g_SkyLightDiffuse, GetSkyLightDiffuse(NO_POWER_CAP));
    }

    const auto HasEnvironment = [](const strtexture &texture) {
        // A multitexture is drawn without environment even if it is marked environmental; the
        // technique name and the map binding both ask here, so they cannot disagree.
        return texture.environmental && !texture.multitexture;
    };
    // Every texture that passes switches the technique, whether or not it has a user drawn.
    const auto Passes = [&](const strtexture &texture) {
        const strTextureDescription &d = texture.description;
        if (d.translucent && !bTranslucent) {
            m_Presence.bSkippedPointLitMeshes = true;
            return false;
        }
        if ((bTranslucent && !d.translucent) || HasOwnPass(texture) || d.grass_texture) {
            return false;
        }
        // Comes after the rejections, so a texture that is turned down switches nothing. An
        // environmental texture gives "RenderAmbient20_1" in the reduced version and
        // "RenderAmbient1" in the full one.
        meshes.Switch(plat::Format(bPS20 ? "RenderAmbient20_%i" : "RenderAmbient%i",
                                   HasEnvironment(texture) ? 1 : 0));
        return true;
    };
    const auto Takes = [](const strObject &object) { return !object.m_bSkyLit; };
    const auto Draw = [&](strtexture &texture, const strlistameshy &user, const strObject &object,
                          bool bFirst) {
        const strShaderBlock &block = g_EngineObject.GetShaderBlock(object.m_iSlot);
        SetObjectMatrices(hEffect, block, true, true);
        if (bFirst) {
            BindLitTexture(hEffect, &texture);
            if (!bPS20) {
                SetDetail(hEffect, texture, m_pWhiteTexture);
            } else {
                pEffect->SetBool(hEffect->g_bDrawDetail, false);
            }
            if (HasEnvironment(texture)) {
                SetEnvironmentMap(texture, REDUCED_ENVIRONMENT_STAGE, m_pWhiteTexture);
            }
            pEffect->CommitChanges();
            // Set after the commit above, so it takes effect with the next one, which Send makes
            // before the object is drawn.
            pEffect->SetBool(hEffect->g_bFullyBrightINM,
                             texture.description.fully_bright_in_normal_mask);
        }
        // Zero lights makes Send skip SetPointLights altogether, so bLightMaps has no effect in
        // the reduced version.
        meshes.Send(
            object, block, texture,
            {.bItemDropped = !bPS20, .iLights = bPS20 ? 0 : MAX_SHADER_LIGHTS, .bLightMaps = true});
        meshes.Draw(user, object);
    };
    ForEachTakenUser(m_pMeshTextures, &strtexture::meshUsers, DrawnUser, Passes, Takes, Draw);
    EndBlendedPass(hEffect);
}
