// The water's render targets: the world mirrored in the water's plane, and what lies beneath it.
#include <algorithm>

#include "platform/d3dx/Plane.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "render/Camera.h"
#include "render/CubeShadowMgr.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "render/RenderStateCache.h"
#include "render/Renderer.h"
#include "render/ScenePass.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/ObjectFlags.h"

using namespace scene;

// The view and projection the water's meshes are drawn with, and how.
struct strWaterView {
    // For the reflection this already contains the mirroring, so world matrices stay as they are;
    // for the refraction it is the camera's own view.
    plat::Mat4 view;
    plat::Mat4 projection;
    // An object is shown when it has a flag of this mask: FLAG_IN_REFLECTION or
    // FLAG_IN_REFRACTION, depending on the pass.
    uint32_t dwFlagMask = 0;
    // Reverses the culling as well as telling the effect that this is the reflection.
    bool bMirror = false;
    bool bRefraction = false;
};

namespace {

constexpr const char *WATER_OBJECT = "water";
constexpr uint32_t WATER_CLEAR_COLOR = 0xff808080;
// Length of the two edges that span the water's plane. Only their directions matter to the plane,
// so the value just has to be well away from zero.
constexpr float WATER_PLANE_SPAN = 64.0f;
constexpr float MAX_WATER_DRAW_DISTANCE = 16000.0f;

// The water is looked up by name on each pass. A level without it gets a console line each time,
// and the passes return with the targets untouched.
HOBJECT FindWater() {
    const HOBJECT hWater = g_Engine.FindObject(WATER_OBJECT, false);
    if (!hWater) {
        g_Console.Print("No water object!");
    }
    return hWater;
}

// A mesh user that the water's targets show.
const strObject *WaterUser(const strlistameshy &user, uint32_t dwFlagMask) {
    const strObject *hObject = DrawnUser(user);
    // The distance is the object's stored one from the camera, in the mirrored pass too. An object
    // at exactly 16000 is still drawn.
    if (!hObject || !(hObject->m_dwFlags & FLAG_VISIBLE) ||
        (hObject->m_dwFlags & FLAG_NOT_IN_WATER) || !(hObject->m_dwFlags & dwFlagMask) ||
        hObject->m_fCameraDistance > MAX_WATER_DRAW_DISTANCE) {
        return nullptr;
    }
    return hObject;
}

// The water's own surface is left out, so that it does not show up in the textures it is drawn
// with. Cut-out textures pass, as BindWaterTexture turns on the alpha test for them.
bool IsDrawnInWater(const strTextureDescription &d) {
    return !d.do_not_render && !d.translucent && !d.water && !d.additive && !d.stain;
}

// Matrices multiply from left to right, world first, then view, then projection. Nothing is
// committed here, so the caller must commit before it draws.
void SetWaterObjectMatrices(HEFFECT hEffect, const EMesh &mesh, const strWaterView &water) {
    fx::Effect &effect = *hEffect->pEffect;
    plat::Mat4 world;
    mesh.GetWorldMatrix(&world);
    const plat::Mat4 worldView = world * water.view;
    effect.SetMatrix(hEffect->g_mWorldViewProjection, worldView * water.projection);
    effect.SetMatrix(hEffect->g_mWorld, world);
    effect.SetMatrix(hEffect->g_mWorldView, worldView);
}

// Which side of the water each target keeps: the reflection what lies above it, the refraction
// what lies below.
void SetWaterSide(fx::Effect &effect, bool bRefraction, bool bReflection, float fHeight) {
    effect.SetBool("g_bRefraction", bRefraction);
    effect.SetBool("g_bReflection", bReflection);
    effect.SetFloat("g_fWaterHeight", fHeight);
}

void SetWaterCamera(HEFFECT hEffect, const strWaterView &water) {
    fx::Effect &effect = *hEffect->pEffect;
    effect.SetMatrix(hEffect->g_mView, water.view);
    effect.SetMatrix(hEffect->g_mViewInv, plat::MatrixInverse(water.view).value_or(plat::Mat4()));
    effect.SetMatrix(hEffect->g_mProj, water.projection);
    effect.SetVector(hEffect->g_CameraPosition, plat::Vec4(g_Camera.GetPosition(), 1.0f));
}

void SetWaterLighting(HEFFECT hEffect) {
    fx::Effect &effect = *hEffect->pEffect;
    effect.SetFloat("g_fVertexAmbientBrightness", g_Environment.vertex_ambient_brightness);
    effect.SetFloat("g_fVertexAmbientContrast", g_Environment.vertex_ambient_contrast);
    effect.SetVector("g_fVertexAmbientColor", plat::Vec4(g_Environment.vertex_ambient_color, 1.0f));
    // Both entries get the same sky light, but the switches below can turn on only the first.
    const plat::Vec4 vDirection[2] = {GetSkyLightDirection(), GetSkyLightDirection()};
    const plat::Vec4 vDiffuse[2] = {GetSkyLightDiffuse(1e30f), GetSkyLightDiffuse(1e30f)};
    effect.SetVectorArray(hEffect->g_SkyLightDir, vDirection);
    effect.SetVectorArray(hEffect->g_SkyLightDiffuse, vDiffuse);
    const bool bUse[2] = {g_Environment.sky_light_use, false};
    if (!effect.SetBoolArray("g_bUseSkyLightX", bUse)) {
        g_Console.Print("Set failed");
    }
    // The list is all false, so no local light reaches the water's pictures: they are lit by the
    // ambient and the sky light alone.
    const bool bOff[MAX_SHADER_LIGHTS] = {};
    effect.SetBoolArray(hEffect->g_bUseLight, bOff);
    effect.SetBool(hEffect->g_bUseSkyLight, g_Config.UseSkyLight);
    effect.SetBool(hEffect->g_bFullyBrightINM, false);
}

// Characters are mirrored only with the reflection's flag, in the refraction too; the water's own
// textures on them are drawn, and the flag that keeps meshes out of the water does not count.
bool IsSkinDrawnInWater(const strTextureDescription &d) {
    return !d.do_not_render && !d.translucent && !d.additive && !d.stain;
}

bool IsSkinWaterUser(const strObject &object, uint32_t dwFlagMask) {
    return (object.m_dwFlags & FLAG_VISIBLE) && (object.m_dwFlags & dwFlagMask) &&
           (object.m_dwFlags & FLAG_IN_REFLECTION) &&
           object.m_fCameraDistance <= MAX_WATER_DRAW_DISTANCE;
}

// Runs before a scene technique begins: one still open on this effect is ended first, and the
// alpha test and blending start from a known state.
void ResetWaterStates(HEFFECT hEffect) {
    UnbindStages();
    g_RenderStateCache.EndTechnique(hEffect->pEffect.get());
    g_RenderStateCache.AlphaTestOff(hEffect);
    g_RenderStateCache.TranslucentOff(hEffect);
}

void EndWaterScene(HEFFECT hEffect) {
    // Render states outlive the pass, so the mirror's reversed culling would otherwise carry over
    // into what is drawn next. After the refraction this changes nothing.
    g_pD3DInterface->EditRenderStates().cullMode = gfx::Cull::CounterClockwise;
    EndBlendedPass(hEffect);
}

// A texture's values, before its first user: transparent ones are cut out by their alpha.
void BindWaterTexture(HEFFECT hEffect, strtexture *pTexture) {
    g_Renderer.BindBaseTexture(pTexture);
    SetMaterial(hEffect, *pTexture);
    (pTexture->description.transparent ? g_RenderStateCache.AlphaTestOn(hEffect)
                                       : g_RenderStateCache.AlphaTestOff(hEffect));
    hEffect->pEffect->CommitChanges();
}

// Each drawn object's ambient, fog and sky-light switch, the first two sent again only when its
// preset changes.
class CWaterObjectSender {
public:
    // The caller sets its own values first and draws after this call, because the commit at the
    // end also carries the matrices and any other value still pending.
    void Send(HEFFECT hEffect, const strObject &object, const strShaderBlock &block,
              const strtexture &texture) {
        m_Ambient.Send(hEffect, object, block, texture);
        m_Fog.Send(hEffect, object, block);
        // With sky light off in the configuration nothing is sent here, and the false that
        // SetWaterLighting gave the whole scene stays in force.
        if (g_Config.UseSkyLight) {
            hEffect->pEffect->SetBool(hEffect->g_bUseSkyLight,
                                      !(object.m_dwFlags2 & FLAG2_NO_SKY_LIGHT));
        }
        hEffect->pEffect->CommitChanges();
    }

private:
    // Each pass makes a new pair, since what was last sent to one effect says nothing about the
    // values another holds.
    CAmbientSender m_Ambient;
    CFogSender m_Fog;
};

} // namespace

// Needs HasWaterTargets to be true and SaveTargets to have run, as it uses the target without a
// test and replaces the device's current one. The viewport is set after the target, whose binding
// would reset it, and before the clear, which is confined to it.
void ECubeShadowMgr::BeginWaterTarget(EWaterTarget target) {
    gfx::Device &device = *g_pD3DInterface;
    device.SetRenderTarget(0, m_pWaterTargets[target]->GetSurface(0));
    device.SetDepthStencilSurface(m_pWaterDepth[target]);
    device.SetViewport(m_WaterViewport);
    device.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, WATER_CLEAR_COLOR, 1.0f, 0);
}

// All six surfaces must exist, because CreateWaterTargets can stop part of the way through.
bool ECubeShadowMgr::HasWaterTargets() const {
    return std::ranges::all_of(m_pWaterTargets, [](const auto &p) { return p != nullptr; }) &&
           std::ranges::all_of(m_pWaterDepth, [](const auto &p) { return p != nullptr; });
}

void ECubeShadowMgr::RenderReflection() {
    const HOBJECT hWater = FindWater();
    if (!hWater || !g_pD3DInterface || !HasWaterTargets()) {
        return;
    }
    const DV &vWater = hWater->m_vPosition;
    // The plane is level and passes through the water's position. With the water at height 100, a
    // point at 130 is mirrored to 70. Which way the plane's normal points makes no difference to a
    // reflection.
    const plat::Plane plane = plat::PlaneFromPoints(vWater, vWater + DV(WATER_PLANE_SPAN, 0, 0),
                                                    vWater + DV(0, 0, WATER_PLANE_SPAN));
    strWaterView water;
    // The mirror stands on the left, so a point is first reflected in world space and then seen by
    // the ordinary camera.
    water.view = plat::MatrixReflect(plane) * g_Camera.GetView();
    water.projection = g_Camera.GetProjection();
    water.dwFlagMask = FLAG_IN_REFLECTION;
    water.bMirror = true;
    // Must be set before the meshes are drawn, since BeginWaterScene takes the water's height from
    // it.
    m_vWaterPoint = vWater;

    SaveTargets();
    BeginWaterTarget(WATER_REFLECTION);
    g_Environment.RenderSky();
    RenderWaterMeshes(water);
    RenderWaterSkinMeshes(water);
    RestoreTargets();
    // One is added so that 0 can mean never drawn: the frame with counter 0 is stored as 1.
    m_dwReflectionFrame = g_Engine.GetFrameCounter() + 1;
}

void ECubeShadowMgr::RenderRefraction() {
    const HOBJECT hWater = FindWater();
    if (!hWater || !g_pD3DInterface || !HasWaterTargets()) {
        return;
    }
    m_vWaterPoint = hWater->m_vPosition;
    strWaterView water;
    water.view = g_Camera.GetView();
    water.projection = g_Camera.GetProjection();
    water.dwFlagMask = FLAG_IN_REFRACTION;
    water.bRefraction = true;

    // One save and one restore enclose both targets; BeginWaterTarget just replaces the first with
    // the second in between.
    SaveTargets();
    BeginWaterTarget(WATER_REFRACTION_COLOR);
    g_Environment.RenderSky();
    RenderWaterMeshes(water);
    RenderWaterSkinMeshes(water);
    BeginWaterTarget(WATER_REFRACTION_DEPTH);
    RenderRefractionDepth(water);
    RestoreTargets();
    m_dwRefractionFrame = g_Engine.GetFrameCounter() + 1;
}

// Both marks must match the current frame. With the counter at 41 both have to be 42; if one pass
// returned early its mark is older, and the answer is no. The counter must therefore not advance
// between the passes and this question.
bool ECubeShadowMgr::AreWaterTargetsDrawn() const {
    const uint32_t dwThisFrame = g_Engine.GetFrameCounter() + 1;
    return HasWaterTargets() && m_dwReflectionFrame == dwThisFrame &&
           m_dwRefractionFrame == dwThisFrame;
}

// What both of the water's scene passes set before their first draw: the stages and blending
// reset, the light, the camera, which side of the water is kept, and the mirror's culling. The
// technique is begun by the caller.
void ECubeShadowMgr::BeginWaterScene(HEFFECT hEffect, const strWaterView &water,
                                     gfx::VertexDeclaration *pDeclaration) const {
    gfx::Device &device = *g_pD3DInterface;
    SetWaterLighting(hEffect);
    SetWaterCamera(hEffect, water);
    device.SetVertexDeclaration(pDeclaration);
    g_RenderStateCache.TranslucentOn(hEffect);
    if (water.bMirror) {
        // A reflection reverses the winding of each triangle, so with the usual culling the front
        // faces would vanish and the back faces show.
        device.EditRenderStates().cullMode = gfx::Cull::Clockwise;
    }
    SetWaterSide(*hEffect->pEffect, water.bRefraction, water.bMirror, m_vWaterPoint.y);
}

void ECubeShadowMgr::RenderWaterMeshes(const strWaterView &water) {
    const HEFFECT hEffect =
        FindEffect("SimplestMesh", "No simplest mesh HEFFECT", "No simplest mesh ID3DXEffect");
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    ResetWaterStates(hEffect);
    g_RenderStateCache.BeginTechnique(&effect, hEffect->RenderScene, true);
    BeginWaterScene(hEffect, water, g_pVertexDeclaration);

    CWaterObjectSender objects;
    for (strtexture *pTexture : g_Renderer.GetFrameTextures()) {
        if (!IsDrawnInWater(pTexture->description)) {
            continue;
        }
        // The texture is bound only when its first visible user turns up, so textures with nothing
        // to show in the water cost no state changes, and the others are bound once for all their
        // users.
        bool bFirst = true;
        for (const strlistameshy &user : pTexture->meshUsers) {
            const strObject *hObject = WaterUser(user, water.dwFlagMask);
            if (!hObject) {
                continue;
            }
            SetWaterObjectMatrices(hEffect, *user.pMesh, water);
            if (bFirst) {
                BindWaterTexture(hEffect, pTexture);
                bFirst = false;
            }
            // The matrices set above are committed by this call, so it has to stay between them
            // and the draw.
            objects.Send(hEffect, *hObject, g_EngineObject.GetShaderBlock(hObject->m_iSlot),
                         *pTexture);
            DrawUser(user);
        }
    }
    EndWaterScene(hEffect);
}

// The characters as the water shows them. They draw themselves with their bone palettes, so only
// the scene's values are set here; their fog and ambient come from their presets.
void ECubeShadowMgr::RenderWaterSkinMeshes(const strWaterView &water) {
    const HEFFECT hEffect = FindEffect("SimplestSkinmesh", "No SimpleSkinmesh HEFFECT",
                                       "No SimpleSkinmesh ID3DXEffect");
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    ResetWaterStates(hEffect);
    g_pD3DInterface->SetFvf(0);
    g_RenderStateCache.BeginTechniqueByName(&effect, "RenderScene", true);
    BeginWaterScene(hEffect, water, g_pSkinVertexDeclaration);

    CWaterObjectSender objects;
    const strtexture *pBound = nullptr;
    // Returning true has the character drawn, so the texture and the object's values must be in
    // place by then. Characters that fail the test return before any state is touched.
    g_Renderer.DrawSkinMeshUsers(hEffect, [&](strtexture &texture, strObject &object) {
        if (!IsSkinDrawnInWater(texture.description) ||
            !IsSkinWaterUser(object, water.dwFlagMask)) {
            return false;
        }
        // Compared with the last texture bound in this pass, so consecutive characters that share
        // one do not bind it again.
        if (&texture != pBound) {
            BindWaterTexture(hEffect, &texture);
            pBound = &texture;
        }
        strShaderBlock block;
        g_EngineObject.FillSkinMeshAtmosphere(object, &block);
        objects.Send(hEffect, object, block, texture);
        return true;
    });
    EndWaterScene(hEffect);
}

// Draws the refraction's meshes once more with the depth technique, into the target the caller has
// bound. Textures, lighting and fog are not set, and characters are not drawn, so the depth target
// holds meshes only.
void ECubeShadowMgr::RenderRefractionDepth(const strWaterView &water) {
    const HEFFECT hEffect =
        FindEffect("SimplestMesh", "No simplest mesh HEFFECT", "No simplest mesh ID3DXEffect");
    if (!hEffect) {
        return;
    }
    fx::Effect &effect = *hEffect->pEffect;
    UnbindStages();
    g_RenderStateCache.EndTechnique(&effect);
    g_pD3DInterface->SetVertexDeclaration(g_pVertexDeclaration);
    g_RenderStateCache.BeginTechniqueByName(&effect, "RenderSceneRefractionDepth", true);
    SetWaterCamera(hEffect, water);
    // The same side of the water as in the colour pass, so that both targets cut the meshes at the
    // same height.
    SetWaterSide(effect, true, false, m_vWaterPoint.y);
    for (strtexture *pTexture : g_Renderer.GetFrameTextures()) {
        if (!IsDrawnInWater(pTexture->description)) {
            continue;
        }
        for (const strlistameshy &user : pTexture->meshUsers) {
            if (WaterUser(user, water.dwFlagMask)) {
                SetWaterObjectMatrices(hEffect, *user.pMesh, water);
                // No CWaterObjectSender is at work here to commit, so the matrices are committed
                // for each mesh before its draw.
                effect.CommitChanges();
                DrawUser(user);
            }
        }
    }
    g_RenderStateCache.EndTechnique(&effect);
}
