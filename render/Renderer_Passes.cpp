/*
 * Draws the scene in separate passes, from the base colour, depth and cut-out textures to water,
 * lava, added light, stains and flashes. A pass finds its effect, begins a technique, sets
 * constants, draws and ends the technique; if the effect is missing it draws nothing. The flat
 * passes walk the mesh objects and draw their solid subsets, while the others walk a texture list
 * with three callbacks that choose a texture, bind it and draw one user of it. Constants set
 * during a technique are sent on by CommitChanges before the draw. The passes share the device and
 * the render state cache, so a state left changed by one is met by the next.
 */
#include <cmath>

#include "platform/gfx/Device.h"
#include "render/Camera.h"
#include "render/CubeShadowMgr.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "render/PostProcess.h"
#include "render/RenderStateCache.h"
#include "render/Renderer.h"
#include "render/ScenePass.h"
#include "shell/Config.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/GameAI.h"
#include "world/ObjectFlags.h"

using namespace scene;

namespace {

constexpr plat::Vec4 BASE_COLOR = {1.0f, 0.0f, 1.0f, 0.0f};
constexpr plat::Vec4 BW_HIGHLIGHT = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float TREE_SWAY_RATE = 0.7f;
constexpr float TREE_SWAY = 0.05f;
constexpr float GRASS_SWAY = 7.0f;
// A strongly negative bias makes the sampler keep to the most detailed mip level. RenderWaterPass
// puts the usual bias back when it ends.
constexpr float WATER_MIP_BIAS = -1000.0f;
constexpr plat::Vec4 FLASH_DIFFUSE = {1.0f, 0.9f, 0.7f, 1.0f};
constexpr float FLASH_RANGE = 300.0f;
constexpr float FLASH_POWER = 2.0f;

// The wave constants: fast over reflections, slow without.
struct strWaves {
    // Rates are multiplied by the game clock in SetWaves, and the offset shifts only the Z wave.
    // With FAST_WAVES at clock 10, X is 0.29 and Z is 0.37 + 0.4 = 0.77.
    float fSinRate, fFalaXRate, fFalaZRate, fFalaZOffset;
};
constexpr strWaves FAST_WAVES = {0.6f, 0.029f, 0.037f, 0.4f};
constexpr strWaves SLOW_WAVES = {0.25f, 0.00004f, 0.00005f, 0.5f};
constexpr strWaves LAVA_WAVES = {0.02f, 0.0029f, 0.0037f, 0.4f};

// Meshes that the flat passes draw: every used mesh slot in view with something to draw.
template <typename Draw>
void ForEachMeshInView(bool bNeedsVisible, Draw draw) {
    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        const EMesh *pMesh = object.GetMesh();
        // The mesh pointer is tested before it is used, so draw gets a mesh that has materials and
        // a video mesh. With bNeedsVisible false, objects without FLAG_VISIBLE are drawn too,
        // which the depth pass asks for.
        if (!object.m_bUsed || object.m_Type != OT_MESH || !object.m_bInView || !pMesh ||
            pMesh->GetMaterialCount() == 0 || !pMesh->GetVideoMesh() ||
            (bNeedsVisible && !(object.m_dwFlags & FLAG_VISIBLE))) {
            continue;
        }
        draw(object, *pMesh);
    }
}

// Every non-empty subset that is neither transparent nor drawn apart; true when a transparent one
// was met.
bool DrawSolidSubsets(const EMesh &mesh, bool bLodMap) {
    // Without an active technique nothing is drawn, and the false result then says nothing about
    // the mesh's subsets.
    if (!g_RenderStateCache.IsTechniqueActive()) {
        return false;
    }
    bool bTransparent = false;
    for (uint32_t i = 0; i < mesh.GetMaterialCount(); ++i) {
        const int iSubset = static_cast<int>(i);
        if (!mesh.IsSubsetUsed(iSubset)) {
            continue;
        }
        // Tested before the drawn-apart flag, so a subset that has both flags still counts as a
        // transparent one met.
        if (mesh.GetSubsetFlag(iSubset, SUBSET_TRANSPARENT)) {
            bTransparent = true;
            continue;
        }
        if (mesh.GetSubsetFlag(iSubset, SUBSET_DRAWN_APART)) {
            continue;
        }
        // Flags are read by the material's own index. Only the number handed to the draw call is
        // exchanged, and only while a reduced level is shown.
        const int iDrawn =
            bLodMap && mesh.GetLevelShown() > 0 ? mesh.GetLodSubset(iSubset) : iSubset;
        mesh.GetVideoMesh()->DrawSubset(static_cast<uint32_t>(iDrawn));
    }
    return bTransparent;
}

// Prepares what stays the same for all meshes of a flat pass. Blending and alpha test go off
// because just solid subsets are drawn, and the world matrices are left to the caller's loop. The
// technique is left open, so the caller must end it.
void BeginFlatPass(HEFFECT hEffect, fx::TechniqueHandle hTechnique) {
    gfx::Device &device = *g_pD3DInterface;
    g_RenderStateCache.TranslucentOff(hEffect);
    g_RenderStateCache.AlphaTestOff(hEffect);
    device.SetVertexDeclaration(g_pVertexDeclaration);
    const strCameraBlock &camera = g_EngineObject.GetCameraBlock();
    hEffect->pEffect->SetMatrix(hEffect->g_mView, camera.m_mView);
    hEffect->pEffect->SetMatrix(hEffect->g_mProj, camera.m_mProjection);
    g_RenderStateCache.BeginTechnique(hEffect->pEffect.get(), hTechnique, true);
}

// Shader blocks are kept by object slot, so the object's slot number must be current.
const strShaderBlock &BlockOf(const strObject &object) {
    return g_EngineObject.GetShaderBlock(object.m_iSlot);
}

// What water and lava share: the camera, ambient preset 0, fog preset 0's colour and the sun.
void SetLiquidConstants(HEFFECT hEffect) {
    fx::Effect &effect = *hEffect->pEffect;
    SetCamera(hEffect, CAMERA_POSITION_XYZ);
    uint32_t dwColor = 0;
    float fR = 0.0f, fG = 0.0f, fB = 0.0f;
    g_Environment.GetAmbientR(&fR, 0);
    g_Environment.GetAmbientG(&fG, 0);
    g_Environment.GetAmbientB(&fB, 0);
    // Ambient values run from 0 to 255 and the shader gets 0 to 1, so 51 is sent as 0.2.
    effect.SetVector(hEffect->g_AmbientLightDiffuse, {fR / 255.0f, fG / 255.0f, fB / 255.0f, 1.0f});
    effect.SetFloat(hEffect->g_fDebugLights, 0.0f);
    g_Environment.GetFogColor(&dwColor, 0);
    // Must be sent before the sky light is read, because dwColor is reused for that colour below.
    effect.SetVector("g_FogColor", ColorOf(dwColor, 0.0f));
    DV vSun = g_Environment.GetLensFlareDirection();
    const float fLength = plat::Length(vSun);
    // Brings the sun direction to length 1. A zero vector is divided by 1 instead, so it stays
    // zero and no division by zero spreads through the lighting.
    vSun = vSun * (1.0f / (fLength > 0.0f ? fLength : 1.0f));
    effect.SetVector(hEffect->g_SkyLightDir, {vSun, 1.0f});
    g_Environment.GetSkyLightColor(&dwColor);
    const strai *pLevel = g_GameAI.GetCurrentLevel();
    // There may be no current level, and then the highlight stays on. A level that forbids it gets
    // a black sun colour, so the direction can be sent either way.
    const bool bNoSpecular = pLevel && pLevel->m_bNoWaterSpecular;
    effect.SetVector(hEffect->g_SkyLightDiffuse,
                     bNoSpecular ? plat::Vec4{0.0f, 0.0f, 0.0f, 1.0f} : ColorOf(dwColor, 1.0f));
}

void SetWaves(fx::Effect &effect, const strWaves &waves, float fClock) {
    // The sine swings between -1 and 1, while the two offsets keep growing with the clock. The
    // rates decide the speed, so water and lava can share this code.
    effect.SetFloat("g_SinF", std::sin(fClock * waves.fSinRate));
    effect.SetFloat("g_FalaX", fClock * waves.fFalaXRate);
    effect.SetFloat("g_FalaZ", fClock * waves.fFalaZRate + waves.fFalaZOffset);
    effect.SetFloat("g_LevelTime", fClock);
}

void SetWaterFog(fx::Effect &effect, const strObject &object, float fFar, float fNear) {
    // The flag belongs to the object, so two objects with the same water texture can differ. Fixed
    // distances replace the given ones, and the shader needs no separate switch.
    const bool bNoFog = object.m_dwFlags2 & FLAG2_NO_FOG;
    effect.SetFloat("g_WaterFogFar", bNoFog ? NO_FOG_FAR : fFar);
    effect.SetFloat("g_WaterFogNear", bNoFog ? NO_FOG_NEAR : fNear);
}

// The bias is sampler state on the device, not part of the effect, so it lasts beyond EndTechnique
// until it is set again.
void SetMipBias(std::initializer_list<int> stages, float fBias) {
    for (const int iStage : stages) {
        g_pD3DInterface->EditSampler(iStage).fMipLodBias = fBias;
    }
}

// The fixed-function stage and blend of the textures that add their colour.
void SetAdditiveStates() {
    gfx::Device &device = *g_pD3DInterface;
    device.EditTextureStage(0).color = {gfx::StageOp::SelectArg1, gfx::StageArg::Texture,
                                        gfx::StageArg::Current};
    device.EditTextureStage(0).alpha = {gfx::StageOp::SelectArg1, gfx::StageArg::Texture,
                                        gfx::StageArg::Diffuse};
    gfx::RenderStates &states = device.EditRenderStates();
    // The source is multiplied by itself and added to the picture: a channel of 0.5 adds 0.25, and
    // black adds nothing, so dark parts of a texture vanish without any alpha.
    states.blendOp = gfx::BlendOp::Add;
    states.srcBlend = gfx::Blend::SrcColor;
    states.destBlend = gfx::Blend::One;
    states.bAlphaTestEnable = false;
    states.bAlphaBlendEnable = true;
    g_RenderStateCache.SetCulling(true);
    // The depth test hides these surfaces behind nearer solid ones. Depth is not written, so they
    // do not hide one another and all of them can add their light.
    states.bZEnable = true;
    states.bZWriteEnable = false;
}

} // namespace

// Draws the solid subsets in one flat colour. The result tells whether a mesh in view has a
// transparent subset, which this pass leaves undrawn.
bool ERenderer::RenderBasePass() {
    const HEFFECT hEffect = FindEffect("ambient", nullptr, nullptr);
    if (!hEffect) {
        return false;
    }
    BeginFlatPass(hEffect, hEffect->RenderSceneBase);
    fx::Effect &effect = *hEffect->pEffect;
    effect.SetVector("g_fBaseColor", BASE_COLOR);
    bool bTransparent = false;
    ForEachMeshInView(true, [&](strObject &object, const EMesh &mesh) {
        SetObjectMatrices(hEffect, BlockOf(object), false, false);
        effect.CommitChanges();
        // The |= operator runs the call for each mesh. A short-circuiting || would stop drawing
        // after the first mesh with a transparent subset.
        bTransparent |= DrawSolidSubsets(mesh, true);
        CountObject(object, true);
    });
    g_RenderStateCache.EndTechnique(&effect);
    return bTransparent;
}

// Draws the cut-out textures that the base pass leaves out. It sets neither the vertex declaration
// nor the view and projection, so it relies on those already in place, such as the ones
// BeginFlatPass sets for the base pass on this same effect.
void ERenderer::RenderAlphaTestedBasePass() {
    if (!g_Config.DrawTransparent) {
        return;
    }
    const HEFFECT hEffect = FindEffect("ambient", nullptr, nullptr);
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    g_RenderStateCache.BeginTechnique(&effect, hEffect->RenderSceneBaseT, true);
    // Cut-out surfaces are drawn from both sides here. Culling and the alpha test are both put
    // back after the loop.
    g_RenderStateCache.SetCulling(false);
    g_RenderStateCache.AlphaTestOn(hEffect);
    // Phases 0 and 1 drive X, and 2 and 3 drive Z, for two separate sways. Each value stays
    // between -7 and 7.
    effect.SetFloat("g_fGrassX0", GRASS_SWAY * std::sin(m_fGrassPhase[0]));
    effect.SetFloat("g_fGrassZ0", GRASS_SWAY * std::sin(m_fGrassPhase[2]));
    effect.SetFloat("g_fGrassX1", GRASS_SWAY * std::sin(m_fGrassPhase[1]));
    effect.SetFloat("g_fGrassZ1", GRASS_SWAY * std::sin(m_fGrassPhase[3]));
    // A grass texture among them asks for the grass pass.
    const auto IsCutOut = [this](const strtexture &texture) {
        const strTextureDescription &d = texture.description;
        // Leaves out the kinds that blend or have a pass of their own, so that a texture marked
        // both transparent and water is not drawn here as a cut-out.
        const bool bCutOut = d.transparent && !d.translucent && !d.water && !d.additive &&
                             !d.stain && !d.ray_of_light && !texture.lava;
        // The mark is only raised here, so a later texture without grass does not clear it. The
        // bCutOut test keeps grass textures that this pass rejects from setting it.
        m_bGrassSeen |= bCutOut && d.grass_texture;
        return bCutOut;
    };
    const auto BindCutOut = [&](const strtexture &texture, const strObject &) {
        effect.SetTexture(hEffect->g_Texture, texture.pTexture);
    };
    const auto DrawCutOut = [&](const strtexture &texture, const strlistameshy &user,
                                const strObject &object) {
        // Sent for every user, also when false, because the effect keeps the value of the object
        // drawn before.
        effect.SetBool("g_bDrzewoLiscie", object.is_it_tree);
        if (object.is_it_tree) {
            // The sway stays within 0.05 either way and repeats after about 9 units of the game
            // clock, as 2 * pi / 0.7 is 8.98.
            effect.SetFloat("g_fDrzewoLiscie",
                            std::sin(g_Engine.GetGameClock() * TREE_SWAY_RATE) * TREE_SWAY);
        }
        effect.SetBool("g_bTrawa", texture.description.grass_texture);
        SetObjectMatrices(hEffect, BlockOf(object), false, false);
        effect.CommitChanges();
        DrawUser(user);
        CountObject(object, true);
    };
    // Walks m_pFrameTextures, whereas the water, lava, blended, stain and flash passes walk
    // m_pMeshTextures.
    ForEachDrawnUser(m_pFrameTextures, IsCutOut, BindCutOut, DrawCutOut);
    g_RenderStateCache.AlphaTestOff(hEffect);
    g_RenderStateCache.SetCulling(true);
    g_RenderStateCache.EndTechnique(&effect);
}

void ERenderer::RenderBlackAndWhite() {
    const HEFFECT hEffect = FindEffect("ambient", nullptr, nullptr);
    if (!hEffect) {
        return;
    }
    BeginFlatPass(hEffect, hEffect->pEffect->GetTechniqueByName("RenderSceneBW"));
    fx::Effect &effect = *hEffect->pEffect;
    ForEachMeshInView(true, [&](strObject &object, const EMesh &mesh) {
        SetObjectMatrices(hEffect, BlockOf(object), false, false);
        // The colour is chosen per object: white for those that the post process singles out, its
        // clear colour for the rest. It has to be set before CommitChanges to count for this
        // object.
        effect.SetVector("g_BWColor", g_PostProcess.IsBWObject(&object)
                                          ? BW_HIGHLIGHT
                                          : g_PostProcess.m_vBWClearColor);
        effect.CommitChanges();
        DrawSolidSubsets(mesh, false);
        CountObject(object, true);
    });
    g_RenderStateCache.EndTechnique(&effect);
}

// Draws the solid subsets to record depth. The focus settings and the far distance go to the
// effect before the technique begins, since they hold for the whole pass.
void ERenderer::RenderDepth() {
    const HEFFECT hEffect = FindEffect("ambient", nullptr, nullptr);
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    g_pD3DInterface->SetVertexDeclaration(g_pVertexDeclaration);
    g_PostProcess.SetFocusParams(&effect);
    effect.SetFloat("g_fFarZ", g_Camera.GetFarZ());
    g_RenderStateCache.BeginTechniqueByName(&effect, "SceneDepth", true);
    // The false lets objects without FLAG_VISIBLE take part. They must still be in view, and their
    // transparent subsets are left out as in the other flat passes.
    ForEachMeshInView(false, [&](strObject &object, const EMesh &mesh) {
        // The combined matrix is the only one set per object here, in place of the full set that
        // the other passes send.
        effect.SetMatrix(hEffect->g_mWorldViewProjection, BlockOf(object).m_mWorldViewProj);
        effect.CommitChanges();
        DrawSolidSubsets(mesh, false);
        CountObject(object, true);
    });
    g_RenderStateCache.EndTechnique(&effect);
}

void ERenderer::RenderWater() {
    if (!g_Config.DrawWater) {
        return;
    }
    // Without its targets the water draws as it does with reflections off.
    RenderWaterPass(g_VideoOptions.DrawWaterReflections && g_CubeShadowMgr.AreWaterTargetsDrawn(),
                    false);
}

// Uses the same drawing code with its own technique and without reflections, whatever the video
// options say.
void ERenderer::RenderWater20() {
    RenderWaterPass(false, true);
}

// One body for three kinds of water. bPS20 is tested first and decides the technique, while
// bReflections decides the textures, the blending and the wave speed.
void ERenderer::RenderWaterPass(bool bReflections, bool bPS20) {
    gfx::Device &device = *g_pD3DInterface;
    device.SetFvf(0);
    device.SetVertexDeclaration(g_pVertexDeclaration);
    const HEFFECT hEffect = FindEffect("ambient", nullptr, nullptr);
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    const fx::TechniqueHandle hTechnique =
        bPS20          ? hEffect->RenderSceneAmbientWater20
        : bReflections ? effect.GetTechniqueByName("RenderSceneAmbientWaterReflection")
                       : hEffect->RenderSceneAmbientWater;
    g_RenderStateCache.BeginTechnique(&effect, hTechnique, true);
    SetMipBias({6}, WATER_MIP_BIAS);
    SetLiquidConstants(hEffect);
    const float fClock = g_Engine.GetGameClock();
    // Animated textures and rays of light are left out even when they are marked as water.
    const auto IsWater = [](const strtexture &texture) {
        return texture.description.water && !texture.animated && !texture.description.ray_of_light;
    };
    const auto BindWater = [&](const strtexture &texture, const strObject &) {
        g_RenderStateCache.SetTexture(0, texture.pTexture);
        // Stage 3 is included because the loop below binds the first water target there.
        SetMipBias({6, 3}, WATER_MIP_BIAS);
        if (texture.normal) {
            g_RenderStateCache.SetTexture(NORMAL_MAP_STAGE, texture.normal->pTexture);
        }
        effect.SetFloat(hEffect->g_fNormalDensity, texture.description.normal_density);
        if (bReflections) {
            // The targets take consecutive stages from 3 on, in the order of EWaterTarget, so
            // reordering that enum would change which sampler gets which picture.
            for (int i = 0; i < NUM_WATER_TARGETS; ++i) {
                g_RenderStateCache.SetTexture(
                    3 + i, g_CubeShadowMgr.GetWaterTarget(static_cast<EWaterTarget>(i)));
            }
            // Only reflecting water is drawn translucent. Without reflections the cube map of the
            // surroundings, if the texture has one, is bound instead.
            g_RenderStateCache.TranslucentOn(hEffect);
        } else if (texture.environmental) {
            g_RenderStateCache.SetTextureB(REDUCED_ENVIRONMENT_STAGE,
                                           texture.environmental->pCubeTexture);
        }
    };
    const auto DrawWater = [&](const strtexture &texture, const strlistameshy &user,
                               const strObject &object) {
        SetObjectMatrices(hEffect, BlockOf(object), true, true);
        // The fog of the object's preset, taken afresh from the environment.
        uint32_t dwFog = 0;
        // Unlike lava, water takes its fog distances from the object's preset and not from the
        // texture's description, so they are read for each user.
        float fFar = 0.0f;
        float fNear = 0.0f;
        g_Environment.GetFogColor(&dwFog, object.fog_idx);
        g_Environment.GetFogFar(&fFar, object.fog_idx);
        g_Environment.GetFogNear(&fNear, object.fog_idx);
        // The water takes on the fog colour of the object's preset; the description's water_color
        // is not used in this pass.
        effect.SetVector(hEffect->g_WaterColor, ColorOf(dwFog, 0.0f));
        effect.SetVector("g_FogColor", ColorOf(dwFog, 0.0f));
        SetWaves(effect, bReflections ? FAST_WAVES : SLOW_WAVES, fClock);
        effect.SetFloat("g_WaterHeight", texture.description.water_height);
        SetWaterFog(effect, object, fFar, fNear);
        effect.SetFloat("g_WaterTransparent", texture.description.water_transparent);
        effect.CommitChanges();
        DrawUser(user);
        CountObject(object, false);
    };
    ForEachDrawnUser(m_pMeshTextures, IsWater, BindWater, DrawWater);
    // RenderWater20 passes no reflections, so the bind step has not turned translucency on and
    // there is nothing to undo.
    if (!bPS20) {
        g_RenderStateCache.TranslucentOff(hEffect);
    }
    g_RenderStateCache.EndTechnique(&effect);
    // Puts back the bias on both stages, as later passes that sample through them would otherwise
    // stay on the most detailed mip level.
    SetMipBias({6, 3}, RENDERER_MIP_BIAS);
}

void ERenderer::RenderLava() {
    const HEFFECT hEffect = FindEffect("ambient", nullptr, nullptr);
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    gfx::Device &device = *g_pD3DInterface;
    g_RenderStateCache.BeginTechniqueByName(&effect, "RenderSceneAmbientLava", true);
    SetLiquidConstants(hEffect);
    const float fClock = g_Engine.GetGameClock();
    // The lava map must be present, because BindLava reads through the pointer without testing it
    // again.
    const auto IsLava = [](const strtexture &texture) {
        return texture.lava && !texture.animated && !texture.description.ray_of_light;
    };
    const auto BindLava = [&](const strtexture &texture, const strObject &object) {
        const strTextureDescription &d = texture.description;
        g_RenderStateCache.SetTexture(0, texture.pTexture);
        g_RenderStateCache.SetTexture(LAVA_STAGE, texture.lava->pTexture);
        // These three values already run from 0 to 1, since ApplyKey divided them by 255 when the
        // description was read.
        effect.SetVector(hEffect->g_WaterColor,
                         {d.water_color[0], d.water_color[1], d.water_color[2], 0.0f});
        SetWaves(effect, LAVA_WAVES, fClock);
        effect.SetFloat("g_WaterHeight", d.water_height);
        // The distances come from the texture's description, but the object handed to the bind
        // step can still switch the fog off with its flag.
        SetWaterFog(effect, object, d.water_fog_far, d.water_fog_near);
        effect.SetFloat("g_WaterTransparent", d.water_transparent);
        effect.SetFloat("g_fLavaSpeedUp", d.lava_speed_up);
        effect.SetFloat("g_fLavaSpeedDown", d.lava_speed_down);
        effect.SetFloat("g_fLavaMapCoef", d.lava_map_coef);
    };
    const auto DrawLava = [&](const strtexture &, const strlistameshy &user,
                              const strObject &object) {
        // The declaration is compared first, so the device is only called when something has
        // replaced it.
        if (device.GetState().pDeclaration != g_pVertexDeclaration) {
            device.SetVertexDeclaration(g_pVertexDeclaration);
        }
        SetObjectMatrices(hEffect, BlockOf(object), true, true);
        effect.CommitChanges();
        DrawUser(user);
        CountObject(object, false);
    };
    ForEachDrawnUser(m_pMeshTextures, IsLava, BindLava, DrawLava);
    g_RenderStateCache.EndTechnique(&effect);
}

void ERenderer::RenderAdditive() {
    RenderBlendedPass("Additive", [](const strTextureDescription &d) {
        // Additive textures that are also rays of light are left to RenderRayOfLight, so the same
        // light is not added twice. The lambda must capture nothing, because it is passed as a
        // plain function pointer.
        return d.additive && !d.ray_of_light && !d.water;
    });
}

void ERenderer::RenderRayOfLight() {
    RenderBlendedPass("RayOfLight", [](const strTextureDescription &d) { return d.ray_of_light; });
}

// Draws the textures that pDraws accepts, with the named technique and additive blending. The two
// callers differ only in these two arguments.
void ERenderer::RenderBlendedPass(const char *szTechnique,
                                  bool (*pDraws)(const strTextureDescription &)) {
    const HEFFECT hEffect = FindEffect("ambient", nullptr, nullptr);
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    gfx::Device &device = *g_pD3DInterface;
    // Clears the shader program and the fixed vertex format left by earlier drawing before the
    // technique and the vertex declaration are set.
    device.SetProgram(nullptr);
    device.SetFvf(0);
    g_RenderStateCache.BeginTechniqueByName(&effect, szTechnique, true);
    g_RenderStateCache.TranslucentOff(hEffect);
    g_RenderStateCache.AlphaTestOff(hEffect);
    g_RenderStateCache.ResetCulling();
    SetCamera(hEffect, CAMERA_POSITION_XYZ);
    // Has to follow TranslucentOff and AlphaTestOff, so that the additive blend is the state in
    // force when the drawing starts.
    SetAdditiveStates();
    if (device.GetState().pDeclaration != g_pVertexDeclaration) {
        device.SetVertexDeclaration(g_pVertexDeclaration);
    }
    const auto Passes = [pDraws](const strtexture &texture) { return pDraws(texture.description); };
    const auto BindBlended = [&](strtexture &texture, const strObject &) {
        BindBaseTexture(&texture);
        // SetAdditiveStates turned culling on, but a two-sided texture needs it off. It is set for
        // each texture bound, so one two-sided texture does not affect the next.
        g_RenderStateCache.SetCulling(!texture.description.two_sided);
        effect.SetFloat("g_fAppearDistance", texture.description.appear_distance);
    };
    const auto DrawBlended = [&](const strtexture &, const strlistameshy &user,
                                 const strObject &object) {
        SetObjectMatrices(hEffect, BlockOf(object), true, true);
        CountSubset(*user.pMesh, user.iSubset);
        effect.CommitChanges();
        DrawUser(user);
    };
    ForEachDrawnUser(m_pMeshTextures, Passes, BindBlended, DrawBlended);
    g_RenderStateCache.EndTechnique(&effect);
}

void ERenderer::RenderStain() {
    const HEFFECT hEffect = FindEffect("ambient", nullptr, nullptr);
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    gfx::Device &device = *g_pD3DInterface;
    // RenderBlendedPass turns blending on and does not turn it off itself, so this pass sets the
    // state it starts from.
    device.EditRenderStates().bAlphaBlendEnable = false;
    device.SetVertexDeclaration(g_pVertexDeclaration);
    g_RenderStateCache.BeginTechniqueByName(&effect, "Stain", true);
    SetCamera(hEffect, CAMERA_POSITION_XYZ);
    CFogSender fog;
    const auto IsStain = [](const strtexture &texture) {
        const strTextureDescription &d = texture.description;
        // A texture that is also water or a ray of light is left to the pass for that kind.
        return d.stain && !d.ray_of_light && !d.water;
    };
    const auto BindStain = [&](const strtexture &texture, const strObject &) {
        effect.SetTexture(hEffect->g_Texture, texture.pTexture);
        g_RenderStateCache.SetCulling(!texture.description.two_sided);
    };
    const auto DrawStain = [&](const strtexture &, const strlistameshy &user,
                               const strObject &object) {
        const strShaderBlock &block = BlockOf(object);
        SetObjectMatrices(hEffect, block, true, false);
        // The fog depends on the object, so it is sent for each user and before CommitChanges.
        fog.Send(hEffect, object, block);
        CountSubset(*user.pMesh, user.iSubset);
        effect.CommitChanges();
        DrawUser(user);
    };
    ForEachDrawnUser(m_pMeshTextures, IsStain, BindStain, DrawStain);
    g_RenderStateCache.EndTechnique(&effect);
}

// Lights the solid, normal-mapped surfaces with the current flashes. It uses an effect of its own,
// so the camera and the light constants must be sent to that effect as well.
void ERenderer::RenderFlashes() {
    gfx::Device &device = *g_pD3DInterface;
    device.SetVertexDeclaration(g_pVertexDeclaration);
    const HEFFECT hEffect = FindEffect("strobo", "No strobo.fx found!", "No strobo.fx found!");
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    SetCamera(hEffect, 0);
    // Closes a technique that may still be open before the program and vertex format are cleared
    // and "Tech" begins.
    g_RenderStateCache.EndTechnique(&effect);
    device.SetProgram(nullptr);
    device.SetFvf(0);
    g_RenderStateCache.BeginTechniqueByName(&effect, "Tech", true);
    SetFlashConstants(hEffect, FLASH_RANGE);
    SetCamera(hEffect, CAMERA_POSITION_XYZ);
    const auto TakesFlashes = [](const strtexture &texture) {
        const strTextureDescription &d = texture.description;
        // A normal map is required. Blended, cut-out, animated and multitextured surfaces get no
        // flash light from this pass.
        return texture.normal && !d.ray_of_light && !d.water && !d.transparent &&
               !texture.animated && !texture.multitexture && !d.translucent && !d.additive &&
               !d.stain;
    };
    const auto BindFlashed = [this](strtexture &texture, const strObject &) {
        BindBaseTexture(&texture);
    };
    const auto DrawFlashed = [&](const strtexture &, const strlistameshy &user,
                                 const strObject &object) {
        SetObjectMatrices(hEffect, BlockOf(object), true, false);
        effect.CommitChanges();
        DrawUser(user);
    };
    ForEachDrawnUser(m_pMeshTextures, TakesFlashes, BindFlashed, DrawFlashed);
    g_RenderStateCache.EndTechnique(&effect);
}

// Sends all flash slots at once, including idle ones. The range is a parameter, while colour and
// power are the same for every flash.
void ERenderer::SetFlashConstants(HEFFECT hEffect, float fRange) const {
    fx::Effect &effect = *hEffect->pEffect;
    bool bOn[MAX_FLASHES] = {};
    float fPositions[MAX_FLASHES * 3] = {};
    for (int i = 0; i < MAX_FLASHES; ++i) {
        // A flash counts as on while it has time left. The position of an idle one is still sent,
        // but its switch is false.
        bOn[i] = m_fFlashTime[i] > 0.0f;
        // Packs the positions without gaps, three floats per flash, so the y of flash 2 is at
        // index 2 * 3 + 1 = 7.
        fPositions[i * 3 + 0] = m_vFlashPos[i].x;
        fPositions[i * 3 + 1] = m_vFlashPos[i].y;
        fPositions[i * 3 + 2] = m_vFlashPos[i].z;
    }
    effect.SetBoolArray("g_bLightOn", bOn);
    // The size is in bytes and covers the whole array. This works because fPositions is a local
    // array; for a pointer, sizeof would give only the pointer's size.
    effect.SetValue(hEffect->g_LightPos, fPositions, sizeof(fPositions));
    effect.SetVector(hEffect->g_LightDiffuse, FLASH_DIFFUSE);
    effect.SetFloat(hEffect->g_LightRange, fRange);
    effect.SetFloat(hEffect->g_LightPower, FLASH_POWER);
}
