/*
 * Draws the sky mesh centred on the eye, as a pass that sets its own device state and puts state
 * back at the end. RenderSky finds the mesh, prepares samplers, stages, view matrix and depth
 * states, opens the "skylight" effect and calls DrawSkySubset for each material. DrawSkySubset
 * picks the blending from the texture, uploads the matrices and draws. Without the effect nothing
 * is drawn, but the restoring steps still run.
 */
#include <cmath>

#include "platform/gfx/Device.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "render/RenderStateCache.h"
#include "render/Renderer.h"
#include "render/ScenePass.h"
#include "render/SkyShadowMaps.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "world/Engine.h"
#include "world/EngineObject.h"

namespace {

constexpr float SKY_MIP_BIAS = -2000.0f; // always the most detailed level
constexpr float SKY_SCALE = 100.0f;
constexpr int SKY_STAGES = 8;

// SKY_MIP_BIAS doubles as the signal to set the filters and anisotropy too; another value changes
// the bias alone. The exact comparison of floats works because the caller passes the constant
// itself.
void SetSkySamplers(float fBias) {
    gfx::Device &device = *g_pD3DInterface;
    for (int i = 0; i < SKY_STAGES; ++i) {
        gfx::SamplerStates &sampler = device.EditSampler(i);
        sampler.fMipLodBias = fBias;
        if (fBias == SKY_MIP_BIAS) {
            sampler.SetFilters(gfx::Filter::Linear);
            sampler.iMaxAnisotropy = 1;
        }
    }
}

void SetSkyStages() {
    gfx::Device &device = *g_pD3DInterface;
    for (int i = 0; i < gfx::MAX_TEXTURE_STAGES; ++i) {
        device.EditTextureStage(i).color.op = gfx::StageOp::Disable;
        device.EditTextureStage(i).alpha.op = gfx::StageOp::Disable;
    }
    // Must follow the loop, which has just disabled stage 0 as well. The stage then passes the
    // texture colour through unchanged.
    device.EditTextureStage(0).color = {gfx::StageOp::SelectArg1, gfx::StageArg::Texture,
                                        gfx::StageArg::Current};
}

} // namespace

void EEnvironment::RenderSky() {
    if (!g_pD3DInterface || !g_Engine.m_bWorldRendering || !g_Config.DrawSky) {
        return;
    }
    // The handle is tested before it is followed, since the object may be gone.
    const EMesh *pMesh = IsLive(m_hSkyMesh) ? m_hSkyMesh->GetMesh() : nullptr;
    EMeshBody *pBody = pMesh ? pMesh->GetVideoMesh() : nullptr;
    if (!pBody) {
        // Reports once, not every frame; SetSkyMesh and DeleteSkyMesh rearm the message.
        if (!m_bNoSkyReported) {
            g_Console.Print("Nie ma mesha nieba");
            m_bNoSkyReported = true;
        }
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    device.SetProgram(nullptr);
    SetSkySamplers(SKY_MIP_BIAS);
    SetSkyStages();
    g_RenderStateCache.SetCulling(false);

    const strCameraBlock &camera = g_EngineObject.GetCameraBlock();
    plat::Mat4 matSkyView = camera.m_mView;
    // Row 3 holds the translation. Without it the view only rotates, so the sky keeps its distance
    // however far the camera travels.
    matSkyView.m[3][0] = matSkyView.m[3][1] = matSkyView.m[3][2] = 0.0f;
    // A copy, because the next line overwrites the device's matrix.
    const plat::Mat4 matSavedView = device.GetState().transforms.matView;
    device.EditTransforms().matView = matSkyView;
    gfx::RenderStates &states = device.EditRenderStates();
    states.bZEnable = true;
    // The sky is tested against depth but leaves none, so it stays behind what is already drawn
    // and hides nothing drawn later.
    states.bZWriteEnable = false;
    states.bAlphaBlendEnable = false;

    const HEFFECT hEffect =
        scene::FindEffect("skylight", "No skylight HEFFECT", "No skylight ID3DXEffect");
    if (hEffect) {
        fx::Effect *pEffect = hEffect->pEffect.get();
        scene::UnbindStages();
        g_RenderStateCache.EndTechnique(pEffect);
        g_RenderStateCache.BeginTechnique(pEffect, hEffect->RenderScene, true);
        device.SetVertexDeclaration(g_pVertexDeclaration);
        g_RenderStateCache.AlphaTestOff(hEffect);
        g_RenderStateCache.TranslucentOff(hEffect);
        g_RenderStateCache.ResetCulling();
        pEffect->SetBool(hEffect->g_bUseSkyLight, g_Config.UseSkyLight);
        scene::SetCamera(hEffect, scene::CAMERA_POSITION_XYZW);
        for (const char *szOff : {"g_bDrawDetail", "g_bDetailAsNormal", "g_bFullyBrightINM"}) {
            pEffect->SetBool(szOff, false);
        }
        plat::Mat4 matWorld;
        // Sets the three scale cells only; the others keep Mat4's default value.
        matWorld.m[0][0] = matWorld.m[1][1] = matWorld.m[2][2] = SKY_SCALE;
        device.EditTransforms().matWorld = matWorld;
        // The eye in mesh units: at a scale of 100, x = 250 becomes 2.5.
        const plat::Vec4 vEye = {camera.m_vPosition.x / SKY_SCALE, camera.m_vPosition.y / SKY_SCALE,
                                 camera.m_vPosition.z / SKY_SCALE, 1.0f};
        if (g_Config.DrawSky && !g_Config.WireFrame) {
            for (uint32_t i = 0; i < pMesh->GetMaterialCount(); ++i) {
                // Row vectors multiply from the left, so the scale applies first and the view
                // second.
                DrawSkySubset(hEffect, *pMesh, static_cast<int>(i), matWorld * matSkyView, vEye);
            }
        }
        scene::EndBlendedPass(hEffect);
    }
    // Later passes need the camera's real view, translation included.
    device.EditTransforms().matView = matSavedView;
    states.bZEnable = true;
    states.bZWriteEnable = true;
    states.bAlphaBlendEnable = false;
    states.bAlphaTestEnable = false;
    SetSkySamplers(RENDERER_MIP_BIAS);
    g_RenderStateCache.ResetCulling();
}

void EEnvironment::DrawSkySubset(HEFFECT hEffect, const EMesh &mesh, int iSubset,
                                 const plat::Mat4 &matWorldView, const plat::Vec4 &vEye) const {
    if (!mesh.IsSubsetUsed(iSubset)) {
        return;
    }
    strtexture *pTexture = g_Renderer.GetTexture(mesh.GetSubsetTexture(iSubset));
    if (!pTexture) {
        return;
    }
    fx::Effect *pEffect = hEffect->pEffect.get();
    // On failure the subset is skipped before its texture is bound.
    if (!g_RenderStateCache.BeginTechniqueByName(pEffect, "RenderSky", false)) {
        return;
    }
    const strTextureDescription &d = pTexture->description;
    pEffect->SetBool(hEffect->g_bDrawTransparent, d.transparent);
    pEffect->SetBool(hEffect->g_bDrawTranslucent, d.translucent);
    g_Renderer.BindBaseTexture(pTexture);
    // Translucent wins over transparent: a texture marked as both is blended without the alpha
    // test. Each branch also switches off the mode it does not use, as the previous subset may
    // have left it on.
    if (d.translucent) {
        g_RenderStateCache.AlphaTestOff(hEffect);
        g_RenderStateCache.TranslucentOn(hEffect);
    } else if (d.transparent) {
        g_RenderStateCache.TranslucentOff(hEffect);
        g_RenderStateCache.AlphaTestOn(hEffect);
    } else {
        g_RenderStateCache.AlphaTestOff(hEffect);
        g_RenderStateCache.TranslucentOff(hEffect);
    }
    // Needed again here, because RenderSky has called ResetCulling since it turned culling off.
    g_RenderStateCache.SetCulling(false);
    const plat::Mat4 &matProjection = g_EngineObject.GetCameraBlock().m_mProjection;
    plat::Mat4 matWorld;
    // Must match the scale already contained in matWorldView.
    matWorld.m[0][0] = matWorld.m[1][1] = matWorld.m[2][2] = SKY_SCALE;
    pEffect->SetMatrix(hEffect->g_mWorldViewProjection, matWorldView * matProjection);
    pEffect->SetMatrix(hEffect->g_mWorld, matWorld);
    pEffect->SetMatrix(hEffect->g_mWorldView, matWorldView);
    pEffect->SetVector(hEffect->g_CameraModel, vEye);
    // Values set while a pass is active reach the device only with this call, so it comes before
    // the draw.
    pEffect->CommitChanges();
    mesh.GetVideoMesh()->DrawSubset(static_cast<uint32_t>(iSubset));
}
