// render/Renderer_SkinMesh.cpp: the skinned meshes in the scene passes
//
// Skinned meshes are drawn texture by texture like the static ones, but each user draws itself:
// ESkinMesh::RenderSubsets poses every group of the texture with its bone palette inside the
// technique begun here. Skinned objects have no prepared shader block, so the lit passes fill one
// per object with the fog and ambient of its presets and its lights.
#include <cmath>
#include <span>

#include "characters/SkinMesh.h"
#include "platform/gfx/Device.h"
#include "platform/os/Number.h"
#include "render/Camera.h"
#include "render/CubeShadowMgr.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/PostProcess.h"
#include "render/RenderStateCache.h"
#include "render/Renderer.h"
#include "render/ScenePass.h"
#include "render/SkyShadowMaps.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Orientation.h"
#include "world/EngineObject.h"
#include "world/ObjectFlags.h"

using namespace scene;

namespace {

// The colour is 120, 110, 110 out of 255, a slightly warm grey. It replaces the ambient of each
// object that the sky-lit pass draws for the menu.
constexpr plat::Vec4 MENU_SKIN_AMBIENT = {0.470588f, 0.431373f, 0.431373f, 0.0f};
constexpr plat::Vec4 BACK_LIGHT_DIFFUSE = {0.3f, 0.2f, 0.1f, 0.0f};
// The three directions of the ambient term: the camera's forward bent down a fifth of a half
// turn, and that turned to either side about the world's up.
constexpr float AMBIENT_PITCH = 0.62831855f;
// In degrees the bend is 36 and the spread is 99. Turning one copy by +99 and the other by -99
// leaves the two side directions 162 degrees apart behind the camera.
constexpr float AMBIENT_SPREAD = 1.7278761f;
// The back light comes from behind and above the character, off to one side.
constexpr float BACK_LIGHT_PITCH = 3.6128316f;
// The pitch is 207 degrees and the yaw 225, so each is a half turn with 27 and 45 degrees on top.
constexpr float BACK_LIGHT_YAW = 3.926991f;
constexpr float SKY_LIT_FRESNEL = 0.8f;
constexpr float POINT_LIT_FRESNEL = 1.0f;
constexpr float REDUCED_FRESNEL = 1.0f;
constexpr float NO_POWER_CAP = 1e30f;
constexpr float SKIN_FLASH_RANGE = 400.0f;
// A sampler adds its bias to the mip level it has worked out, so a value this far below zero asks
// for the most detailed level at any distance.
constexpr float NO_MIP_LIMIT_BIAS = -1000.0f;
constexpr DV WORLD_UP = {0.0f, 1.0f, 0.0f};

// The owner of a skinned user that is drawn this frame, or null.
strObject *DrawnSkinUser(const strlistaskinmeshy &user) {
    // The order of the tests matters: the object's m_bInView is read only after IsLive has
    // accepted the pointer. A user without a mesh is dropped here too, which lets DrawSkinUser use
    // pSkinMesh without a test of its own.
    strObject *hObject = user.hObject;
    if (!user.pSkinMesh || !IsLive(hObject) || !hObject->m_bInView) {
        return nullptr;
    }
    return hObject;
}

// Only while a technique is active: a pass whose technique could not be begun draws nothing.
void DrawSkinUser(const strtexture &texture, const strlistaskinmeshy &user, HEFFECT hEffect) {
    if (!g_RenderStateCache.IsTechniqueActive()) {
        return;
    }
    user.pSkinMesh->RenderSubsets(texture.textureID, static_cast<uint32_t>(user.iSubset), hEffect);
}

// Being in view and being visible are separate conditions. DrawnSkinUser asks only for the first,
// so a pass that must leave out objects without FLAG_VISIBLE has to ask for this one in its own
// owner test.
bool IsVisible(const strObject &object) {
    return (object.m_dwFlags & FLAG_VISIBLE) != 0;
}

// For every texture of the list that passes, each drawn user whose owner the pass takes, with
// whether it is the texture's first such user.
template <typename Passes, typename Takes, typename Each>
void ForEachSkinUser(const std::vector<strtexture *> &textures, Passes passes, Takes takes,
                     Each onUser) {
    // The passes hang their texture setup on the first user that is taken, not on the first in the
    // list. An owner that is out of view or refused therefore cannot use up the setup that the
    // next one needs.
    ForEachTakenUser(textures, &strtexture::skinMeshUsers, DrawnSkinUser, passes, takes, onUser);
}

// Textures that neither blend by their own rule nor are left out of the drawing.
bool IsPlainSkinTexture(const strtexture &texture) {
    const strTextureDescription &d = texture.description;
    return !d.do_not_render && !d.transparent && !d.translucent && !d.additive && !d.stain;
}

// Whether a lit pass draws the texture: the blending textures have passes of their own, and a
// translucent one waits for the translucent re-pass, which the skipped byte then calls.
bool IsLitSkinTexture(const strtexture &texture, bool bTranslucent, bool *pbSkipped) {
    // With bTranslucent false an opaque texture is drawn and a translucent one is put off; with it
    // true the two change places. A texture that is only transparent counts as opaque here, and
    // SetSkinBlendingMode deals with it later.
    const strTextureDescription &d = texture.description;
    if (d.do_not_render || d.additive || d.stain) {
        return false;
    }
    // The byte is only ever raised here, never cleared. It is raised from the texture alone,
    // without a look at its users, so the re-pass it calls for may still find no object to draw.
    if (d.translucent && !bTranslucent) {
        *pbSkipped = true;
        return false;
    }
    return !bTranslucent || d.translucent;
}

// The record's start technique begun afresh, with neither blending nor the alpha test.
void BeginRecordScene(HEFFECT hEffect) {
    // Whatever the effect had begun is ended before the start technique begins. Turning both modes
    // off gives the first SetSkinBlendingMode of the pass a known state to compare with.
    fx::Effect *pEffect = hEffect->pEffect.get();
    g_RenderStateCache.EndTechnique(pEffect);
    g_RenderStateCache.BeginTechnique(pEffect, hEffect->RenderScene, true);
    g_RenderStateCache.TranslucentOff(hEffect);
    g_RenderStateCache.AlphaTestOff(hEffect);
}

// The w of 0 marks a direction, which a translation in a matrix would leave alone.
plat::Vec4 ForwardOf(const EOrientation &orientation) {
    return {orientation.m_vForward, 0.0f};
}

// The right axis is copied before the turn because RotateAxis takes a pointer and turns the very
// orientation that holds it. The side directions are copied after the bend, and a turn about the
// world's up keeps their height. With a level camera all three therefore have the same downward
// part, sin 36 degrees or about 0.59.
void SetAmbientDirections(fx::Effect &effect) {
    const DV vForward = plat::Normalize(g_Camera.GetForward());
    EOrientation front;
    front.InitFromForward(&vForward);
    const DV vRight = front.m_vRight;
    front.RotateAxis(&vRight, AMBIENT_PITCH);
    EOrientation left = front;
    EOrientation right = front;
    left.RotateAxis(&WORLD_UP, AMBIENT_SPREAD);
    right.RotateAxis(&WORLD_UP, -AMBIENT_SPREAD);
    const plat::Vec4 vDirections[3] = {ForwardOf(front), ForwardOf(left), ForwardOf(right)};
    effect.SetVectorArray("g_AmbientLightDirection", vDirections);
}

// Both starting axes are the camera's, so this light follows the view and not the way a character
// faces. The finished forward is negated before it is sent; changing either angle has to allow for
// that.
void SetBackLight(fx::Effect &effect) {
    const DV vForward = g_Camera.GetForward();
    const DV vRight = g_Camera.GetRight();
    EOrientation back;
    back.InitFromForward(&vForward);
    back.RotateAxis(&vRight, BACK_LIGHT_PITCH);
    back.RotateAxis(&WORLD_UP, BACK_LIGHT_YAW);
    effect.SetVector("g_vBackLightDirection", {-back.m_vForward, -0.0f});
    effect.SetVector("g_vBackLightDiffuse", BACK_LIGHT_DIFFUSE);
}

// The sky colour that characters take: brighter by their own coefficient, and twice again in the
// menu's scene.
plat::Vec4 SkinSkyDiffuse(bool bDouble) {
    // Only the colour is scaled; the fourth component is 1 whatever the scale. With a coefficient
    // of 1.5 in the menu the scale is 3, so a channel of 0.2 becomes 0.6 and one of 0.5 becomes
    // 1.5, since nothing here holds the result to 1.
    const plat::Vec4 vColor = GetSkyLightDiffuse(NO_POWER_CAP);
    const float fScale = g_Config.SkinmeshLightCoef * (bDouble ? 2.0f : 1.0f);
    return {vColor.x * fScale, vColor.y * fScale, vColor.z * fScale, 1.0f};
}

// Up to three of the object's lights, as the object pass would give a static mesh; a light casts
// its cube shadow on characters only while the animated shadows are drawn.
void SetSkinMeshLights(HEFFECT hEffect, const strShaderBlock &block) {
    fx::Effect &effect = *hEffect->pEffect;
    const bool bShadows = g_Config.DrawAnimatedShadows && g_Config.DrawShadows;
    // The count is cut to the size of the arrays, and the arrays start out false, so slots past
    // the count are sent as switched off.
    const int iCount = std::min(block.m_iNumShaderLights, MAX_SHADER_LIGHTS);
    bool bOn[MAX_SHADER_LIGHTS] = {};
    bool bShadow[MAX_SHADER_LIGHTS] = {};
    for (int i = 0; i < iCount; ++i) {
        bOn[i] = block.m_bShaderLightOn[i] != 0;
        // A slot outside the range of the shadow casters costs the light its shadow but not its
        // light: bOn stays as it was. The slot is tested before it is used to fetch a cube map.
        const int iSlot = block.m_iShaderShadowSlot[i];
        bShadow[i] = bShadows && bOn[i] && block.m_bShaderLightShadow[i] != 0 && iSlot >= 0 &&
                     iSlot < MAX_SHADOW_CASTERS;
        if (bShadow[i]) {
            g_RenderStateCache.SetTextureB(FIRST_SHADOW_STAGE + i,
                                           g_CubeShadowMgr.GetCubeMap(iSlot));
            // All cube maps have one size, so each shadowed light sends the same value. A size of
            // 512 goes out as 512 and 1/512, and a size of 0 sends 0 for the inverse instead of
            // dividing by it.
            const float fSize = static_cast<float>(g_CubeShadowMgr.GetCubeSize());
            effect.SetVector(hEffect->cShadowResolution,
                             {fSize, fSize > 0.0f ? 1.0f / fSize : 0.0f, 0.0f, 0.0f});
        }
    }
    // The switches go out before the early return, because an object without lights must still put
    // out those of the object drawn before it. The light values can then stay stale, as no switch
    // is on to use them.
    effect.SetBoolArray(hEffect->g_bUseLight, bOn);
    if (iCount <= 0) {
        return;
    }
    // The return above has dealt with zero and negative counts, so the cast cannot wrap round to a
    // huge size.
    const size_t uCount = static_cast<size_t>(iCount);
    SetPointLightValues(hEffect, block, std::span(bShadow, uCount));
}

// Zero is sent for an object that wants no outline, rather than nothing, or it would keep the
// coefficient of the object before it. The kind counts only if the pass asks for it.
void SetFresnel(HEFFECT hEffect, const strObject &object, float fOn, bool bKindCounts) {
    const bool bOff = (object.m_dwFlags & FLAG_NO_FRESNEL) ||
                      (bKindCounts && object.m_dwKind == KIND_RESTS_WHEN_HIDDEN_B);
    hEffect->pEffect->SetFloat(hEffect->g_fFresnelCoef, bOff ? 0.0f : fOn);
}

void SetMipBias(std::initializer_list<int> stages, float fBias) {
    for (const int iStage : stages) {
        g_pD3DInterface->EditSampler(iStage).fMipLodBias = fBias;
    }
}

// The blending mode of the texture; leaving the translucent mode gives the depth writes back.
void SetSkinBlendingMode(HEFFECT hEffect, const strtexture &texture) {
    // Only the step from translucent to not translucent turns the depth writes on. Two opaque
    // textures in a row, or two translucent ones, leave that state untouched. The old mode has to
    // be read before SetBlendingMode changes it.
    const bool bWasTranslucent = g_RenderStateCache.IsTranslucentOn();
    SetBlendingMode(hEffect, texture);
    if (bWasTranslucent && !g_RenderStateCache.IsTranslucentOn()) {
        g_pD3DInterface->EditRenderStates().bZWriteEnable = true;
    }
}

// The texture's normal map at its stage, or nothing there: a stage left from the texture before
// would bend this one's normals with another's map.
void BindNormalMap(const strtexture &texture) {
    g_RenderStateCache.SetTexture(NORMAL_MAP_STAGE,
                                  texture.normal ? texture.normal->pTexture.Get() : nullptr);
}

// What a lit pass sends for each object it draws, and what it remembers to send less.
struct strSkinObjectValues {
    bool bMenuAmbient = false; // the menu's fixed ambient in place of the object's
    bool bSkySwitch = false;   // the sky light on or off by the object's flag
    // If this is off, the light switches are not touched and keep what the pass sent at its start.
    bool bLights = false;
    float fFresnel = -1.0f; // the outline's light, below 0 for none
    // Looked at only when fFresnel is not negative: it also takes the outline from objects of kind
    // KIND_RESTS_WHEN_HIDDEN_B.
    bool bFresnelByKind = false;
};

// The fog and ambient senders keep their memory between objects, so one sender has to serve all
// the objects of a pass. Each pass makes a new one and so starts with nothing remembered.
class CSkinObjectSender {
public:
    void Send(HEFFECT hEffect, const strObject &object, const strtexture &texture,
              const strSkinObjectValues &values) {
        fx::Effect &effect = *hEffect->pEffect;
        // The block is filled anew for each object and lives only for this call. Ambient, fog and
        // lights all read from it, so it must be filled before any of them.
        strShaderBlock block;
        g_EngineObject.FillSkinMeshBlock(object, &block);
        if (values.bMenuAmbient) {
            m_Ambient.SendFixed(hEffect, MENU_SKIN_AMBIENT);
        } else {
            m_Ambient.Send(hEffect, object, block, texture);
        }
        effect.CommitChanges();
        m_Fog.Send(hEffect, object, block);
        // With the sky light off in the configuration nothing is sent here, so an object's flag
        // cannot turn on what the pass has switched off.
        if (values.bSkySwitch && g_Config.UseSkyLight) {
            effect.SetBool(hEffect->g_bUseSkyLight, !(object.m_dwFlags2 & FLAG2_NO_SKY_LIGHT));
        }
        if (values.bLights) {
            SetSkinMeshLights(hEffect, block);
        }
        // Below zero the coefficient is left as it stands, while an fFresnel of exactly 0 would be
        // sent.
        if (values.fFresnel >= 0.0f) {
            SetFresnel(hEffect, object, values.fFresnel, values.bFresnelByKind);
        }
        // Under the ID3DXEffect rules, values set inside a begun pass reach the device only when
        // they are committed. The draw follows this call directly, so anything added to Send
        // belongs above this line.
        effect.CommitChanges();
    }

private:
    CFogSender m_Fog;
    CAmbientSender m_Ambient;
};

// The sky-lit pass's start and its technique switches, each of which binds the cascades again.
class CSkinSkyLight {
public:
    CSkinSkyLight(HEFFECT hEffect, bool bMenu)
        : m_hEffect(hEffect), m_vSkyColor(SkinSkyDiffuse(bMenu)),
          m_bShadows(g_Config.DrawShadows && g_Environment.sky_light_use) {
        // The components are negated one by one to point back at the sky, with w set to plain 0.
        // Direction and colour are worked out once and serve every later SetCascades of the pass.
        const plat::Vec4 vDown = GetSkyLightDirection();
        m_vTowardsSky = {-vDown.x, -vDown.y, -vDown.z, 0.0f};
    }

    // The cascades and the values of the whole pass, the first texture's technique, the samplers.
    void Begin(bool bFirstHasEnvironment) {
        fx::Effect *pEffect = m_hEffect->pEffect.get();
        // The cascade constants go out before the technique begins, and SwitchTo sends them again
        // after each real switch.
        SetCascades();
        g_RenderStateCache.EndTechnique(pEffect);
        g_RenderStateCache.BeginTechnique(pEffect, m_hEffect->RenderScene, true);
        BindCascades();
        g_RenderStateCache.TranslucentOff(m_hEffect);
        g_RenderStateCache.AlphaTestOff(m_hEffect);
        // All point lights start switched off; each object then sends its own switches through
        // SetSkinMeshLights.
        const bool bNoLights[MAX_SHADER_LIGHTS] = {};
        pEffect->SetBoolArray(m_hEffect->g_bUseLight, bNoLights);
        pEffect->SetBool(m_hEffect->g_bUseSkyLight, g_Config.UseSkyLight);
        pEffect->SetBool(m_hEffect->g_bFullyBrightINM, false);
        SetCamera(m_hEffect, CAMERA_POSITION_XYZW);
        SetAmbientDirections(*pEffect);
        Switch(bFirstHasEnvironment);
        // This runs after Switch has chosen the filter of the shadow stages. The Forget below
        // makes the first SwitchTo go through in full, so that filter is chosen once more after
        // the samplers are set up.
        g_RenderStateCache.SetupSamplers(gfx::MAX_SAMPLERS);
        g_pD3DInterface->EditRenderStates().bZWriteEnable = true;
        // The first texture begins its technique again.
        m_Techniques.Forget();
    }

    // The constants are sent again only after a real switch; a texture that keeps the current
    // technique costs nothing here.
    void SwitchTo(bool bEnvironment) {
        if (Switch(bEnvironment)) {
            SetCascades();
        }
    }

private:
    void SetCascades() const {
        SetCascadeConstants(m_hEffect, NUM_SKY_CASCADES, m_vTowardsSky, m_vSkyColor);
    }
    bool Switch(bool bEnvironment) {
        // False means the wanted technique was already in force and nothing was touched. After a
        // real switch the shadow stages are bound and set to point filtering, but only if shadows
        // are drawn at all; RenderSkinMeshSkyLight puts linear filtering back at its end.
        if (!m_Techniques.Switch(m_hEffect->pEffect.get(),
                                 bEnvironment ? "RenderScene1" : "RenderScene")) {
            return false;
        }
        if (m_bShadows) {
            BindCascades();
            SetShadowStageFilter(gfx::Filter::Point);
        }
        return true;
    }

    HEFFECT m_hEffect;
    plat::Vec4 m_vTowardsSky;
    plat::Vec4 m_vSkyColor;
    bool m_bShadows;
    CTechniqueSwitch m_Techniques;
};

// In Direct3D 9 a vertex format code and a vertex declaration replace one another, and the later
// call wins, so the declaration has to be set last.
void BeginSkinnedPass() {
    gfx::Device &device = *g_pD3DInterface;
    device.SetFvf(0);
    device.SetVertexDeclaration(g_pSkinVertexDeclaration);
}

// The skinned declaration, and the pass's effect, or null when there is nothing to draw: the
// models are switched off, no character is in the frame, or the effect is missing.
HEFFECT BeginLitSkinnedPass(const std::vector<strtexture *> &textures, const char *szEffect,
                            const char *szNoRecord, const char *szNoEffect) {
    // The declaration is set even if null is then returned. The test for an empty list is also
    // what allows RenderSkinMeshSkyLight to call front() on the textures without checking.
    BeginSkinnedPass();
    if (!g_Config.DrawModels || textures.empty()) {
        return nullptr;
    }
    return FindEffect(szEffect, szNoRecord, szNoEffect);
}

} // namespace

// ---- Sky-lit

void ERenderer::RenderSkinMeshSkyLight(bool bTranslucent, bool bMenu) {
    const HEFFECT hEffect =
        BeginLitSkinnedPass(m_pSkinMeshTextures, "SkyLightSkinmesh", "No SkyLightSkinmesh HEFFECT",
                            "No SkyLightSkinmesh ID3DXEffect");
    if (!hEffect) {
        return;
    }
    CSkinSkyLight sky(hEffect, bMenu);
    sky.Begin(m_pSkinMeshTextures.front()->environmental != nullptr);

    CSkinObjectSender objects;
    // The value -1 matches neither 0 nor 1, so the first texture bound always goes through
    // SwitchTo.
    int iHeldEnvironment = -1;
    for (strtexture *pTexture : m_pSkinMeshTextures) {
        if (!IsLitSkinTexture(*pTexture, bTranslucent, &m_Presence.bSkippedSkyLitSkinMeshes)) {
            continue;
        }
        bool bBindNext = true;
        // A substitution can call for new textures in the middle of the list, while
        // ForEachSkinUser reports only the first user. The loop therefore keeps its own bBindNext.
        for (const strlistaskinmeshy &user : pTexture->skinMeshUsers) {
            // The menu's characters and those of the scene are kept apart: an object is drawn only
            // when its FLAG_MENU_SCENE agrees with bMenu. Hence one call never mixes the two
            // ambients or the two sky colours.
            strObject *hObject = DrawnSkinUser(user);
            if (!hObject || (hObject->m_dwFlags2 & FLAG2_NO_SKY_LIGHT) ||
                ((hObject->m_dwFlags & FLAG_MENU_SCENE) != 0) != bMenu || !IsVisible(*hObject)) {
                continue;
            }
            const strObject &object = *hObject;
            // The texture block: once per texture, and again around a substitution.
            const bool bSwaps = object.m_bHasSubstitution &&
                                (object.m_TextureSwaps[0].m_From == pTexture->textureID ||
                                 object.m_TextureSwaps[1].m_From == pTexture->textureID);
            if (bBindNext || bSwaps) {
                const int iEnvironment = pTexture->environmental ? 1 : 0;
                if (iEnvironment != iHeldEnvironment) {
                    iHeldEnvironment = iEnvironment;
                    sky.SwitchTo(iEnvironment == 1);
                }
                BindSkinTexture(hEffect, pTexture, object);
            }
            // Take users A, B and C where only B swaps this texture. A binds it as the first, B
            // binds its substitute and sets this flag, and C binds the usual texture again. A
            // fourth plain user would bind nothing.
            bBindNext = bSwaps;

            objects.Send(hEffect, object, *pTexture,
                         {.bMenuAmbient = bMenu,
                          .bSkySwitch = true,
                          .bLights = true,
                          .fFresnel = SKY_LIT_FRESNEL,
                          .bFresnelByKind = true});
            DrawSkinUser(*pTexture, user, hEffect);
        }
    }
    // What the last texture turned on is turned off while its technique is still active, and the
    // shadow stages go back to linear filtering, so the next pass does not inherit point sampling.
    g_RenderStateCache.AlphaTestOff(hEffect);
    g_RenderStateCache.TranslucentOff(hEffect);
    SetShadowStageFilter(gfx::Filter::Linear);
    g_RenderStateCache.EndTechnique(hEffect->pEffect.get());
}

// The technique must be switched before this is called, as the caller does. Only stage 0 follows a
// substitution: normal map, material, environment and detail still come from pTexture.
void ERenderer::BindSkinTexture(strEffect *hEffect, strtexture *pTexture, const strObject &object) {
    fx::Effect *pEffect = hEffect->pEffect.get();
    const strTextureDescription &d = pTexture->description;
    // With character textures switched off the white texture stands in for all of them, and
    // substitutions are not looked at.
    if (!g_Config.DrawCharacterTextures) {
        g_RenderStateCache.SetTexture(0, m_pWhiteTexture);
    } else {
        SetTexture(0, pTexture->textureID);
        // The usual texture is bound first and a matching swap replaces it: if the texture is 12
        // and a swap leads from 12 to 40, stage 0 ends with 40. If both swaps start from the same
        // texture, the second wins.
        for (const strTextureSwap &swap : std::span(object.m_TextureSwaps, 2)) {
            if (object.m_bHasSubstitution && swap.m_From == pTexture->textureID) {
                SetTexture(0, swap.m_To);
            }
        }
    }
    g_RenderStateCache.SetCulling(!d.two_sided);
    BindNormalMap(*pTexture);
    SetSkinBlendingMode(hEffect, *pTexture);
    SetMaterial(hEffect, *pTexture);
    SetEnvironmentMap(*pTexture, ENVIRONMENT_STAGE, m_pWhiteTexture);
    pEffect->SetBool(hEffect->g_bFullyBrightINM, d.fully_bright_in_normal_mask);
    SetDetail(hEffect, *pTexture, m_pWhiteTexture);
    pEffect->CommitChanges();
}

// A reduced form of RenderSkinMeshSkyLight on the same effect: one cascade, no detail and no point
// lights. It draws menu and scene objects alike and binds the textures only at the first user, so
// substitutions have no part in it.
void ERenderer::RenderSkinMeshSkyLight20(bool bTranslucent) {
    const HEFFECT hEffect =
        BeginLitSkinnedPass(m_pSkinMeshTextures, "SkyLightSkinmesh", "No SkyLightSkinmesh HEFFECT",
                            "No SkyLightSkinmesh ID3DXEffect");
    if (!hEffect) {
        return;
    }
    fx::Effect *pEffect = hEffect->pEffect.get();
    SetCascadeConstants(hEffect, 1, GetSkyLightDirection(), SkinSkyDiffuse(false));
    BeginRecordScene(hEffect);
    pEffect->SetBool(hEffect->g_bUseSkyLight, g_Config.UseSkyLight);
    pEffect->SetBool(hEffect->g_bFullyBrightINM, false);
    const bool bNoLights[MAX_SHADER_LIGHTS] = {};
    pEffect->SetBoolArray(hEffect->g_bUseLight, bNoLights);
    pEffect->SetBool(hEffect->g_bDrawDetail, false);
    SetCamera(hEffect, CAMERA_POSITION_XYZW);
    g_RenderStateCache.SetupSamplers(gfx::MAX_SAMPLERS);

    CTechniqueSwitch techniques;
    CSkinObjectSender objects;
    const auto Passes = [&](const strtexture &texture) {
        return IsLitSkinTexture(texture, bTranslucent, &m_Presence.bSkippedSkyLitSkinMeshes);
    };
    // Objects barred from the sky light are refused here, so the pass can send its sky switch once
    // at the start and leave bSkySwitch off for the objects.
    const auto Takes = [](const strObject &object) {
        return !(object.m_dwFlags2 & FLAG2_NO_SKY_LIGHT) && IsVisible(object);
    };
    const auto Draw = [&](strtexture &texture, const strlistaskinmeshy &user,
                          const strObject &object, bool bFirst) {
        if (bFirst) {
            // The number in the name says whether the texture has an environment map:
            // RenderScene20_1 with one, RenderScene20_0 without.
            techniques.Switch(pEffect,
                              plat::Format("RenderScene20_%i", texture.environmental ? 1 : 0));
            BindBaseTexture(&texture);
            g_RenderStateCache.SetCulling(!texture.description.two_sided);
            SetSkinBlendingMode(hEffect, texture);
            SetMaterial(hEffect, texture);
            SetEnvironmentMap(texture, REDUCED_ENVIRONMENT_STAGE, m_pWhiteTexture);
            pEffect->SetBool(hEffect->g_bFullyBrightINM,
                             texture.description.fully_bright_in_normal_mask);
            pEffect->CommitChanges();
        }
        objects.Send(hEffect, object, texture, {.fFresnel = REDUCED_FRESNEL});
        DrawSkinUser(texture, user, hEffect);
    };
    ForEachSkinUser(m_pSkinMeshTextures, Passes, Takes, Draw);
    EndBlendedPass(hEffect);
}

// ---- Point-lit

void ERenderer::RenderSkinMeshPointLit(bool bTranslucent) {
    RenderSkinMeshPointLitPass(bTranslucent, false);
}

void ERenderer::RenderSkinMeshPointLit20(bool bTranslucent) {
    RenderSkinMeshPointLitPass(bTranslucent, true);
}

// Both point-lit passes run through here. With bPS20 set the sky values are not sent, one
// technique serves textures with and without an environment map, and the objects send no lights,
// so the switches cleared at the start stay off to the end.
void ERenderer::RenderSkinMeshPointLitPass(bool bTranslucent, bool bPS20) {
    const HEFFECT hEffect =
        BeginLitSkinnedPass(m_pSkinMeshTextures, "LightSkinmesh", "No light skinmesh HEFFECT",
                            "No light skinmesh ID3DXEffect");
    if (!hEffect) {
        return;
    }
    fx::Effect *pEffect = hEffect->pEffect.get();
    BeginRecordScene(hEffect);
    SetCamera(hEffect, CAMERA_POSITION_XYZW);
    SetBackLight(*pEffect);
    if (!bPS20) {
        pEffect->SetVector(hEffect->g_SkyLightDir, GetSkyLightDirection());
        pEffect->SetVector(hEffect->g_SkyLightDiffuse, GetSkyLightDiffuse(NO_POWER_CAP));
    }
    const bool bNoLights[MAX_SHADER_LIGHTS] = {};
    pEffect->SetBoolArray(hEffect->g_bUseLight, bNoLights);

    CTechniqueSwitch techniques;
    CSkinObjectSender objects;
    const auto Passes = [&](const strtexture &texture) {
        return IsLitSkinTexture(texture, bTranslucent, &m_Presence.bSkippedPointLitSkinMeshes);
    };
    // Objects the sky light does not reach. That is what the object pass decides with the sky
    // flag, so with the sky light off every character is drawn here and none is lost.
    const auto Takes = [](const strObject &object) {
        return !object.m_bSkyLit && IsVisible(object);
    };
    const auto Draw = [&](strtexture &texture, const strlistaskinmeshy &user,
                          const strObject &object, bool bFirst) {
        if (bFirst) {
            const std::string sTechnique =
                bPS20 ? std::string("RenderAmbient20")
                      : plat::Format("RenderAmbient%i", texture.environmental ? 1 : 0);
            // The bias is set again after each real switch of technique. The end of the pass puts
            // RENDERER_MIP_BIAS back, and the early return above comes before any change, so it
            // has nothing to restore.
            if (techniques.Switch(pEffect, sTechnique)) {
                SetMipBias({3, 4, 5, 14}, NO_MIP_LIMIT_BIAS);
            }
            BindBaseTexture(&texture);
            g_RenderStateCache.SetCulling(!texture.description.two_sided);
            // A texture without a normal map is named on the console and its own picture goes to
            // the normal map stage, so the map of the texture before it does not stay there. The
            // message comes each time the texture is set up, not once per run.
            if (texture.normal) {
                g_RenderStateCache.SetTexture(NORMAL_MAP_STAGE, texture.normal->pTexture);
            } else {
                g_Console.Print2(texture.name, " - brak normala!");
                g_RenderStateCache.SetTexture(NORMAL_MAP_STAGE, texture.pTexture);
            }
            SetSkinBlendingMode(hEffect, texture);
            SetMaterial(hEffect, texture);
            if (texture.detail) {
                g_RenderStateCache.SetTexture(DETAIL_STAGE, texture.detail->pTexture);
                pEffect->SetFloat(hEffect->g_fDetailDensity, texture.description.detail_density);
            }
            SetEnvironmentMap(texture, REDUCED_ENVIRONMENT_STAGE, m_pWhiteTexture);
            pEffect->SetBool(hEffect->g_bFullyBrightINM,
                             texture.description.fully_bright_in_normal_mask);
            pEffect->CommitChanges();
        }
        objects.Send(hEffect, object, texture, {.bLights = !bPS20, .fFresnel = POINT_LIT_FRESNEL});
        DrawSkinUser(texture, user, hEffect);
    };
    ForEachSkinUser(m_pSkinMeshTextures, Passes, Takes, Draw);
    EndBlendedPass(hEffect);
    SetMipBias({3, 4, 5, 14}, RENDERER_MIP_BIAS);
}

// ---- The fastest look

void ERenderer::RenderSkinMeshSimple(const plat::Mat4 *pView, const plat::Mat4 *pProjection) {
    const HEFFECT hEffect =
        BeginLitSkinnedPass(m_pSkinMeshTextures, "SimpleSkinmesh", "No SimpleSkinmesh HEFFECT",
                            "No SimpleSkinmesh ID3DXEffect");
    if (!hEffect) {
        return;
    }
    fx::Effect *pEffect = hEffect->pEffect.get();
    // No technique is begun at this point: the first Switch in Draw does that, and DrawSkinUser
    // draws nothing until it has.
    g_RenderStateCache.EndTechnique(pEffect);
    SetCascadeConstants(hEffect, 1, GetSkyLightDirection(), GetSkyLightDiffuse(NO_POWER_CAP));
    SetCamera(hEffect, CAMERA_POSITION_XYZW);
    const strCameraBlock &camera = g_EngineObject.GetCameraBlock();
    // Each matrix falls back to the camera's by itself, so a caller may replace only one of them.
    // SetCamera above takes no account of these replacements.
    pEffect->SetMatrix(hEffect->g_mView, pView ? *pView : camera.m_mView);
    pEffect->SetMatrix(hEffect->g_mProj, pProjection ? *pProjection : camera.m_mProjection);
    g_RenderStateCache.TranslucentOff(hEffect);
    g_RenderStateCache.AlphaTestOff(hEffect);

    CTechniqueSwitch techniques;
    CSkinObjectSender objects;
    const auto Passes = [&](const strtexture &texture) {
        const strTextureDescription &d = texture.description;
        // There is no translucent variant of this pass, so a translucent texture is always left
        // out and reported. That test comes first, so the flag is raised even for a texture that
        // is also additive or not to be drawn.
        if (d.translucent) {
            m_Presence.bSkippedSkyLitSkinMeshes = true;
            return false;
        }
        return !d.do_not_render && !d.additive && !d.stain;
    };
    const auto Draw = [&](strtexture &texture, const strlistaskinmeshy &user,
                          const strObject &object, bool bFirst) {
        if (bFirst) {
            // A change of blending or alpha test makes the held technique count as unknown, so
            // Switch begins it again even under the same name. For example, going from an opaque
            // to an alpha-tested texture restarts RenderScene. The blending mode must therefore be
            // set before the switch.
            const bool bTranslucentBefore = g_RenderStateCache.IsTranslucentOn();
            const bool bAlphaTestBefore = g_RenderStateCache.IsAlphaTestOn();
            SetSkinBlendingMode(hEffect, texture);
            if (bTranslucentBefore != g_RenderStateCache.IsTranslucentOn() ||
                bAlphaTestBefore != g_RenderStateCache.IsAlphaTestOn()) {
                techniques.Forget();
            }
            techniques.Switch(pEffect, texture.environmental ? "RenderScene1" : "RenderScene");
            BindBaseTexture(&texture);
            g_RenderStateCache.SetCulling(!texture.description.two_sided);
            if (texture.detail) {
                g_RenderStateCache.SetTexture(DETAIL_STAGE, texture.detail->pTexture);
                pEffect->SetFloat(hEffect->g_fDetailDensity, texture.description.detail_density);
            }
            SetEnvironmentMap(texture, REDUCED_ENVIRONMENT_STAGE, m_pWhiteTexture);
            pEffect->SetBool(hEffect->g_bFullyBrightINM,
                             texture.description.fully_bright_in_normal_mask);
            // A density of 0 is taken as not given and sent as 1; any other value, such as 4, goes
            // out unchanged.
            pEffect->SetFloat(hEffect->g_fTextureDensity,
                              texture.description.texture_density == 0.0f
                                  ? 1.0f
                                  : texture.description.texture_density);
        }
        // With all values at their defaults an object sends just its fog and its own ambient.
        objects.Send(hEffect, object, texture, {});
        DrawSkinUser(texture, user, hEffect);
    };
    // IsVisible is the only owner test, so objects with and without sky light are drawn together
    // in this one pass.
    ForEachSkinUser(m_pSkinMeshTextures, Passes, IsVisible, Draw);
    EndBlendedPass(hEffect);
}

// ---- Blending textures and flashes

void ERenderer::RenderSkinMeshAdditive() {
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // that RenderSkinMeshBlended takes.
    RenderSkinMeshBlended(
        "Additive", "No skinnedmesh additive effect!",
        [](const strTextureDescription &d) { return d.additive && !d.do_not_render; });
}

void ERenderer::RenderSkinMeshStain() {
    RenderSkinMeshBlended("Stain", "No skinnedmesh stain effect!",
                          [](const strTextureDescription &d) { return d.stain; });
}

void ERenderer::RenderSkinMeshBlended(const char *szTechnique, const char *szMissing,
                                      bool (*pDraws)(const strTextureDescription &)) {
    BeginSkinnedPass();
    const HEFFECT hEffect = FindEffect("skinnedmesh", szMissing, szMissing);
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    // One technique serves the whole pass, so no CTechniqueSwitch is needed and the first user of
    // a texture sets only its picture and its culling.
    g_RenderStateCache.BeginTechniqueByName(&effect, szTechnique, true);
    SetCamera(hEffect, CAMERA_POSITION_XYZ);
    const auto Passes = [pDraws](const strtexture &texture) { return pDraws(texture.description); };
    const auto Draw = [&](const strtexture &texture, const strlistaskinmeshy &user,
                          const strObject &, bool bFirst) {
        if (bFirst) {
            effect.SetTexture(hEffect->g_Texture, texture.pTexture);
            g_RenderStateCache.SetCulling(!texture.description.two_sided);
        }
        DrawSkinUser(texture, user, hEffect);
    };
    ForEachSkinUser(
        m_pSkinMeshTextures, Passes, [](const strObject &) { return true; }, Draw);
    EndBlendedPass(hEffect);
}

// The declaration is set before the check of DrawModels, so it changes even when no flash is
// drawn. The constants of the flashes and the camera are the same for every object; only the base
// texture and its density change along the way.
void ERenderer::RenderSkinMeshFlashes() {
    BeginSkinnedPass();
    if (!g_Config.DrawModels) {
        return;
    }
    const HEFFECT hEffect = FindEffect("strobo", "No strobo HEFFECT", "No strobo ID3DXEffect");
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    g_RenderStateCache.BeginTechniqueByName(&effect, "TechSkinmesh", true);
    SetFlashConstants(hEffect, SKIN_FLASH_RANGE);
    SetCamera(hEffect, CAMERA_POSITION_XYZW);
    const auto Passes = [](const strtexture &texture) {
        const strTextureDescription &d = texture.description;
        return !d.do_not_render && !d.additive && !d.stain && !d.translucent && !d.transparent;
    };
    const auto Draw = [&](strtexture &texture, const strlistaskinmeshy &user, const strObject &,
                          bool bFirst) {
        if (bFirst) {
            BindBaseTexture(&texture);
            effect.SetFloat(hEffect->g_fTextureDensity, texture.description.texture_density == 0.0f
                                                            ? 1.0f
                                                            : texture.description.texture_density);
            effect.CommitChanges();
        }
        DrawSkinUser(texture, user, hEffect);
    };
    ForEachSkinUser(m_pSkinMeshTextures, Passes, IsVisible, Draw);
    EndBlendedPass(hEffect);
}

// ---- Flat colour and depth

void ERenderer::RenderSkinMeshBlackAndWhite() {
    const HEFFECT hEffect = FindEffect("ambient", "No ambient effect!", "No ambient effect!");
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    g_RenderStateCache.BeginTechniqueByName(&effect, "RenderSkinmeshesBW", true);
    SetCamera(hEffect, CAMERA_POSITION_XYZ);
    const auto Draw = [&](const strtexture &texture, const strlistaskinmeshy &user,
                          strObject &object, bool) {
        // The colour depends on the object, not on the texture, so it is set for every user.
        // Objects that the post-process has listed come out white, and the others take the clear
        // colour and merge with the background.
        effect.SetVector("g_BWColor", g_PostProcess.IsBWObject(&object)
                                          ? plat::Vec4{1.0f, 1.0f, 1.0f, 1.0f}
                                          : g_PostProcess.m_vBWClearColor);
        DrawSkinUser(texture, user, hEffect);
    };
    ForEachSkinUser(
        m_pSkinMeshTextures, IsPlainSkinTexture, [](const strObject &) { return true; }, Draw);
    g_RenderStateCache.EndTechnique(&effect);
}

// The focus values and the far plane hold for the whole pass and are set before the technique
// begins. Nothing changes between users, so Draw ignores the texture's first user.
void ERenderer::RenderSkinMeshDepth() {
    BeginSkinnedPass();
    const HEFFECT hEffect =
        FindEffect("skinnedmesh", "No skinnedmesh depth effect!", "No skinnedmesh depth effect!");
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    g_PostProcess.SetFocusParams(&effect);
    effect.SetFloat("g_fFarZ", g_Camera.GetFarZ());
    g_RenderStateCache.BeginTechniqueByName(&effect, "RenderDepth", true);
    SetCamera(hEffect, CAMERA_POSITION_XYZ);
    const auto Draw = [&](const strtexture &texture, const strlistaskinmeshy &user,
                          const strObject &, bool) { DrawSkinUser(texture, user, hEffect); };
    ForEachSkinUser(
        m_pSkinMeshTextures, IsPlainSkinTexture, [](const strObject &) { return true; }, Draw);
    g_RenderStateCache.EndTechnique(&effect);
}

// ---- For the passes of the shadow maps and the water

void ERenderer::DrawSkinMeshUsers(strEffect *hEffect,
                                  const std::function<bool(strtexture &, strObject &)> &prepare) {
    // Calling an empty std::function would throw, so a missing prepare ends the call here. The
    // caller must have begun a technique and set the skinned declaration beforehand, because this
    // method does neither and DrawSkinUser draws nothing without an active technique.
    if (!hEffect || !prepare) {
        return;
    }
    const auto Draw = [&](strtexture &texture, const strlistaskinmeshy &user, strObject &object,
                          bool) {
        // The callback runs for each user, not once per texture, and returning false leaves out
        // just that one. No texture is filtered beforehand, so do_not_render, the blending flags
        // and FLAG_VISIBLE are for the callback to check.
        if (prepare(texture, object)) {
            DrawSkinUser(texture, user, hEffect);
        }
    };
    ForEachSkinUser(
        m_pSkinMeshTextures, [](const strtexture &) { return true; },
        [](const strObject &) { return true; }, Draw);
}
