/*
 * Hands a few cube map slots to shadow-casting lights, draws into each map what its light reaches,
 * and owns the water's render targets. AddLight gives a light a slot, Update ages the slots, and
 * KeepVisibleLights sets the age back to zero for lights that were lit. RenderCubeMaps then draws
 * the maps that are not marked valid, one cube face at a time through one shared effect. Init must
 * run first, since it fixes the slot count and map size that the later steps use.
 */
#include "render/CubeShadowMgr.h"

#include <algorithm>
#include <numbers>
#include <span>

#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/EffectMgr.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "render/RenderStateCache.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "world/Engine.h"
#include "world/ObjectFlags.h"

ECubeShadowMgr g_CubeShadowMgr;

namespace {

constexpr const char *CUBE_DEPTH_EFFECT = "CubeDepth";
constexpr const char *ALLOCATION_TAG = "CubeShadowMgr";
// The camera must be closer than three times the light's range, or than 2048 if that is more. A
// range of 500 gives 1500, raised to 2048; a range of 1000 gives 3000.
constexpr float MIN_RENDER_DISTANCE = 2048.0f;
constexpr float RENDER_DISTANCE_PER_RANGE = 3.0f;

struct strQualitySettings {
    // Power of two of the cube's edge: 7 gives 128 texels, 6 gives 64 and 5 gives 32. It may not
    // exceed MAX_SIZE_LEVEL, which sizes the viewport array.
    int iSizeLevel;
    // Both epsilons go unchanged to the depth effect and grow as the map gets coarser.
    float fEpsilonStaly;
    float fEpsilonZmienny;
    int iWaterSize;
};

// By ShadowQuality for the cube maps, by WaterQuality for the water.
constexpr strQualitySettings QUALITIES[] = {
    {7, 0.4f, 8.0f, 512},
    {6, 1.0f, 16.0f, 256},
    {5, 6.0f, 40.0f, 128},
};

// Settings outside 0 to 2 are pulled to the nearest row, so 5 reads the last row and -1 the first.
const strQualitySettings &QualityOf(int iQuality) {
    return QUALITIES[std::clamp(iQuality, 0, 2)];
}

bool IsShadowCaster(const strObject &light) {
    return light.m_bUsed && light.m_Type == OT_LIGHT && (light.m_dwFlags & FLAG_CASTS_SHADOW);
}

// Looks from the light along the face's axis, in the order of the cube's faces.
plat::Mat4 FaceView(int iFace) {
    // The eye stays at the origin, so these views only turn; SetShadowPass hands the light's
    // position to the effect separately.
    static const DV FORWARD[gfx::CUBE_FACES] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    // The two vertical faces need another up vector, because a look-at matrix cannot be built when
    // up is parallel to the view direction.
    static const DV UP[gfx::CUBE_FACES] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1},
                                           {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
    return plat::MatrixLookAtLH(DV(), FORWARD[iFace], UP[iFace]);
}

bool HasLightInList(const strObject &object, HOBJECT hLight) {
    return std::ranges::count(std::span(object.m_hLights, object.m_iNumLights), hLight) > 0;
}

} // namespace

// Does nothing when the effect or the parameter is missing, so callers need not test for either.
void SetEffectFloat(fx::Effect *pEffect, fx::ParameterHandle hParameter, float fValue) {
    if (pEffect && hParameter) {
        pEffect->SetFloat(hParameter, fValue);
    }
}

// ---- Life

void ECubeShadowMgr::Init() {
    // The slot count is the number of shadow-casting lights present now, at most three, and it
    // stays until the next Init. A level that starts with one such light has one slot, however
    // many lights AddLight is offered later.
    m_iSlotCount = 0;
    for (const strObject &light : g_Engine.GetSlots(FIRST_LIGHT_SLOT, g_iLightMark)) {
        if (IsShadowCaster(light) && m_iSlotCount < MAX_CUBE_SHADOWS) {
            ++m_iSlotCount;
        }
    }
    const strQualitySettings &quality = QualityOf(g_VideoOptions.ShadowQuality);
    m_iSizeLevel = quality.iSizeLevel;
    m_iCubeSize = 1 << m_iSizeLevel;
    // Counts the texels on the six faces of one cube, such as 128 * 128 * 6 = 98304.
    m_iMemoryEstimate = m_iCubeSize * m_iCubeSize * gfx::CUBE_FACES;

    m_hEffect = g_EffectMgr.Find(CUBE_DEPTH_EFFECT);
    m_pEffect = m_hEffect ? m_hEffect->pEffect.get() : nullptr;
    // Without the effect Init stops before any target is made, so the water goes without its
    // targets too.
    if (!m_pEffect) {
        g_Console.Print("No CubeDepth effect");
        return;
    }
    m_pEffect->SetFloat("g_fEpsilonStaly", quality.fEpsilonStaly);
    m_pEffect->SetFloat("g_fEpsilonZmienny", quality.fEpsilonZmienny);
    CreateCubeMaps();
    CreateWaterTargets();
    for (int i = 0; i < MAX_CUBE_SHADOWS; ++i) {
        m_hLights[i] = nullptr;
        m_fSlotTimers[i] = 0.0f;
    }
}

void ECubeShadowMgr::Release() {
    ReleaseWaterTargets();
    // Drawn frames are marked from 1, so 0 makes AreWaterTargetsDrawn answer no until both water
    // passes have run again.
    m_dwReflectionFrame = 0;
    m_dwRefractionFrame = 0;
    ReleaseCubeMaps();
    for (int i = 0; i < MAX_CUBE_SHADOWS; ++i) {
        m_hLights[i] = nullptr;
    }
    m_hEffect = nullptr;
    m_pEffect = nullptr;
}

void ECubeShadowMgr::OnLostDevice() {
    // Direct3D 9 wants render targets let go before a device reset. The slots keep their lights,
    // so OnResetDevice can carry on with the same ones.
    ReleaseCubeMaps();
    ReleaseWaterTargets();
}

// The new maps hold nothing, so every light's map is drawn again.
void ECubeShadowMgr::OnResetDevice() {
    CreateCubeMaps();
    CreateWaterTargets();
    for (const HOBJECT hLight : m_hLights) {
        if (IsLive(hLight)) {
            hLight->m_pParams->m_bShadowValid = false;
        }
    }
}

void ECubeShadowMgr::CreateCubeMaps() {
    if (!g_pD3DInterface || !g_VideoOptions.DrawLightShadows) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    for (int i = 0; i < m_iSlotCount; ++i) {
        // A map about to be replaced leaves the debug count first, so that the count matches the
        // maps held.
        if (m_pCubeMaps[i]) {
            g_Debug.RemoveAllocation(ALLOCATION_TAG);
        }
        m_pCubeMaps[i] =
            device.CreateTexture("CubeShadow", {m_iCubeSize, m_iCubeSize, gfx::Format::R32F,
                                                gfx::Usage::RenderTarget, 1, true});
        if (m_pCubeMaps[i]) {
            g_Debug.AddAllocation(ALLOCATION_TAG);
        } else {
            g_Console.Print("Unable to create R32F cubemap");
        }
        m_pCubeDepth[i] = device.CreateDepthStencilSurface("CubeShadow.Depth", m_iCubeSize,
                                                           m_iCubeSize, gfx::Format::D24X8);
        if (!m_pCubeDepth[i]) {
            g_Console.Print("Unable to create depth/stencil surface");
        }
    }
    // One viewport for each halving of the size, down to a single texel: at size level 7, level 0
    // is 128 wide, level 1 is 64 and level 7 is 1.
    for (int iLevel = 0; iLevel <= m_iSizeLevel; ++iLevel) {
        const int iSize = 1 << (m_iSizeLevel - iLevel);
        m_Viewports[iLevel] = {0, 0, iSize, iSize, 0.0f, 1.0f};
    }
}

void ECubeShadowMgr::ReleaseCubeMaps() {
    for (int i = 0; i < MAX_CUBE_SHADOWS; ++i) {
        if (m_pCubeMaps[i]) {
            g_Debug.RemoveAllocation(ALLOCATION_TAG);
        }
        m_pCubeMaps[i] = nullptr;
        m_pCubeDepth[i] = nullptr;
    }
    m_pFaceSurface = nullptr;
}

void ECubeShadowMgr::CreateWaterTargets() {
    // Starting from empty means that after a failure half way the remaining entries are null, and
    // HasWaterTargets then turns the water's passes off as a whole.
    ReleaseWaterTargets();
    if (!g_pD3DInterface) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    const int iSize = QualityOf(g_VideoOptions.WaterQuality).iWaterSize;
    m_WaterViewport = {0, 0, iSize, iSize, 0.0f, 1.0f};
    for (int i = 0; i < NUM_WATER_TARGETS; ++i) {
        m_pWaterTargets[i] =
            device.CreateTexture("Water", {iSize, iSize, gfx::Format::A8R8G8B8,
                                           gfx::Usage::RenderTarget, gfx::FULL_MIP_CHAIN});
        if (!m_pWaterTargets[i]) {
            g_Console.Print("Unable to create water texture");
            return;
        }
        m_pWaterDepth[i] =
            device.CreateDepthStencilSurface("Water.Depth", iSize, iSize, gfx::Format::D24X8);
        if (!m_pWaterDepth[i]) {
            g_Console.Print("Unable to create depth/stencil watersurface");
            return;
        }
    }
}

void ECubeShadowMgr::ReleaseWaterTargets() {
    for (int i = 0; i < NUM_WATER_TARGETS; ++i) {
        m_pWaterTargets[i] = nullptr;
        m_pWaterDepth[i] = nullptr;
    }
}

// ---- Slots

bool ECubeShadowMgr::AddLight(HOBJECT hLight) {
    if (!IsLive(hLight) || !hLight->m_bIsLight) {
        return false;
    }
    if (hLight->m_pParams->m_bHasShadowSlot) {
        return true; // one slot is all a light can use
    }
    // The lowest free slot is taken. The light's map is marked not valid because the slot's cube
    // may still hold what an earlier light left there.
    for (int i = 0; i < m_iSlotCount; ++i) {
        if (!m_hLights[i]) {
            m_hLights[i] = hLight;
            m_fSlotTimers[i] = 0.0f;
            hLight->m_pParams->m_bHasShadowSlot = true;
            hLight->m_pParams->m_iShadowSlot = i;
            hLight->m_pParams->m_bShadowValid = false;
            return true;
        }
    }
    return false;
}

void ECubeShadowMgr::RemoveLight(HOBJECT hLight) {
    if (!hLight) {
        return;
    }
    // Both sides of the link are cleared, the slot's handle and the light's own fields. AddLight
    // goes by the light's field, so a stale one would keep the light from getting a slot again.
    for (HOBJECT &hSlot : m_hLights) {
        if (hSlot == hLight) {
            hSlot = nullptr;
        }
    }
    hLight->m_pParams->m_bHasShadowSlot = false;
    hLight->m_pParams->m_iShadowSlot = NO_SHADOW_SLOT;
}

void ECubeShadowMgr::FreeSlot(int iSlot) {
    if (m_hLights[iSlot]) {
        RemoveLight(m_hLights[iSlot]);
    }
}

void ECubeShadowMgr::Update() {
    const float fFrameTime = g_Engine.GetFrameTime();
    for (int i = 0; i < m_iSlotCount; ++i) {
        if (!m_hLights[i]) {
            continue;
        }
        m_fSlotTimers[i] += fFrameTime;
        if (m_fSlotTimers[i] > SLOT_HOLD_SECONDS) {
            FreeSlot(i);
        }
    }
}

void ECubeShadowMgr::KeepVisibleLights() {
    // With light shadows switched off no timer is set back, so Update empties the slots in use
    // after little more than a second.
    if (!g_VideoOptions.DrawLightShadows) {
        return;
    }
    for (int i = 0; i < m_iSlotCount; ++i) {
        if (IsLive(m_hLights[i]) && m_hLights[i]->m_pParams->m_bLitThisFrame) {
            m_fSlotTimers[i] = 0.0f;
        }
    }
}

// ---- Drawing

// A light's map is drawn once, and again after the light has been out of view for a frame.
void ECubeShadowMgr::RenderCubeMaps() {
    if (g_VideoOptions.DrawLightShadows) {
        for (int i = 0; i < m_iSlotCount; ++i) {
            const HOBJECT hLight = m_hLights[i];
            if (!hLight) {
                continue;
            }
            if (!IsLive(hLight) || !hLight->m_bIsLight) {
                FreeSlot(i);
                continue;
            }
            if (!hLight->m_bInView) {
                hLight->m_pParams->m_bShadowValid = false;
                continue;
            }
            const float fReach =
                std::max(MIN_RENDER_DISTANCE, RENDER_DISTANCE_PER_RANGE * hLight->m_fRange);
            // A light that is too far away keeps its slot and stays unmarked, so its map is drawn
            // once the camera comes near enough.
            if (!hLight->m_pParams->m_bShadowValid &&
                plat::Distance(hLight->m_vPosition, g_Camera.GetPosition()) < fReach) {
                GenShadowMap(i);
            }
        }
    }
    m_pFaceSurface = nullptr;
}

void ECubeShadowMgr::GenShadowMap(int iSlot) {
    const HOBJECT hLight = m_hLights[iSlot];
    // A missing piece leaves the light unmarked, so the drawing is tried again on the next call.
    if (!hLight || !m_pEffect || !m_pCubeMaps[iSlot] || !m_pCubeDepth[iSlot]) {
        return;
    }
    m_pEffect->SetMatrix("cScreenViewProjection", g_Camera.GetView() * g_Camera.GetProjection());
    m_pEffect->CommitChanges();
    // The caller's target, depth surface and viewport are put aside here; both ways out below must
    // call RestoreTargets.
    SaveTargets();
    // A texture may not be sampled while it is being rendered to, and a stage could still hold
    // this cube from earlier drawing.
    for (int iUnit = 0; iUnit < 4; ++iUnit) {
        g_pD3DInterface->SetTexture(iUnit, nullptr);
    }
    ClearCubeMap(iSlot);
    for (int iFace = 0; iFace < gfx::CUBE_FACES; ++iFace) {
        if (!SetShadowPass(iFace, iSlot)) {
            g_Console.PrintInt("SetShadowPass failed: ", iFace);
            RestoreTargets();
            return;
        }
        if (g_RenderStateCache.BeginTechniqueByName(m_pEffect, "GenShadowMap", true)) {
            RenderMeshCasters(hLight);
        }
        // The characters use another technique of the same effect, so this one ends before theirs
        // begins.
        g_RenderStateCache.EndTechnique(m_pEffect);
        if (g_Config.DrawAnimatedShadows) {
            RenderSkinMeshCasters(hLight);
        }
    }
    // Set only after all six faces went through; a face that fails returns earlier and leaves the
    // whole map to be drawn again.
    hLight->m_pParams->m_bShadowValid = true;
    RestoreTargets();
}

void ECubeShadowMgr::ClearCubeMap(int iSlot) {
    gfx::Device &device = *g_pD3DInterface;
    m_fDepthClearValue = 1.0f;
    device.SetDepthStencilSurface(m_pCubeDepth[iSlot]);
    for (int iFace = 0; iFace < gfx::CUBE_FACES; ++iFace) {
        m_pFaceSurface = m_pCubeMaps[iSlot]->GetCubeSurface(iFace, m_iRenderLevel);
        device.SetRenderTarget(0, m_pFaceSurface);
        device.SetViewport(m_Viewports[m_iRenderLevel]);
        device.Clear(gfx::CLEAR_ALL, 0, m_fDepthClearValue, 0);
    }
}

bool ECubeShadowMgr::SetShadowPass(int iFace, int iSlot) {
    gfx::Device &device = *g_pD3DInterface;
    m_pFaceSurface = m_pCubeMaps[iSlot]->GetCubeSurface(iFace, m_iRenderLevel);
    if (!m_pFaceSurface || device.SetRenderTarget(0, m_pFaceSurface) != gfx::Result::Ok) {
        g_Console.Print("Unable to set render target to cubemap");
        return false;
    }
    device.SetDepthStencilSurface(m_pCubeDepth[iSlot]);
    device.SetViewport(m_Viewports[m_iRenderLevel]);
    // The six faces share one depth surface, so the depths of the face before must go first. The
    // colour is left alone, since ClearCubeMap has already cleared it on all the faces.
    device.Clear(gfx::CLEAR_ZBUFFER | gfx::CLEAR_STENCIL, 0, 1.0f, 0);

    const HOBJECT hLight = m_hLights[iSlot];
    // A right angle with a square aspect makes the six faces meet edge to edge, without gap or
    // overlap. The far plane is at least 1, which keeps it beyond the near plane of 0.1 for a
    // light with no range.
    const plat::Mat4 projection = plat::MatrixPerspectiveFovLH(
        std::numbers::pi_v<float> / 2.0f, 1.0f, m_fNearPlane, std::max(hLight->m_fRange, 1.0f));
    m_pEffect->SetMatrix("cCubemapViewProjection", FaceView(iFace) * projection);
    const float fLight[4] = {hLight->m_vPosition.x, hLight->m_vPosition.y, hLight->m_vPosition.z,
                             0.0f};
    m_pEffect->SetFloatArray("cLightPositionWorld", fLight);
    m_pEffect->SetFloat("cZBias", m_fZBias[iSlot]);
    m_pEffect->SetFloat("cLightRange", hLight->m_fRange);
    return true;
}

void ECubeShadowMgr::RenderMeshCasters(HOBJECT hLight) {
    gfx::Device &device = *g_pD3DInterface;
    // Set again for each face, because RenderSkinMeshCasters may have left the skinned declaration
    // bound after the face before.
    device.SetVertexDeclaration(g_pVertexDeclaration);
    for (const strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        const EMesh *pMesh = object.GetMesh();
        if (!object.m_bUsed || object.m_Type != OT_MESH || object.m_bFarHidden ||
            !(object.m_dwFlags & FLAG_VISIBLE) || (object.m_dwFlags2 & FLAG2_NO_LIGHT_SHADOW) ||
            !HasLightInList(object, hLight) || !pMesh || !pMesh->GetVideoMesh()) {
            continue;
        }
        plat::Mat4 world;
        pMesh->GetWorldMatrix(&world);
        m_pEffect->SetMatrix("cWorld", world);
        m_pEffect->SetMatrix("cWorldIT", plat::MatrixTranspose(pMesh->GetInverseWorldMatrix()));
        // The technique is already running, so values set since it began reach the shader only
        // through CommitChanges, which must come before the draws.
        m_pEffect->CommitChanges();
        for (int iSubset = 0; iSubset < static_cast<int>(pMesh->GetMaterialCount()); ++iSubset) {
            if (pMesh->IsSubsetUsed(iSubset) &&
                !pMesh->GetSubsetFlag(iSubset, SUBSET_DRAWN_APART)) {
                pMesh->GetVideoMesh()->DrawSubset(
                    static_cast<uint32_t>(pMesh->GetLodSubset(iSubset)));
            }
        }
    }
}

// The characters this light reaches, posed by their palettes, into the face being drawn.
void ECubeShadowMgr::RenderSkinMeshCasters(HOBJECT hLight) {
    if (!m_hEffect ||
        !g_RenderStateCache.BeginTechniqueByName(m_pEffect, "GenShadowMapSkinmesh", true)) {
        return;
    }
    g_pD3DInterface->SetFvf(0);
    g_pD3DInterface->SetVertexDeclaration(g_pSkinVertexDeclaration);
    // The callback only chooses: true has the character drawn, false skips it. Blended and stain
    // textures cast no shadow here, and the character must carry this light in its own list.
    g_Renderer.DrawSkinMeshUsers(m_hEffect, [hLight](const strtexture &texture, strObject &object) {
        const strTextureDescription &d = texture.description;
        if (d.translucent || d.additive || d.stain || (object.m_dwFlags2 & FLAG2_NO_LIGHT_SHADOW)) {
            return false;
        }
        const auto lights =
            std::span(object.m_hLights, std::min<uint32_t>(object.m_iNumLights, MAX_OBJECT_LIGHTS));
        return std::ranges::find(lights, hLight) != lights.end();
    });
    g_RenderStateCache.EndTechnique(m_pEffect);
}

void ECubeShadowMgr::SaveTargets() {
    gfx::Device &device = *g_pD3DInterface;
    m_pSavedTarget = device.GetRenderTarget(0);
    m_pSavedDepth = device.GetDepthStencilSurface();
    m_SavedViewport = device.GetViewport();
}

void ECubeShadowMgr::RestoreTargets() {
    gfx::Device &device = *g_pD3DInterface;
    device.SetDepthStencilSurface(m_pSavedDepth);
    if (m_pSavedTarget) {
        device.SetRenderTarget(0, m_pSavedTarget);
    }
    // The viewport comes last, because binding a render target in Direct3D 9 resets it to the
    // whole target.
    device.SetViewport(m_SavedViewport);
    m_pSavedTarget = nullptr;
    m_pSavedDepth = nullptr;
}
