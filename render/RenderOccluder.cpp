/*
 * Finds out which objects are hidden behind others by drawing ids in place of colours.
 * TestVisibility binds a small float target with its own depth buffer, draws world meshes and then
 * skinned characters into it, and reads the pixels back; an id that survives the depth test
 * belongs to an object that can be seen. The answer is left in m_bSeenByOccluder of each object.
 * Create has to succeed first, and without it TestVisibility returns and leaves those flags as
 * they were.
 */
#include "render/RenderOccluder.h"

#include <cmath>
#include <cstring>

#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"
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
#include "world/Engine.h"
#include "world/ObjectFlags.h"

ERenderOccluder g_RenderOccluder;

namespace {

constexpr const char *OCCLUSION_EFFECT = "ambient";
constexpr float SKIN_INFLATE_DISTANCE = 2048.0f;
constexpr float SKIN_INFLATE_FAR = 32.0f;
constexpr float SKIN_INFLATE_NEAR = 1.0f;
constexpr float SKIN_INFLATE_SLIGHT = 0.1f;
constexpr uint32_t SKIN_INFLATE_KIND = 256;

// Flagged objects start as seen and are skipped by both id passes, so they also hide nothing.
bool IsAlwaysSeen(const strObject &object) {
    return (object.m_dwFlags & FLAG_ALWAYS_SEEN) != 0;
}

// A character hides what lies behind it, drawn a little larger than it is: more so far away,
// where its thin limbs would slip between the pixels of the id target, and hardly at all for the
// figures of kind 256.
float InflationOf(const strObject &object) {
    // Tested before the kind, so a figure of kind 256 is also enlarged by 32 once it is more than
    // 2048 away.
    if (plat::Distance(object.m_vPosition, g_Camera.GetPosition()) > SKIN_INFLATE_DISTANCE) {
        return SKIN_INFLATE_FAR;
    }
    return object.m_dwKind == SKIN_INFLATE_KIND ? SKIN_INFLATE_SLIGHT : SKIN_INFLATE_NEAR;
}

} // namespace

ERenderOccluder::ERenderOccluder() = default;

ERenderOccluder::~ERenderOccluder() = default;

// Makes all the resources or none: each later failure calls Release, so no half-made set is left
// behind.
void ERenderOccluder::Create() {
    if (!g_pD3DInterface || IsCreated()) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    // Ids read back from a device that draws nothing would make every visibility set empty.
    if (!device.MakesPixels()) {
        return;
    }
    m_pTarget =
        device.CreateTexture("RenderOccluder", {OCCLUDER_SIZE, OCCLUDER_SIZE, gfx::Format::R32F,
                                                gfx::Usage::RenderTarget, 1});
    if (!m_pTarget) {
        g_Console.Print("Unable to create R32F depth map for render occluder");
        return;
    }
    m_pDepth = device.CreateDepthStencilSurface("RenderOccluder.Depth", OCCLUDER_SIZE,
                                                OCCLUDER_SIZE, DepthStencilFormat);
    if (!m_pDepth) {
        g_Console.Print("Unable to create depth/stencil surface for render occluder");
        Release();
        return;
    }
    m_pTargetSurface = m_pTarget->GetSurface(0);
    m_pCalculateSurface = device.CreateSystemSurface("RenderOccluder.Read", OCCLUDER_SIZE,
                                                     OCCLUDER_SIZE, gfx::Format::R32F);
    if (!m_pCalculateSurface) {
        g_Console.Print("Unable to create m_pCalculateSurface for render occluder");
        Release();
        return;
    }
    m_bHandled = std::make_unique<bool[]>(OCCLUDER_ID_COUNT);
}

// Also used by Create on a partly made set, where some of the members are still null.
void ERenderOccluder::Release() {
    m_pCalculateSurface = nullptr;
    m_pTargetSurface = nullptr;
    m_pDepth = nullptr;
    m_pTarget = nullptr;
    m_bHandled.reset();
}

void ERenderOccluder::TestVisibility() {
    if (!IsCreated() || !g_Config.RecalculateCamera) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    // Binding a render target resets the viewport in Direct3D 9, so it is saved here and put back
    // last, after the old target.
    const gfx::Viewport savedViewport = device.GetViewport();
    const gfx::Ref<gfx::Surface> pSavedTarget = device.GetRenderTarget(0);
    const gfx::Ref<gfx::Surface> pSavedDepth = device.GetDepthStencilSurface();

    device.SetRenderTarget(0, m_pTargetSurface);
    device.SetDepthStencilSurface(m_pDepth);
    // Zero, not white: white is 1.0 in a float target, which would read as an id.
    device.Clear(gfx::CLEAR_ALL, 0x00000000, 1.0f, 0);

    const std::span<strObject> slots = g_Engine.GetSlots(0, g_iSpriteMark);
    for (strObject &object : slots) {
        // Everything starts as hidden unless flagged. The passes and ReadBack then only have to
        // mark what is seen.
        object.m_bSeenByOccluder = IsAlwaysSeen(object);
    }
    g_Console.PrintInt("TestVisibility: total objects == ", static_cast<int>(slots.size()));

    RenderMeshIds();
    // Runs on the same depth buffer without a clear between, so walls hide characters and
    // characters hide meshes.
    if (g_Config.DrawModels) {
        RenderSkinMeshIds();
    }
    ReadBack();

    device.SetDepthStencilSurface(pSavedDepth);
    device.SetRenderTarget(0, pSavedTarget);
    device.SetViewport(savedViewport);
}

void ERenderOccluder::RenderMeshIds() {
    const HEFFECT hEffect = g_EffectMgr.Find(OCCLUSION_EFFECT);
    if (!hEffect) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    fx::Effect &effect = *hEffect->pEffect;
    // Blending, alpha test and fog would change or drop the written value, and a changed value is
    // the id of another object.
    g_RenderStateCache.TranslucentOff(hEffect);
    g_RenderStateCache.AlphaTestOff(hEffect);
    device.SetTexture(0, nullptr);
    device.SetProgram(nullptr);
    device.SetFvf(0);
    device.EditRenderStates().bFogEnable = false;
    device.EditRenderStates().bLighting = false;
    effect.SetMatrix(hEffect->g_mView, g_Camera.GetView());
    effect.SetMatrix(hEffect->g_mProj, g_Camera.GetProjection());
    if (!g_RenderStateCache.BeginTechniqueByName(&effect, "RenderSceneOcclusion", true)) {
        return;
    }
    device.SetVertexDeclaration(g_pVertexDeclaration);

    // Vectors are rows here, so the products read from left to right: world, view, projection. The
    // part shared by all objects is worked out once.
    const plat::Mat4 viewProjection = g_Camera.GetView() * g_Camera.GetProjection();
    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        if (!object.m_bUsed || IsAlwaysSeen(object)) {
            continue;
        }
        object.m_bSeenByOccluder = false;
        const EMesh *pMesh = object.GetMesh();
        // What is never drawn hides nothing: the marker of the visibility set among others.
        if (object.m_Type != OT_MESH || !(object.m_dwFlags & FLAG_VISIBLE) || !object.m_bInView ||
            object.m_bFarHidden || !pMesh || !pMesh->GetVideoMesh() ||
            pMesh->GetMaterialCount() == 0) {
            continue;
        }
        plat::Mat4 world;
        pMesh->GetWorldMatrix(&world);
        effect.SetMatrix(hEffect->g_mWorld, world);
        effect.SetMatrix(hEffect->g_mWorldViewProjection, world * viewProjection);
        for (int iSubset = 0; iSubset < static_cast<int>(pMesh->GetMaterialCount()); ++iSubset) {
            if (!pMesh->IsSubsetUsed(iSubset)) {
                continue;
            }
            // What can be seen through hides nothing, so its object is taken as seen.
            if (pMesh->GetSubsetFlag(iSubset, SUBSET_TRANSPARENT) ||
                pMesh->GetSubsetFlag(iSubset, SUBSET_DRAWN_APART)) {
                // Only this subset is skipped. The opaque subsets of the same mesh are still drawn
                // and go on hiding what is behind them.
                object.m_bSeenByOccluder = true;
                continue;
            }
            // One number holds slot and subset: slot 3, subset 2 gives 3 * OCCLUDER_MAX_SUBSETS +
            // 2, and ReadBack divides to get 3 again. A subset index at or above the maximum would
            // run into the next slot, and a float holds whole numbers exactly only up to 2^24.
            effect.SetFloat("g_fOcclusionData",
                            static_cast<float>(object.m_iSlot * OCCLUDER_MAX_SUBSETS + iSubset));
            effect.CommitChanges();
            // The id carries the mesh's own subset number, while the geometry is the one that
            // GetLodSubset picks for it.
            pMesh->GetVideoMesh()->DrawSubset(static_cast<uint32_t>(pMesh->GetLodSubset(iSubset)));
        }
    }
    g_RenderStateCache.EndTechnique(&effect);
}

void ERenderOccluder::RenderSkinMeshIds() {
    const HEFFECT hEffect = g_EffectMgr.Find(OCCLUSION_EFFECT);
    if (!hEffect) {
        g_Console.Print("No ambient effect!");
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    if (!g_RenderStateCache.BeginTechniqueByName(&effect, "RenderSceneOcclusionSkinmeshes", true)) {
        return;
    }
    // Skinned vertices have another layout than the meshes drawn before, so the declaration is
    // changed before the first character.
    g_pD3DInterface->SetVertexDeclaration(g_pSkinVertexDeclaration);
    effect.SetMatrix(hEffect->g_mView, g_Camera.GetView());
    const plat::Mat4 inverseView = plat::MatrixInverse(g_Camera.GetView()).value_or(plat::Mat4());
    effect.SetMatrix(hEffect->g_mViewInv, inverseView);
    effect.SetMatrix(hEffect->g_mProj, g_Camera.GetProjection());
    // The eye is where the inverse view puts the origin.
    const float fEye[4] = {inverseView.m[3][0], inverseView.m[3][1], inverseView.m[3][2], 1.0f};
    effect.SetFloatArray(hEffect->g_CameraPosition, fEye);
    // The callback runs for a texture and its object and answers whether to draw: false skips that
    // part, true draws it with the id and the enlargement just set.
    g_Renderer.DrawSkinMeshUsers(hEffect, [&](const strtexture &texture, strObject &object) {
        if (IsAlwaysSeen(object)) {
            return false;
        }
        const strTextureDescription &d = texture.description;
        // What can be seen through hides nothing, so its object is taken as seen.
        if (d.transparent || d.translucent || d.additive || d.stain) {
            object.m_bSeenByOccluder = true;
            return false;
        }
        // A character gets one id for all its parts, that of subset 0, since only the slot matters
        // when it is read back.
        effect.SetFloat(hEffect->g_fOcclusionData,
                        static_cast<float>(object.m_iSlot * OCCLUDER_MAX_SUBSETS));
        effect.SetFloat(hEffect->g_fVertIncrease, InflationOf(object));
        effect.CommitChanges();
        return true;
    });
    g_RenderStateCache.EndTechnique(&effect);
}

// Turns pixels into seen objects. It only ever sets m_bSeenByOccluder, so an object marked by the
// passes above stays seen even if none of its pixels survive.
void ERenderOccluder::ReadBack() {
    if (!m_pTarget) {
        g_Console.Print("!m_pTarget");
        return;
    }
    if (!g_Config.RecalculateOccluders) {
        return;
    }
    if (g_pD3DInterface->GetRenderTargetData(m_pTargetSurface, m_pCalculateSurface) !=
        gfx::Result::Ok) {
        g_Console.Print("GetRenderTargetData failed!");
        return;
    }
    const std::span<const std::byte> pixels = m_pCalculateSurface->GetPixels();
    // Cleared for each read, as the marks hold only for the picture just copied.
    std::memset(m_bHandled.get(), 0, OCCLUDER_ID_COUNT);
    const std::span<strObject> slots = g_Engine.GetSlots(0, MAX_OBJECTS);
    for (size_t uOffset = 0; uOffset + sizeof(float) <= pixels.size(); uOffset += sizeof(float)) {
        float fValue;
        std::memcpy(&fValue, pixels.data() + uOffset, sizeof(fValue));
        // Written as a negation so that NaN, for which every comparison is false, is skipped
        // together with the zero background.
        if (!(fValue >= 1.0f)) {
            continue; // the background, or a value that no id can give
        }
        // Ids are stored one higher so that zero can mean background: a pixel of 7.0 is id 6.
        const double dId = std::trunc(static_cast<double>(fValue)) - 1.0;
        // Has to come before the cast to int, which is undefined for a double out of range, and
        // keeps the index inside m_bHandled. For the message the value is capped at 1e9 for the
        // same reason.
        if (dId >= OCCLUDER_ID_COUNT) {
            g_Console.PrintInt("Za duzy idx: ", static_cast<int>(std::min(dId, 1e9) / 256));
            continue;
        }
        const int iId = static_cast<int>(dId);
        // A large object covers many pixels with one id; after the first of them the rest are
        // passed over.
        if (m_bHandled[iId]) {
            continue;
        }
        // Every id below OCCLUDER_ID_COUNT must give a slot below MAX_OBJECTS, because the span is
        // indexed without a further check.
        const int iSlot = iId / OCCLUDER_MAX_SUBSETS;
        m_bHandled[iId] = true;
        if (slots[iSlot].m_bUsed) {
            slots[iSlot].m_bSeenByOccluder = true;
        }
    }
}
