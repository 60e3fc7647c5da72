/*
 * Feeds the effects of the scene passes with camera, object, material, light, fog and shadow
 * values, and decides which mesh users are drawn. Shader values go straight to the effect's
 * parameters, while most textures, the blending modes and the techniques go through
 * g_RenderStateCache. The fog, ambient and technique objects remember what they sent last, so a
 * run of objects that share a preset or technique sends it once. That memory does not include the
 * effect, so it holds for one effect at a time. The helpers use the effect and its interface
 * unchecked, so a pass needs a non-null result from FindEffect first.
 */
#include "render/ScenePass.h"

#include <algorithm>

#include "platform/gfx/Device.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/EffectMgr.h"
#include "render/Environment.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "render/RenderStateCache.h"
#include "render/Renderer.h"
#include "render/SkyShadowMaps.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Orientation.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/ObjectFlags.h"

namespace scene {

namespace {

// The game clock is multiplied by this, so a full turn takes 2 pi / 3, about 2.1 seconds; the sign
// sets the sense of the turn.
constexpr float ITEM_SPIN_RATE = -3.0f; // radians per second of the game clock
constexpr float SHADOW_EPSILON_SCALE = 0.0037f;

} // namespace

HEFFECT FindEffect(const char *szName, const char *szNoRecord, const char *szNoEffect) {
    const HEFFECT hEffect = g_EffectMgr.Find(szName);
    if (!hEffect) {
        if (szNoRecord) {
            g_Console.Print(szNoRecord);
        }
        return nullptr;
    }
    // A record can exist without its interface. Refusing it here is what lets the other helpers
    // dereference pEffect without a test.
    if (!hEffect->pEffect) {
        if (szNoEffect) {
            g_Console.Print(szNoEffect);
        }
        return nullptr;
    }
    return hEffect;
}

void UnbindStages() {
    gfx::Device &device = *g_pD3DInterface;
    for (int i = 0; i < gfx::MAX_SAMPLERS; ++i) {
        device.SetTexture(i, nullptr);
    }
    device.SetProgram(nullptr);
    device.SetFvf(0);
}

void SetCamera(HEFFECT hEffect, int iPositionFloats) {
    fx::Effect &effect = *hEffect->pEffect;
    const strCameraBlock &camera = g_EngineObject.GetCameraBlock();
    effect.SetMatrix(hEffect->g_mView, camera.m_mView);
    effect.SetMatrix(hEffect->g_mViewInv, camera.m_mInverseView);
    effect.SetMatrix(hEffect->g_mProj, camera.m_mProjection);
    plat::Vec4 vPosition = camera.m_vPosition;
    // With w at 1 the eye is a point, which a matrix also translates; the three-float form leaves
    // this component out.
    vPosition.w = 1.0f;
    const float fFloats[4] = {vPosition.x, vPosition.y, vPosition.z, vPosition.w};
    // The clamp keeps the span inside fFloats: 3 sends x, y and z, 7 would send four floats, and a
    // negative count sends an empty span.
    effect.SetFloatArray(
        hEffect->g_CameraPosition,
        std::span(fFloats, static_cast<size_t>(std::clamp(iPositionFloats, 0, 4))));
}

void SetObjectMatrices(HEFFECT hEffect, const strShaderBlock &block, bool bWorldView,
                       bool bCameraModel) {
    fx::Effect &effect = *hEffect->pEffect;
    effect.SetMatrix(hEffect->g_mWorldViewProjection, block.m_mWorldViewProj);
    effect.SetMatrix(hEffect->g_mWorld, block.m_mWorld);
    if (bWorldView) {
        effect.SetMatrix(hEffect->g_mWorldView, block.m_mWorldView);
    }
    if (bCameraModel) {
        effect.SetVector(hEffect->g_CameraModel, block.m_vEyeInObject);
    }
}

strObject *DrawnUser(const strlistameshy &user) {
    strObject *hObject = user.hObject;
    // The order matters: the mesh pointer is tested before GetVideoMesh is called through it, and
    // IsLive is asked before m_bInView is read from the object.
    if (!user.pMesh || !IsLive(hObject) || !hObject->m_bInView || !user.pMesh->GetVideoMesh()) {
        return nullptr;
    }
    return hObject;
}

// Expects a user that DrawnUser has accepted, because the mesh and its video mesh are not tested
// again here.
void DrawUser(const strlistameshy &user) {
    if (!g_RenderStateCache.IsTechniqueActive()) {
        return; // no technique could be begun: nothing to draw with
    }
    user.pMesh->GetVideoMesh()->DrawSubset(static_cast<uint32_t>(user.iDrawnSubset));
}

// Translucency and alpha test are settled independently, each against the cache's present state.
// After an opaque texture, a translucent one calls TranslucentOn; a second translucent one calls
// nothing; the next opaque one calls TranslucentOff.
void SetBlendingMode(HEFFECT hEffect, const strtexture &texture) {
    const strTextureDescription &d = texture.description;
    if (d.translucent && !g_RenderStateCache.IsTranslucentOn()) {
        g_RenderStateCache.TranslucentOn(hEffect);
    } else if (!d.translucent && g_RenderStateCache.IsTranslucentOn()) {
        g_RenderStateCache.TranslucentOff(hEffect);
    }
    if (d.transparent && !g_RenderStateCache.IsAlphaTestOn()) {
        g_RenderStateCache.AlphaTestOn(hEffect);
    } else if (!d.transparent && g_RenderStateCache.IsAlphaTestOn()) {
        g_RenderStateCache.AlphaTestOff(hEffect);
    }
}

// Both modes are switched off while the technique is still active, since the calls take the
// effect; only then is the technique ended.
void EndBlendedPass(HEFFECT hEffect) {
    g_RenderStateCache.AlphaTestOff(hEffect);
    g_RenderStateCache.TranslucentOff(hEffect);
    g_RenderStateCache.EndTechnique(hEffect->pEffect.get());
}

void SetMaterial(HEFFECT hEffect, const strtexture &texture) {
    fx::Effect &effect = *hEffect->pEffect;
    const strTextureDescription &d = texture.description;
    effect.SetFloat(hEffect->g_fNormalDensity, d.normal_density);
    // Index 1 holds the cone and index 0 the power. Without specular both parameters keep the
    // previous texture's values, and g_bDrawSpecular alone tells the shader.
    if (d.specular) {
        effect.SetFloat(hEffect->g_SpecularCone, d.specular_values[1]);
        effect.SetFloat(hEffect->g_SpecularPower, d.specular_values[0]);
    }
    effect.SetBool(hEffect->g_bDrawSpecular, d.specular);
    // A density of 0 counts as not set and is sent as 1.
    effect.SetFloat(hEffect->g_fTextureDensity,
                    d.texture_density == 0.0f ? 1.0f : d.texture_density);
}

void SetDetail(HEFFECT hEffect, const strtexture &texture, gfx::Texture *pWhite) {
    fx::Effect &effect = *hEffect->pEffect;
    const strTextureDescription &d = texture.description;
    const bool bDetail = texture.detail && g_Config.DrawDetail;
    if (bDetail) {
        // With DrawTextures off the white texture stands in at the stage, but detail still counts
        // as on and its density is sent.
        g_RenderStateCache.SetTexture(
            DETAIL_STAGE, g_Config.DrawTextures ? texture.detail->pTexture.Get() : pWhite);
        effect.SetFloat(hEffect->g_fDetailDensity, d.detail_density);
    }
    // The three switches are sent for each texture, with or without detail, so that one texture's
    // detail does not carry over to the next.
    effect.SetBool(hEffect->g_bDrawDetail, bDetail);
    effect.SetBool(hEffect->g_bDetailAsNormal, bDetail && d.detail_as_normal);
    effect.SetBool(hEffect->g_bSpecularInDetailMask, bDetail && d.Specular_In_Detail_Mask);
}

void SetEnvironmentMap(const strtexture &texture, int iStage, gfx::Texture *pWhite) {
    if (texture.environmental) {
        g_RenderStateCache.SetTextureB(
            iStage, g_Config.DrawTextures ? texture.environmental->pCubeTexture.Get() : pWhite);
    }
}

plat::Vec4 GetSkyLightDirection() {
    DV vDirection = g_Environment.GetSkyLightDirection();
    const float fLength = plat::Length(vDirection);
    // A zero vector is divided by 1 instead of by its length, so it stays zero and does not become
    // NaN.
    vDirection = vDirection * (1.0f / (fLength > 0.0f ? fLength : 1.0f));
    return {vDirection, 0.0f};
}

// Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the top byte is
// ignored in favour of fAlpha. For example 0xff8000 gives 1, about 0.502, and 0.
plat::Vec4 ColorOf(uint32_t dwColor, float fAlpha) {
    return {static_cast<float>((dwColor >> 16) & 0xff) / 255.0f,
            static_cast<float>((dwColor >> 8) & 0xff) / 255.0f,
            static_cast<float>(dwColor & 0xff) / 255.0f, fAlpha};
}

plat::Vec4 GetSkyLightDiffuse(float fPowerCap) {
    uint32_t dwColor = 0;
    g_Environment.GetSkyLightColor(&dwColor);
    // The cap limits the configured power, not the colour: a power of 1.5 with a cap of 1 scales
    // by 1. The w component stays 1 whatever the power.
    const float fPower = std::min(g_Config.SkyLightPower, fPowerCap);
    const plat::Vec4 vColor = ColorOf(dwColor, 1.0f);
    return {vColor.x * fPower, vColor.y * fPower, vColor.z * fPower, 1.0f};
}

void CFogSender::Send(HEFFECT hEffect, const strObject &object, const strShaderBlock &block) {
    fx::Effect &effect = *hEffect->pEffect;
    if ((object.m_dwFlags2 & FLAG2_NO_FOG) || !g_Environment.IsFogOn()) {
        effect.SetFloat(hEffect->g_FogFar, NO_FOG_FAR);
        effect.SetFloat(hEffect->g_FogNear, NO_FOG_NEAR);
        // The no-fog pair has overwritten the preset's distances, so the memory is dropped. For
        // objects with preset 2, then no fog, then preset 2 again, the third sends its fog anew
        // although its preset equals the first one's.
        m_iSentPreset = -1;
        return;
    }
    if (object.fog_idx == m_iSentPreset) {
        return;
    }
    effect.SetVector(hEffect->g_FogColor, block.m_vFogColor);
    effect.SetFloat(hEffect->g_FogFar, block.m_fFogFar);
    effect.SetFloat(hEffect->g_FogNear, block.m_fFogNear);
    m_iSentPreset = object.fog_idx;
}

// The length of shadows sets how many colours, positions and switches are sent, so it must not
// exceed the block's light arrays. Power and range are packed into one vector each and read three
// lights whatever that length is.
void SetPointLightValues(HEFFECT hEffect, const strShaderBlock &block,
                         std::span<const bool> shadows) {
    fx::Effect &effect = *hEffect->pEffect;
    const size_t uCount = shadows.size();
    effect.SetVector(hEffect->g_fLightPower,
                     {block.m_fShaderLightPower[0], block.m_fShaderLightPower[1],
                      block.m_fShaderLightPower[2], 0.0f});
    effect.SetVector(hEffect->g_fLightRange,
                     {block.m_fShaderLightRange[0], block.m_fShaderLightRange[1],
                      block.m_fShaderLightRange[2], 1.0f});
    effect.SetVectorArray(hEffect->g_vLightDiffuse, std::span(block.m_vShaderLightColor, uCount));
    effect.SetVectorArray(hEffect->g_vLightPos, std::span(block.m_vShaderLightPos, uCount));
    effect.SetBoolArray(hEffect->g_bCastShadows, shadows);
}

void CAmbientSender::SendFixed(HEFFECT hEffect, const plat::Vec4 &vColor) {
    hEffect->pEffect->SetVector(hEffect->g_AmbientLightDiffuse, vColor);
    // The fixed colour belongs to no preset, so the memory is cleared; otherwise an object with
    // the preset sent before would keep the fixed colour.
    Forget();
}

void CAmbientSender::Send(HEFFECT hEffect, const strObject &object, const strShaderBlock &block,
                          const strtexture &texture) {
    fx::Effect &effect = *hEffect->pEffect;
    // This colour comes from the object's own parameters, so it is sent each time and the preset
    // memory is cleared for the object that follows.
    if (object.m_dwFlags2 & FLAG2_LIT_BY_GROUND) {
        effect.SetVector(hEffect->g_AmbientLightDiffuse, {object.m_pParams->m_vLitAmbient, 0.0f});
        m_iSentPreset = -1;
        return;
    }
    // An animated texture sends its colour each time and stores -1, so the object after it sends
    // too. Preset 1 plain, animated, then plain again makes three sends; three plain ones make
    // one.
    if (object.ambient_light_idx != m_iSentPreset || texture.animated) {
        effect.SetVector(hEffect->g_AmbientLightDiffuse, block.m_vAmbient);
        m_iSentPreset = texture.animated ? -1 : object.ambient_light_idx;
    }
}

// False means either that the name is already held or that the technique could not be begun. The
// name is stored only after success, so a failed one differs from m_sHeld and is tried again.
bool CTechniqueSwitch::Switch(fx::Effect *pEffect, const std::string &sName) {
    if (sName == m_sHeld) {
        return false;
    }
    if (!g_RenderStateCache.BeginTechniqueByName(pEffect, sName.c_str(), false)) {
        return false;
    }
    m_sHeld = sName;
    return true;
}

bool UsesCascade(int iCascade) {
    // The static cascade does not depend on DrawAnimatedShadows; the other one needs it as well as
    // its map.
    return g_Environment.sky_light_use && g_SkyShadowMaps.GetTexture(iCascade) &&
           (iCascade == SKY_CASCADE_STATIC || g_Config.DrawAnimatedShadows);
}

// The local arrays have NUM_SKY_CASCADES elements, so iCascades must not exceed that. The same
// direction and colour are repeated for each cascade.
void SetCascadeConstants(HEFFECT hEffect, int iCascades, const plat::Vec4 &vDirection,
                         const plat::Vec4 &vDiffuse) {
    fx::Effect &effect = *hEffect->pEffect;
    const strCameraBlock &camera = g_EngineObject.GetCameraBlock();
    float fSize[NUM_SKY_CASCADES] = {};
    float fSize1[NUM_SKY_CASCADES] = {};
    float fEpsilon[NUM_SKY_CASCADES] = {};
    bool bUse[NUM_SKY_CASCADES] = {};
    plat::Mat4 matToLight[NUM_SKY_CASCADES];
    plat::Vec4 vDirections[NUM_SKY_CASCADES];
    plat::Vec4 vDiffuses[NUM_SKY_CASCADES];
    for (int c = 0; c < iCascades; ++c) {
        uint32_t dwSize = 0, dwWidth = 0, dwDepth = 0;
        float fFactor = 0.0f;
        g_SkyShadowMaps.GetProjector(c, &dwSize, &dwWidth, &dwDepth, &fFactor);
        fSize[c] = static_cast<float>(dwSize);
        // The inverse is the size of one texel, 1 / 1024 for a map 1024 wide; a size of 0 gives 1
        // and avoids the division by zero.
        fSize1[c] = fSize[c] == 0.0f ? 1.0f : 1.0f / fSize[c];
        fEpsilon[c] = fFactor * SHADOW_EPSILON_SCALE;
        bUse[c] = UsesCascade(c);
        // Read from left to right: view space back to world, then into the light's view, then its
        // projection. The shader can therefore start from a view-space position.
        matToLight[c] =
            camera.m_mInverseView * g_SkyShadowMaps.GetView(c) * g_SkyShadowMaps.GetProjection(c);
        vDirections[c] = vDirection;
        vDiffuses[c] = vDiffuse;
    }
    const size_t uCount = static_cast<size_t>(iCascades);
    // Map sizes and epsilons are sent only with the full set; a pass with fewer cascades leaves
    // these parameters untouched.
    if (iCascades == NUM_SKY_CASCADES) {
        effect.SetFloatArray(hEffect->SMAP_SIZE, std::span(fSize, uCount));
        effect.SetFloatArray(hEffect->SMAP_SIZE1, std::span(fSize1, uCount));
        effect.SetFloatArray(hEffect->SHADOW_EPSILON, std::span(fEpsilon, uCount));
    }
    effect.SetMatrixArray(hEffect->g_mViewToLightProj, std::span(matToLight, uCount));
    effect.SetVectorArray(hEffect->g_SkyLightDir, std::span(vDirections, uCount));
    effect.SetVectorArray(hEffect->g_SkyLightDiffuse, std::span(vDiffuses, uCount));
    // This array is addressed by name, not by a handle from the record, and a failure only prints
    // a line.
    if (!effect.SetBoolArray("g_bUseSkyLightX", std::span(bUse, uCount))) {
        g_Console.Print("Set failed");
    }
}

// When a switch is off the stage is not cleared but keeps what it had; the flags from UsesCascade
// tell the shader whether to read it.
void BindCascades() {
    if (!g_Config.DrawShadows || !g_Environment.sky_light_use) {
        return;
    }
    g_RenderStateCache.SetTexture(FIRST_CASCADE_STAGE,
                                  g_SkyShadowMaps.GetTexture(SKY_CASCADE_STATIC));
    if (g_Config.DrawAnimatedShadows) {
        g_RenderStateCache.SetTexture(FIRST_CASCADE_STAGE + 1,
                                      g_SkyShadowMaps.GetTexture(SKY_CASCADE_ANIMATED));
    }
}

// The range includes iLast, so the default covers stages 3 to 7, and a value below 3 changes
// nothing.
void SetShadowStageFilter(gfx::Filter filter, int iLast) {
    for (int i = FIRST_SHADOW_STAGE; i <= iLast; ++i) {
        g_pD3DInterface->EditSampler(i).SetFilters(filter);
    }
}

// Starts from the camera's forward vector and turns it about the camera's right vector, so the
// highlight sweeps up or down through the view and follows the camera. At a clock of 1 second the
// angle is -3 radians, about -172 degrees. The orientation must be set from the forward vector
// before it is turned.
plat::Vec4 GetItemDroppedDirection() {
    const DV vForward = g_Camera.GetForward();
    const DV vRight = g_Camera.GetRight();
    EOrientation orientation;
    orientation.InitFromForward(&vForward);
    orientation.RotateAxis(&vRight, ITEM_SPIN_RATE * g_Engine.GetGameClock());
    return {orientation.m_vForward, 0.0f};
}

} // namespace scene
