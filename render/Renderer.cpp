/*
 * Runs one frame of the scene in three steps: Update, PrepareFrame and Render. Update ages the
 * muzzle of timed state and sorts the textures of objects in view into lists, PrepareFrame draws
 * shadow maps and water targets from those lists and then prunes them, and Render draws the passes
 * in a fixed order. The lists and the m_Frame flags built from them tell later steps which passes
 * have work, while m_Presence does the same for lit objects. Depth laid down by the base pass is
 * what the later passes test against.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <numbers>

#include "platform/gfx/Device.h"
#include "render/CubeShadowMgr.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "render/PostProcess.h"
#include "render/RenderStateCache.h"
#include "render/SkyShadowMaps.h"
#include "shell/Config.h"
#include "shell/Debug.h"
#include "shell/Numbers.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/ObjectFlags.h"

ERenderer g_Renderer;

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float GRASS_SPEED_MIN = 0.7f;
constexpr float GRASS_SPEED_RANGE = 1.5f;

// The textures whose users share one set of states sit next to each other in a frame list.
struct strStateKey {
    // The defaulted comparison goes member by member, so two textures share a group only if all of
    // these agree.
    bool operator==(const strStateKey &) const = default;
    bool specular, fullyBright, water, animated, detail, environmental, addWater, multitexture,
        transparent, translucent, twoSided;
};

strStateKey GetStateKey(const strtexture &texture, bool bSkinned) {
    const strTextureDescription &d = texture.description;
    // The values are matched to the members by position and all are bool, so a swapped pair would
    // compile without complaint. Keep this order equal to the declaration. For skinned use,
    // multitexture and two_sided count as false and so never split a group.
    return {d.specular,
            d.fully_bright_in_normal_mask,
            d.water,
            texture.animated,
            texture.detail != nullptr,
            texture.environmental != nullptr,
            texture.add_water != nullptr,
            !bSkinned && texture.multitexture,
            d.transparent,
            d.translucent,
            !bSkinned && d.two_sided};
}

// After the first texture of the same key, or at the end.
void InsertGrouped(std::vector<strtexture *> *pList, strtexture *pTexture, bool bSkinned) {
    const strStateKey key = GetStateKey(*pTexture, bSkinned);
    const auto itSame = std::ranges::find_if(*pList, [&](const strtexture *pListed) {
        return GetStateKey(*pListed, bSkinned) == key;
    });
    // The insert puts the new texture in front of the match. With A1 and B1 listed, adding A2 of
    // A1's key gives A2, A1, B1. GroupVisibleTextures walks from newest to oldest, so each group
    // ends up oldest first before translucent textures are moved.
    pList->insert(itSame, pTexture);
}

bool IsDrawnHere(const strObject *hObject) {
    // IsLive is asked first, so m_bInView is not read through a handle that fails it.
    return IsLive(hObject) && hObject->m_bInView;
}

bool HasMeshUserInView(const strtexture &texture) {
    return std::ranges::any_of(texture.meshUsers, [](const strlistameshy &user) {
        return IsDrawnHere(user.hObject);
    });
}

bool HasSkinMeshUserInView(const strtexture &texture) {
    return std::ranges::any_of(texture.skinMeshUsers, [](const strlistaskinmeshy &user) {
        return IsDrawnHere(user.hObject);
    });
}

// Kept by the pruning: its object is in view and shown, or the physics view shows it anyway.
bool IsShownHere(const strObject *hObject) {
    return IsDrawnHere(hObject) && ((hObject->m_dwFlags & FLAG_VISIBLE) || g_Config.DrawPhysics);
}

// Pruning leaves textures of these kinds in the lists even when none of their users is shown.
bool KeepsWithoutUsers(const strTextureDescription &d) {
    return d.translucent || d.transparent || d.additive || d.stain;
}

// Passes call this afresh because drawing can change the states: TranslucentOn turns depth writes
// off and TranslucentOff does not turn them back on.
void SetDepthStates(bool bZEnable, bool bZWriteEnable) {
    gfx::RenderStates &states = g_pD3DInterface->EditRenderStates();
    states.bZEnable = bZEnable;
    states.bZWriteEnable = bZWriteEnable;
}

// What the first step of the pass list leaves: the samplers, culling and blending at rest.
void ResetSceneStates() {
    gfx::Device &device = *g_pD3DInterface;
    g_RenderStateCache.SetupSamplers(gfx::MAX_SAMPLERS);
    // Going through the cache sets the device and the culling flag together, so the next
    // SetCulling compares against the real state.
    g_RenderStateCache.ResetCulling();
    gfx::RenderStates &states = device.EditRenderStates();
    states.bStencilEnable = false;
    states.bZEnable = true;
    states.bZWriteEnable = false;
    states.bAlphaBlendEnable = false;
    states.bAlphaTestEnable = false;
    states.fDepthBias = 0.0f;
    device.SetProgram(nullptr);
    device.SetFvf(0);
    device.SetVertexDeclaration(g_pVertexDeclaration);
}

} // namespace

void ERenderer::ReleaseWorld() {
    g_SkyShadowMaps.Deactivate();
    m_pWhiteTexture = nullptr;
}

void ERenderer::Update() {
    // Must be read before UpdateFlashes, which subtracts it from every flash.
    m_fFrameTime = g_Engine.GetFrameTime();
    if (g_Config.EnablePostprocessing) {
        g_PostProcess.UpdateAutofocus();
    }
    UpdateFlashes();
    g_SkyShadowMaps.Update();
    // Reads m_bInView of the textures' users, so the visibility of objects has to be settled
    // before Update.
    GroupVisibleTextures();
    if (g_Config.RaportUndefinedTextures) {
        WriteUndefinedTextures();
    }
    if (g_Config.RaportDoubleTextures) {
        WriteDoubleTextures();
    }
}

void ERenderer::UpdateFlashes() {
    m_bFlashActive = false;
    for (int i = 0; i < MAX_FLASHES; ++i) {
        // With frames of 0.03 seconds, a flash of 0.08 goes to 0.05, then 0.02, and the third
        // update finds it below zero, clears it and parks its light. AddFlash does not set
        // m_bFlashActive, so a new flash counts from the next update on.
        m_fFlashTime[i] -= m_fFrameTime;
        if (m_fFlashTime[i] < 0.0f) {
            m_fFlashTime[i] = 0.0f;
            m_vFlashPos[i].y = PARKED_FLASH_HEIGHT;
        } else {
            m_bFlashActive = true;
        }
    }
}

void ERenderer::AddFlash(const DV *pvPosition) {
    if (!pvPosition) {
        return;
    }
    int iSlot = 0;
    // Finds the slot with the least time left. A free slot holds 0 and wins over a burning one;
    // the lowest index wins a tie. With 0.05, 0, 0, 0.08 and 0.02 the choice is slot 1. When all
    // are burning, the one closest to its end is replaced.
    float fLeast = std::min(m_fFlashTime[0], 1.0f);
    for (int i = 1; i < MAX_FLASHES; ++i) {
        if (m_fFlashTime[i] < fLeast) {
            fLeast = m_fFlashTime[i];
            iSlot = i;
        }
    }
    m_vFlashPos[iSlot] = *pvPosition;
    m_fFlashTime[iSlot] = FLASH_SECONDS;
}

void ERenderer::GroupVisibleTextures() {
    // Flags and lists are rebuilt from nothing on each update; the lists hold plain pointers to
    // texture records and do not own them.
    m_Frame = {};
    m_pMeshTextures.clear();
    m_pSkinMeshTextures.clear();
    m_pNoUserTextures.clear();
    for (auto it = m_TextureList.rbegin(); it != m_TextureList.rend(); ++it) {
        strtexture *pTexture = *it;
        pTexture->listed = false;
        // Such a texture enters no list at all, not even the one for textures without users.
        if (pTexture->description.do_not_render) {
            continue;
        }
        // The two tests are independent, so a texture used by both kinds of mesh enters both
        // lists. Only the mesh list sets the listed mark.
        if (HasMeshUserInView(*pTexture)) {
            InsertGrouped(&m_pMeshTextures, pTexture, false);
            pTexture->listed = true;
        }
        if (HasSkinMeshUserInView(*pTexture)) {
            InsertGrouped(&m_pSkinMeshTextures, pTexture, true);
        }
        // This asks for users of any kind, in view or not. A texture whose users are all out of
        // view therefore lands in none of the lists.
        if (!pTexture->HasUsers()) {
            m_pNoUserTextures.push_back(pTexture);
        }
    }
    MoveTranslucentLast(&m_pMeshTextures);
    MoveTranslucentLast(&m_pSkinMeshTextures);
    BuildCombinedTextureList();
}

// Partitions in place by swapping from both ends, without keeping the order. T1, O1, T2, O2 with T
// translucent becomes O2, O1, T2, T1: T1 trades places with O2, then the scan meets T2 with
// nothing left behind it to trade.
void ERenderer::MoveTranslucentLast(std::vector<strtexture *> *pList) {
    std::vector<strtexture *> &list = *pList;
    const auto IsTranslucent = [](const strtexture *p) { return p->description.translucent; };
    size_t uBack = list.size();
    for (size_t uFront = 0; uFront < uBack; ++uFront) {
        if (!IsTranslucent(list[uFront])) {
            continue;
        }
        // Skips translucent textures already at the back, so that the swap below always brings an
        // opaque one forward.
        while (uBack > uFront + 1 && IsTranslucent(list[uBack - 1])) {
            --uBack;
        }
        if (uBack <= uFront + 1) {
            return;
        }
        std::swap(list[uFront], list[--uBack]);
    }
}

void ERenderer::BuildCombinedTextureList() {
    // Only adds to m_Frame and never clears a flag, so callers reset m_Frame first. A texture in
    // both source lists appears twice here.
    m_pFrameTextures.clear();
    for (strtexture *pTexture : m_pMeshTextures) {
        const strTextureDescription &d = pTexture->description;
        m_Frame.bWater |= d.water;
        m_Frame.bWaterOnMeshes |= d.water;
        m_Frame.bLava |= pTexture->lava != nullptr;
        m_Frame.bAdditiveMeshes |= d.additive;
        m_Frame.bStainMeshes |= d.stain;
        m_pFrameTextures.push_back(pTexture);
    }
    for (strtexture *pTexture : m_pSkinMeshTextures) {
        const strTextureDescription &d = pTexture->description;
        m_Frame.bWater |= d.water;
        m_Frame.bAdditiveSkinMeshes |= d.additive;
        m_Frame.bStainSkinMeshes |= d.stain;
        m_pFrameTextures.push_back(pTexture);
    }
    // Each source list is already split, but joining them puts the meshes' translucent textures
    // ahead of the skinned opaque ones, so the split is made again.
    MoveTranslucentLast(&m_pFrameTextures);
}

void ERenderer::PruneVisibleTextures() {
    m_Frame = {};
    std::erase_if(m_pMeshTextures, [this](const strtexture *pTexture) {
        const strTextureDescription &d = pTexture->description;
        // A ray-of-light texture stays whether or not a user is shown, and this is where its pass
        // gets enabled. Only the mesh list is searched for them.
        if (d.ray_of_light) {
            m_Frame.bRayOfLight = true;
            return false;
        }
        return !KeepsWithoutUsers(d) &&
               std::ranges::none_of(pTexture->meshUsers, [](const strlistameshy &user) {
                   return IsShownHere(user.hObject);
               });
    });
    std::erase_if(m_pSkinMeshTextures, [](const strtexture *pTexture) {
        return !KeepsWithoutUsers(pTexture->description) &&
               std::ranges::none_of(pTexture->skinMeshUsers, [](const strlistaskinmeshy &user) {
                   return IsShownHere(user.hObject);
               });
    });
    const bool bRayOfLight = m_Frame.bRayOfLight;
    BuildCombinedTextureList();
    m_Frame.bRayOfLight = bRayOfLight;
}

void ERenderer::PrepareFrame() {
    if (!g_pD3DInterface) {
        return;
    }
    g_pD3DInterface->EditRenderStates().fillMode = gfx::Fill::Solid;
    // The simple and the 2.0 renderers go without shadow maps and water targets, but their lists
    // are still pruned below.
    if (!g_Config.SimpleRender && !g_VideoOptions.ForcePS20) {
        if (g_Config.DrawShadows) {
            if (g_Environment.sky_light_use) {
                RenderSkyShadowMap(SKY_CASCADE_STATIC);
                if (g_Config.DrawAnimatedShadows) {
                    RenderSkyShadowMap(SKY_CASCADE_ANIMATED);
                }
            }
            g_CubeShadowMgr.RenderCubeMaps();
        }
        // The flag comes from the grouping in Update and covers water on ordinary meshes only;
        // water on skinned meshes does not cause the targets to be drawn.
        if (m_Frame.bWaterOnMeshes && g_Config.DrawWater && g_VideoOptions.DrawWaterReflections) {
            RenderWaterTargets();
        }
    }
    // Pruning waits until here so that the shadow and water passes still see textures of objects
    // that are in view but not flagged visible.
    PruneVisibleTextures();
}

void ERenderer::RenderWaterTargets() {
    g_CubeShadowMgr.RenderReflection();
    g_CubeShadowMgr.RenderRefraction();
}

void ERenderer::Render() {
    if (!g_pD3DInterface) {
        return;
    }
    // Cleared before any pass runs, because RenderScenePasses draws grass only if it has been set
    // during this frame.
    m_bGrassSeen = false;
    AdvanceGrassPhases();
    g_EngineObject.PrepareShaderData();
    RenderFull();
    g_CubeShadowMgr.KeepVisibleLights();
}

void ERenderer::AdvanceGrassPhases() {
    // The order decides which phase takes the next random number when several wrap in the same
    // frame.
    for (const int i : {0, 2, 1, 3}) {
        m_fGrassPhase[i] += m_fGrassSpeed[i] * m_fFrameTime;
        if (m_fGrassPhase[i] > TWO_PI) {
            // Subtracting a full turn keeps the overshoot, so the motion does not jump: 6.30
            // becomes about 0.017. A new speed is picked only at this point, so a phase whose
            // speed is zero would never move; the starting speeds must be set beforehand.
            m_fGrassPhase[i] -= TWO_PI;
            m_fGrassSpeed[i] = GRASS_SPEED_MIN + RandomFloat(GRASS_SPEED_RANGE);
        }
    }
}

void ERenderer::AdvanceAnimations() {
    // Once per frame, however many passes bind the texture.
    const uint32_t dwFrame = g_Engine.GetFrameCounter();
    if (m_dwAnimatedFrame == dwFrame) {
        return;
    }
    m_dwAnimatedFrame = dwFrame;
    for (strtexture *pTexture : m_pFrameTextures) {
        if (!pTexture->animated || !pTexture->described) {
            continue;
        }
        pTexture->frame_timer += m_fFrameTime;
        if (pTexture->frame_timer > pTexture->description.animation_speed) {
            ++pTexture->current_frame;
            // The timer restarts at zero and drops any excess. For a texture listed once, with a
            // speed of 0.1 and frames of 0.04 seconds, the timer reads 0.04, 0.08, 0.12, and the
            // image changes on the third frame.
            pTexture->frame_timer = 0.0f;
        }
        if (pTexture->current_frame > pTexture->frame_count) {
            pTexture->current_frame = 0;
        }
    }
}

void ERenderer::RenderFull() {
    ResetSceneStates();
    m_fFrameTime = g_Engine.GetFrameTime();
    AdvanceAnimations();
    ResetPolygonCounts();

    // The base pass writes depth, which lets most mesh passes after it run with depth writes off.
    // Transparent subsets are left to a second pass, run only when the first reports some.
    SetDepthStates(true, true);
    if (RenderBasePass()) {
        RenderAlphaTestedBasePass();
    }
    // Starts a new counting phase: objects may add their faces again, while the totals gathered so
    // far stay.
    ClearPolygonCounts();

    if (g_Config.SimpleRender) {
        RenderSimplePasses();
    } else {
        RenderScenePasses();
    }

    const bool bClearTargets = g_Config.DrawPostprocess;
    if (bClearTargets) {
        g_PostProcess.BindClearTargets();
    }
    // The sky comes after the opaque scene and before everything blended, so additive, stain and
    // translucent surfaces are laid over it.
    g_Environment.RenderSkyPass();
    if (bClearTargets) {
        g_PostProcess.UnbindClearTargets();
    }

    if (m_Frame.bAdditiveMeshes) {
        g_RenderStateCache.SetupSamplers(2);
        RenderAdditive();
    }
    if (m_Frame.bAdditiveSkinMeshes) {
        RenderSkinMeshAdditive();
    }
    if (m_Frame.bStainMeshes) {
        RenderStain();
    }
    if (m_Frame.bStainSkinMeshes) {
        RenderSkinMeshStain();
    }
    if (m_bFlashActive) {
        RenderFlashes();
        RenderSkinMeshFlashes();
    }
    DrawTranslucentPasses();
    if (m_Frame.bRayOfLight) {
        RenderRayOfLight();
    }
    CaptureDepthAndBlackAndWhite();
    ClearPolygonCounts();
    // The debug pages' light page (DebugLights) is drawn by EDebug::DrawPages with the other
    // pages, once the scene is finished.
}

// Has to follow the opaque passes, since they set the bSkipped flags when they leave a translucent
// texture behind. Each family is drawn only if something was skipped and its setting is on.
void ERenderer::DrawTranslucentPasses() {
    const bool bPS20 = g_VideoOptions.ForcePS20;
    if (m_Presence.bSkippedSkyLitMeshes && g_Config.DrawSkylightLitObjects) {
        SetDepthStates(true, false);
        RenderSkyLight({.bTranslucent = true});
    }
    if (m_Presence.bSkippedSkyLitSkinMeshes && g_Config.DrawSkylightLitObjects) {
        SetDepthStates(true, true);
        RenderSkinMeshSkyLight(true);
    }
    if (m_Presence.bSkippedPointLitMeshes && g_Config.DrawAmbientLitObjects) {
        SetDepthStates(true, false);
        bPS20 ? RenderPointLit20(true) : RenderPointLit(true);
    }
    if (m_Presence.bSkippedPointLitSkinMeshes && g_Config.DrawAmbientLitObjects) {
        SetDepthStates(true, false);
        bPS20 ? RenderSkinMeshPointLit20(true) : RenderSkinMeshPointLit(true);
    }
}

void ERenderer::CaptureDepthAndBlackAndWhite() {
    if (!g_Config.EnablePostprocessing) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    if (g_VideoOptions.DrawDepthOfField) {
        g_PostProcess.BeginDepthCapture();
        RenderDepth();
        RenderSkinMeshDepth();
        g_PostProcess.EndDepthCapture();
    }
    if (g_PostProcess.m_bBW) {
        g_PostProcess.BeginBWCapture();
        device.SetProgram(nullptr);
        device.SetFvf(0);
        device.SetVertexDeclaration(g_pVertexDeclaration);
        RenderBlackAndWhite();
        // Skinned vertices have their own layout, so the declaration changes between the two
        // passes and is put back afterwards for the code that expects ordinary meshes.
        device.SetVertexDeclaration(g_pSkinVertexDeclaration);
        RenderSkinMeshBlackAndWhite();
        g_PostProcess.EndBWCapture();
        device.SetVertexDeclaration(g_pVertexDeclaration);
    }
}

void ERenderer::RenderScenePasses() {
    const bool bPS20 = g_VideoOptions.ForcePS20;
    g_RenderStateCache.SetupSamplers(2);
    if (g_Config.DrawPostprocess) {
        g_PostProcess.BindClearTargets();
    }
    if (m_Presence.bSkyLitMeshes && g_Config.DrawSkylightLitObjects) {
        if (bPS20) {
            SetDepthStates(true, false);
            RenderSkyLight20(false);
        } else {
            SetDepthStates(true, false);
            RenderSkyLight({.bAlphaTested = true});
            // Grass exists only on this path; the 2.0 path draws all its sky-lit meshes with one
            // call.
            if (m_bGrassSeen) {
                SetDepthStates(true, false);
                RenderGrass();
            }
            SetDepthStates(true, false);
            // The first call draws objects without point lights and answers whether it passed over
            // some that have them. The second call, for those, is made only then.
            if (RenderSkyLight({})) {
                SetDepthStates(true, false);
                RenderSkyLight({.bLit = true});
            }
        }
    }
    g_RenderStateCache.SetupSamplers(2);
    if (m_Presence.bPlainMeshes && g_Config.DrawAmbientLitObjects) {
        SetDepthStates(true, false);
        bPS20 ? RenderPointLit20(false) : RenderPointLit(false);
    }
    // The passes above prepared only stages 0 and 1; the skinned passes get every stage.
    g_RenderStateCache.SetupSamplers(gfx::MAX_SAMPLERS);
    if (m_Presence.bPlainSkinMeshes && g_Config.DrawAmbientLitObjects) {
        SetDepthStates(true, true);
        bPS20 ? RenderSkinMeshPointLit20(false) : RenderSkinMeshPointLit(false);
    }
    g_RenderStateCache.SetupSamplers(gfx::MAX_SAMPLERS);
    if (m_Presence.bSkyLitSkinMeshes && g_Config.DrawSkylightLitObjects) {
        SetDepthStates(true, true);
        g_pD3DInterface->EditRenderStates().bAlphaBlendEnable = false;
        bPS20 ? RenderSkinMeshSkyLight20(false) : RenderSkinMeshSkyLight(false);
    }
    if (g_Config.DrawPostprocess) {
        g_PostProcess.UnbindClearTargets();
    }
    if (m_Frame.bWater && g_Config.DrawWater) {
        if (bPS20) {
            SetDepthStates(true, false);
            g_pD3DInterface->EditRenderStates().bAlphaBlendEnable = false;
            RenderWater20();
        } else {
            RenderWater();
        }
    }
    if (m_Frame.bLava) {
        RenderLava();
    }
}

void ERenderer::RenderSimplePasses() {
    SetDepthStates(true, true);
    // Null matrices stand for the camera's own. This call does not consult m_Presence, unlike the
    // skinned one below.
    RenderSkyLightFastest(nullptr, nullptr);
    if (m_Presence.bPlainSkinMeshes || m_Presence.bSkyLitSkinMeshes) {
        SetDepthStates(true, true);
        RenderSkinMeshSimple();
    }
    if (m_Frame.bWater) {
        RenderWater20();
    }
    if (m_Frame.bLava) {
        RenderLava();
    }
}

// ---- Polygon statistics

void ERenderer::ResetPolygonCounts() {
    if (g_Config.PrintPolygonCount) {
        g_Debug.m_RenderStats = {};
    }
    ClearPolygonCounts();
}

void ERenderer::ClearPolygonCounts() {
    // Clears the marks without changing the size, so the vector must have been sized to the object
    // slots elsewhere.
    std::fill(m_bPolygonsCounted.begin(), m_bPolygonsCounted.end(), false);
}

void ERenderer::CountSubset(const EMesh &mesh, int iSubset) const {
    if (!g_Config.PrintPolygonCount) {
        return;
    }
    strRenderStats &stats = g_Debug.m_RenderStats;
    // Counted before the lookups, so a subset without a mesh record or attribute range still adds
    // to this total.
    ++stats.iSwitchedSubsets;
    const strmesh *pRecord = mesh.GetMeshRecord();
    if (!pRecord) {
        return;
    }
    const auto itRange = std::ranges::find(pRecord->attributeTable, static_cast<uint32_t>(iSubset),
                                           &plat::AttributeRange::uAttribId);
    if (itRange == pRecord->attributeTable.end()) {
        return;
    }
    const uint32_t uFaces = itRange->uFaceCount;
    // Each subset falls into one bracket at most: 99 faces count under 100, 100 faces under 500,
    // and 1000 or more in none of the three.
    if (uFaces < 100) {
        ++stats.iSubsetsUnder100;
    } else if (uFaces < 500) {
        ++stats.iSubsetsUnder500;
    } else if (uFaces < 1000) {
        ++stats.iSubsetsUnder1000;
    }
}

void ERenderer::CountObject(const strObject &object, bool bVisible) {
    // A slot outside the vector is ignored, so nothing is counted while it is empty. Both totals
    // share one mark per object: within a phase the first call decides which total gets the faces,
    // and later calls add nothing.
    if (!g_Config.PrintPolygonCount || object.m_iSlot < 0 ||
        object.m_iSlot >= static_cast<int>(m_bPolygonsCounted.size()) ||
        m_bPolygonsCounted[object.m_iSlot]) {
        return;
    }
    m_bPolygonsCounted[object.m_iSlot] = true;
    const EMesh *pMesh = object.GetMesh();
    const EMeshBody *pBody = pMesh ? pMesh->GetVideoMesh() : nullptr;
    const int iFaces = pBody ? static_cast<int>(pBody->GetFaceCount()) : 0;
    (bVisible ? g_Debug.m_RenderStats.iVisiblePolygons
              : g_Debug.m_RenderStats.iRenderedPolygons) += iFaces;
}
