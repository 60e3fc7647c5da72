// The casters of the sky light's shadow maps: the static world into the static cascade, what moves
// near the camera into the animated one.
#include "platform/gfx/Device.h"
#include "render/D3DMain.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "render/RenderStateCache.h"
#include "render/Renderer.h"
#include "render/ScenePass.h"
#include "render/SkyShadowMaps.h"
#include "shell/Config.h"
#include "world/Engine.h"
#include "world/ObjectFlags.h"

using namespace scene;

namespace {

constexpr const char *SKY_DEPTH_EFFECT = "SkyDepth";
constexpr float SHADOW_EPSILON_SCALE = 0.0037f;

HEFFECT FindSkyDepth() {
    return FindEffect(SKY_DEPTH_EFFECT, nullptr, nullptr);
}

// The characters' casters say when their depth effect is missing; the static casters stay silent.
HEFFECT FindSkinnedSkyDepth() {
    constexpr const char *NO_SKINNED_DEPTH = "No skinnedmesh depth effect!";
    return FindEffect(SKY_DEPTH_EFFECT, NO_SKINNED_DEPTH, NO_SKINNED_DEPTH);
}

// A static mesh that may cast a sky shadow; movable ones only into the animated cascade. Hidden
// objects cast none: markers and blockers are boxes around whole parts of the world.
const EMesh *CasterMesh(const strObject &object, bool bMovable) {
    const EMesh *pMesh = object.GetMesh();
    if (!object.m_bUsed || object.m_Type != OT_MESH || !(object.m_dwFlags & FLAG_VISIBLE) ||
        (object.m_dwFlags2 & FLAG2_NO_SKY_SHADOW) || object.m_bMovable != bMovable || !pMesh ||
        !pMesh->GetVideoMesh()) {
        return nullptr;
    }
    return pMesh;
}

void SetCasterMatrices(HEFFECT hEffect, const EMesh &mesh, const plat::Mat4 &view) {
    fx::Effect &effect = *hEffect->pEffect;
    plat::Mat4 world;
    mesh.GetWorldMatrix(&world);
    effect.SetMatrix(hEffect->g_mWorld, world);
    effect.SetMatrix(hEffect->g_mWorldView, world * view);
    effect.CommitChanges();
}

// Every subset that casts; transparent and special ones are left out, and the answer says
// whether any was.
bool DrawCasterSubsets(const EMesh &mesh) {
    bool bLeftOut = false;
    for (int i = 0; i < static_cast<int>(mesh.GetMaterialCount()); ++i) {
        if (!mesh.IsSubsetUsed(i) || mesh.GetSubsetFlag(i, SUBSET_NO_SHADOW)) {
            continue;
        }
        if (mesh.GetSubsetFlag(i, SUBSET_TRANSPARENT) ||
            mesh.GetSubsetFlag(i, SUBSET_DRAWN_APART)) {
            bLeftOut = true;
            continue;
        }
        mesh.GetVideoMesh()->DrawSubset(static_cast<uint32_t>(mesh.GetLodSubset(i)));
    }
    return bLeftOut;
}

void BeginCasters(HEFFECT hEffect, const char *szTechnique) {
    gfx::Device &device = *g_pD3DInterface;
    device.SetFvf(0);
    device.SetVertexDeclaration(g_pVertexDeclaration);
    g_RenderStateCache.BeginTechniqueByName(hEffect->pEffect.get(), szTechnique, true);
    gfx::RenderStates &states = device.EditRenderStates();
    states.bZEnable = true;
    states.bZWriteEnable = true;
}

// The static meshes of either kind, each drawn with its casting subsets.
bool DrawMeshCasters(HEFFECT hEffect, const plat::Mat4 &view, bool bMovable) {
    bool bLeftOut = false;
    if (!g_RenderStateCache.IsTechniqueActive()) {
        return false;
    }
    for (const strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        const EMesh *pMesh = CasterMesh(object, bMovable);
        if (!pMesh || (bMovable && !object.m_bSkyShadow)) {
            continue;
        }
        SetCasterMatrices(hEffect, *pMesh, view);
        bLeftOut |= DrawCasterSubsets(*pMesh);
    }
    return bLeftOut;
}

// The cascade's view of the sky light, as the casters' shaders read it.
void SetCascadeValues(HEFFECT hEffect, int iCascade) {
    fx::Effect &effect = *hEffect->pEffect;
    const plat::Mat4 &view = g_SkyShadowMaps.GetView(iCascade);
    const DV &vCentre = g_SkyShadowMaps.GetLastEye(iCascade);
    const plat::Vec4 vDirection =
        plat::Vec4(g_SkyShadowMaps.GetLightDirection(iCascade), 0.0f) * view;
    effect.SetVector(hEffect->g_vLightDir, plat::Vec4(plat::Normalize(vDirection.Xyz()), 0.0f));
    effect.SetVector(hEffect->g_vLightPos, plat::Vec4(vCentre, 1.0f) * view);
    effect.SetMatrix(hEffect->g_mProj, g_SkyShadowMaps.GetProjection(iCascade));
    effect.SetVector(hEffect->g_LightPos, plat::Vec4(vCentre, 0.0f));
    effect.SetMatrix(hEffect->g_mView, view);
    uint32_t dwSize = 0, dwWidth = 0, dwDepth = 0;
    float fFactor = 0.0f;
    g_SkyShadowMaps.GetProjector(iCascade, &dwSize, &dwWidth, &dwDepth, &fFactor);
    const float fSize = static_cast<float>(dwSize);
    effect.SetFloat(hEffect->SMAP_SIZE, fSize);
    effect.SetFloat(hEffect->SMAP_SIZE1, fSize > 0.0f ? 1.0f / fSize : 1.0f);
    effect.SetFloat(hEffect->SHADOW_EPSILON, fFactor * SHADOW_EPSILON_SCALE);
}

} // namespace

void ERenderer::RenderSkyShadowMap(int iCascade) {
    if (!g_SkyShadowMaps.IsActive() || !g_Config.RecalculateSkyShadow ||
        (g_SkyShadowMaps.IsUpToDate(iCascade) && g_SkyShadowMaps.GetTexture(iCascade))) {
        return;
    }
    // The cascade of what moves holds the characters, whose casters name the missing effect.
    const HEFFECT hEffect =
        iCascade == SKY_CASCADE_ANIMATED ? FindSkinnedSkyDepth() : FindSkyDepth();
    if (!hEffect) {
        return;
    }
    SetCascadeValues(hEffect, iCascade);
    g_SkyShadowMaps.BeginRender(iCascade);
    if (!g_SkyShadowMaps.IsRendering()) {
        return; // the cascade has no map to draw into
    }
    const plat::Mat4 &view = g_SkyShadowMaps.GetView(iCascade);
    if (iCascade == SKY_CASCADE_STATIC) {
        g_RenderStateCache.AlphaTestOff(hEffect);
        if (RenderSkyShadowStatic(view)) {
            RenderSkyShadowAlphaTested(view);
        }
    } else if (m_bSkinCasterMoved || !m_bStaticCasterMoved) {
        RenderSkyShadowSkinned(view);
        if (m_bStaticCasterMoved) {
            RenderSkyShadowMovable(view);
        }
    } else {
        RenderSkyShadowMovable(view);
    }
    g_SkyShadowMaps.EndRender();
    g_SkyShadowMaps.SetUpToDate(iCascade);
}

// Every static mesh of the world, in view or not: what lies behind the camera shadows what it sees.
bool ERenderer::RenderSkyShadowStatic(const plat::Mat4 &view) {
    const HEFFECT hEffect = FindSkyDepth();
    if (!hEffect) {
        return false;
    }
    BeginCasters(hEffect, "RenderShadow");
    g_RenderStateCache.AlphaTestOff(hEffect);
    const bool bLeftOut = DrawMeshCasters(hEffect, view, false);
    g_RenderStateCache.EndTechnique(hEffect->pEffect.get());
    return bLeftOut;
}

// The transparent textures cut their casters' shapes out, texture by texture.
void ERenderer::RenderSkyShadowAlphaTested(const plat::Mat4 &view) {
    const HEFFECT hEffect = FindSkyDepth();
    if (!hEffect) {
        return;
    }
    BeginCasters(hEffect, "RenderShadowT");
    for (const strtexture *pTexture : m_pFrameTextures) {
        const strTextureDescription &d = pTexture->description;
        if (!d.transparent || d.translucent || d.water || d.additive || d.stain ||
            d.do_not_cast_shadow || !g_RenderStateCache.IsTechniqueActive()) {
            continue;
        }
        bool bFirst = true;
        for (const strlistameshy &user : pTexture->meshUsers) {
            const strObject *hObject = user.hObject;
            if (!user.pMesh || !IsLive(hObject) || !(hObject->m_dwFlags & FLAG_VISIBLE) ||
                (hObject->m_dwFlags2 & FLAG2_NO_SKY_SHADOW) || hObject->m_bMovable ||
                !user.pMesh->GetVideoMesh()) {
                continue;
            }
            if (bFirst) {
                g_RenderStateCache.SetTexture(0, pTexture->pTexture);
                bFirst = false;
            }
            SetCasterMatrices(hEffect, *user.pMesh, view);
            DrawUser(user);
        }
    }
    g_RenderStateCache.AlphaTestOff(hEffect);
    g_RenderStateCache.EndTechnique(hEffect->pEffect.get());
}

// The characters in view, posed by their palettes; the cascade's view and projection are set.
void ERenderer::RenderSkyShadowSkinned(const plat::Mat4 &) {
    const HEFFECT hEffect = FindSkinnedSkyDepth();
    if (!hEffect || !g_RenderStateCache.BeginTechniqueByName(hEffect->pEffect.get(),
                                                             "RenderSkinMeshShadow", true)) {
        return;
    }
    g_pD3DInterface->SetFvf(0);
    g_pD3DInterface->SetVertexDeclaration(g_pSkinVertexDeclaration);
    DrawSkinMeshUsers(hEffect, [](const strtexture &texture, strObject &object) {
        const strTextureDescription &d = texture.description;
        return !d.transparent && !d.additive && !d.stain && !d.translucent &&
               !(object.m_dwFlags2 & FLAG2_NO_SKY_SHADOW);
    });
    g_RenderStateCache.EndTechnique(hEffect->pEffect.get());
}

// The movable static meshes near the camera that the object pass chose for the animated cascade.
void ERenderer::RenderSkyShadowMovable(const plat::Mat4 &view) {
    const HEFFECT hEffect = FindSkyDepth();
    if (!hEffect) {
        return;
    }
    BeginCasters(hEffect, "RenderShadow");
    DrawMeshCasters(hEffect, view, true);
    g_RenderStateCache.EndTechnique(hEffect->pEffect.get());
}
