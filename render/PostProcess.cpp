/*
 * Creates the render targets and effect parameters for the full-screen passes, redirects scene
 * drawing into those targets, and keeps the focus and black-and-white state. Create runs once and
 * goes through CreateResources, which OnResetDevice runs again after OnLostDevice has dropped the
 * targets; m_bCreated stays set in between. Each Begin hook saves the current render target and
 * binds one from m_pTargets, and its End hook puts the saved one back, so they must be called in
 * pairs. The effect belongs to the effect manager, and only a plain pointer to it is held here.
 */
#include "render/PostProcess.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "physics/IntersectSegment.h"
#include "platform/d3dx/Angle.h"
#include "platform/d3dx/Matrix.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexDeclaration.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/EffectMgr.h"
#include "render/Environment.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/GameSeam.h"
#include "shell/Numbers.h"
#include "world/Engine.h"
#include "world/HitFilters.h"
#include "world/Object.h"

EPostProcess g_PostProcess;

namespace {

constexpr const char *ALLOCATION_TAG = "PostProcess";
constexpr const char *EFFECT_NAME = "dof";
constexpr const char *NOISE_TEXTURE = "tessal_noise.tga";
constexpr gfx::Color CAPTURE_CLEAR_COLOR = 0xffffffff;
constexpr float MIN_FOCAL_RANGE = 1.0f;
constexpr float MIN_AUTOFOCUS_SPEED = 10000.0f;
constexpr float FOCUS_WHEN_NOTHING_HIT = 200.0f;

// Must match strScreenVertex: four floats of position at offset 0, then u and v at offset 16.
// PositionT marks the position as already in screen pixels, so no vertex transform is applied.
constexpr gfx::VertexElement SCREEN_VERTEX_ELEMENTS[] = {
    {0, gfx::ElementType::Float4, gfx::ElementUsage::PositionT},
    {16, gfx::ElementType::Float2, gfx::ElementUsage::TexCoord},
};

// Offsets inside a circle of radius 1, counted in pixels until CreateResources divides them by the
// screen size.
constexpr float POISSON_DISC[DOF_FILTER_TAPS][2] = {
    {-0.326212f, -0.405805f}, {-0.840144f, -0.07358f}, {-0.695914f, 0.457137f},
    {-0.203345f, 0.620716f},  {0.96234f, -0.194983f},  {0.473434f, -0.480026f},
    {0.519456f, 0.767022f},   {0.185461f, -0.893124f}, {0.507431f, 0.064425f},
    {0.89642f, 0.412458f},    {-0.32194f, -0.932615f}, {-0.791559f, -0.597705f},
};

// Size 0 follows the screen, divided by the divisor.
struct strTargetDesc {
    const char *szName;       // for the device
    const char *szFailedName; // in the console line of a failure
    int iDivisor;
    int iSize;
    gfx::Format format;
    int iLevels;
};

constexpr gfx::Format HALF4 = gfx::Format::A16B16G16R16F;
constexpr gfx::Format COLOR = gfx::Format::A8R8G8B8;
constexpr int MIPS = gfx::FULL_MIP_CHAIN;

// Indexed by EPostProcessTarget, so the rows must keep the order of that enum. A divisor of 0 is
// allowed only where a fixed size is given, because CreateTarget then never divides.
constexpr strTargetDesc TARGETS[MAX_POSTPROCESS_TARGETS] = {
    {"PostProcess.HDR", "HDR", 1, 0, HALF4, MIPS},
    {"PostProcess.HDR64", "HDR64", 0, 64, HALF4, MIPS},
    {"PostProcess.HDR16", "HDR16", 0, 16, HALF4, MIPS},
    {"PostProcess.HDR04", "HDR04", 0, 4, HALF4, MIPS},
    {"PostProcess.HDR01", "HDR01", 0, 1, HALF4, 1},
    {"PostProcess.LuminanceA", "HDR04", 0, 1, HALF4, 1},
    {"PostProcess.LuminanceB", "HDR04", 0, 1, HALF4, 1},
    {"PostProcess.Main", "Main", 1, 0, COLOR, MIPS},
    {"PostProcess.Distortion", "Distortion", 4, 0, COLOR, 1},
    {"PostProcess.BW", "BW", 4, 0, COLOR, 1},
    {"PostProcess.Depth", "Depth", 1, 0, gfx::Format::G16R16F, 1},
    {"PostProcess.AOPosition", "AOPosition", 1, 0, HALF4, 1},
    {"PostProcess.AONormal", "AONormal", 1, 0, HALF4, 1},
    {"PostProcess.AO0", "AOTex[0]", 1, 0, COLOR, 1},
    {"PostProcess.AO1", "AOTex[1]", 1, 0, COLOR, 1},
    {"PostProcess.Target", "Target", 1, 0, COLOR, 1},
    {"PostProcess.Bloom0", "BloomTex0", 8, 0, COLOR, 1},
    {"PostProcess.Bloom1", "BloomTex1", 8, 0, COLOR, 1},
    {"PostProcess.Bloom2", "BloomTex2", 1, 0, COLOR, 1},
    {"PostProcess.MotionBlur", "MotionBlur", 1, 0, COLOR, 1},
};

// The smallest divisor of the screen that a target has.
constexpr int LARGEST_DIVISOR = 8;

// Steps toward the goal without passing it, for a step of zero or more: from 200 to 2000 with a
// step of 160 gives 360, while from 1950 the result is 2000.
float MoveToward(float fCurrent, float fGoal, float fStep) {
    return fCurrent < fGoal ? std::min(fCurrent + fStep, fGoal) : std::max(fCurrent - fStep, fGoal);
}

// Dereferences the global pointer without a test, so callers must know that the device exists;
// Create and CreateResources check it first.
gfx::Device &GetDevice() {
    return *g_pD3DInterface;
}

} // namespace

// ---- Creation and release

void EPostProcess::Create() {
    if (!g_Config.EnablePostprocessing || !g_pD3DInterface) {
        return;
    }
    m_bDepthCleared = false;
    m_bHDRCreated = g_VideoOptions.DrawHDR;
    m_bBWDim = false;
    ClearBWObjects();

    if (GetDevice().GetCaps().iShaderModel < 2) {
        g_Console.Print("EPostProcess::Create error - PS 2.0 not supported!");
        return;
    }
    m_pDeclaration = GetDevice().CreateVertexDeclaration("PostProcess", SCREEN_VERTEX_ELEMENTS);
    if (!m_pDeclaration) {
        return;
    }
    // On failure the targets made so far are given back, and returning here leaves m_bCreated
    // unset, so the frame hooks do nothing.
    if (!CreateResources()) {
        ReleaseTargets();
        m_pDeclaration = nullptr;
        return;
    }
    // Needs m_pEffect and the screen size, both set by CreateResources, so it can't move above
    // that call.
    ConvertPixelsToTexels("ConvertPixelsToTexelsH", 4);
    ConvertPixelsToTexels("ConvertPixelsToTexelsV", 4);
    ConvertPixelsToTexels("ConvertPixelsToTexels", 2);
    m_bFirstFrameDone = false;
    m_bDepthCleared = false;
    m_bCreated = true;
}

bool EPostProcess::FitsScreen(int iWidth, int iHeight) const {
    const int iMaxSize = GetDevice().GetCaps().iMaxTextureSize;
    // The division is in whole numbers, so a side under 8 pixels would give the smallest bloom
    // targets a size of 0. A missing back buffer arrives as 0 x 0 and is turned down here too.
    return iWidth / LARGEST_DIVISOR >= 1 && iHeight / LARGEST_DIVISOR >= 1 && iWidth <= iMaxSize &&
           iHeight <= iMaxSize;
}

bool EPostProcess::CreateResources() {
    if (!g_Config.EnablePostprocessing || !g_pD3DInterface) {
        return false;
    }
    BuildKernel();

    const gfx::Ref<gfx::Surface> pBackBuffer = GetDevice().GetBackBuffer();
    const int iWidth = pBackBuffer ? pBackBuffer->GetWidth() : 0;
    const int iHeight = pBackBuffer ? pBackBuffer->GetHeight() : 0;
    if (!FitsScreen(iWidth, iHeight)) {
        // Prints only when the size differs from the last one tried, so repeated attempts at the
        // same unusable size don't fill the console.
        if (iWidth != m_iScreenWidth || iHeight != m_iScreenHeight) {
            g_Console.Printf("PostProcess: a screen of %i x %i cannot have its targets; drawing "
                             "without post-processing",
                             iWidth, iHeight);
        }
        m_iScreenWidth = iWidth;
        m_iScreenHeight = iHeight;
        return false;
    }
    m_iScreenWidth = iWidth;
    m_iScreenHeight = iHeight;
    const HEFFECT hEffect = g_EffectMgr.Find(EFFECT_NAME);
    if (!hEffect) {
        g_Console.Printf("PostProcess: no effect \"%s\"", EFFECT_NAME);
        return false;
    }
    m_pNoise = g_Renderer.LoadTexture(NOISE_TEXTURE, false, false, false, false, false);
    m_pEffect = hEffect->pEffect.get();
    FindHandles();

    std::array<plat::Vec4, DOF_FILTER_TAPS> vTaps;
    for (int i = 0; i < DOF_FILTER_TAPS; ++i) {
        // Turns pixels into texture coordinates: at a width of 1920, an x of -0.326212 becomes
        // about -0.00017.
        vTaps[i] = {POISSON_DISC[i][0] / static_cast<float>(iWidth),
                    POISSON_DISC[i][1] / static_cast<float>(iHeight), 0.0f, 0.0f};
    }
    m_pEffect->SetVectorArray(m_h.filterTaps, vTaps);
    // Used as position times scale plus bias, these take pixels to clip space: at 1920 x 1080, x
    // runs from -1 at 0 to 1 at 1920, and y from 1 at the top to -1 at 1080.
    m_pEffect->SetVector(m_h.viewportScale, {2.0f / static_cast<float>(iWidth),
                                             -2.0f / static_cast<float>(iHeight), 1.0f, 1.0f});
    m_pEffect->SetVector(m_h.viewportBias, {-1.0f, 1.0f, 0.0f, 0.0f});
    BuildScreenQuad();

    // HDR is optional: if its targets can't be made, the option itself is switched off and the
    // ordinary targets are still created.
    if (g_VideoOptions.DrawHDR && !CreateHDRTargets()) {
        g_VideoOptions.DrawHDR = false;
    }
    m_bHDRCreated = g_VideoOptions.DrawHDR;
    CreateTargets();
    // CreateTargets works in enum order and stops at its first failure. The motion blur target is
    // the last one, so its presence shows that the earlier ones and the BW depth surface were
    // made.
    return m_pTargets[PP_TARGET] && m_pTargets[PP_MOTION_BLUR];
}

// Each direction is the forward row of a matrix after three random turns about its own current
// axes. The matrix carries over, so each direction starts from the previous one, and every call of
// CreateResources makes a new set.
void EPostProcess::BuildKernel() {
    plat::Mat4 matOrientation;
    for (plat::Vec4 &vDirection : m_vKernel) {
        const plat::Vec3 vForward = matOrientation.Row(2).Xyz();
        matOrientation *= plat::MatrixRotationAxis(vForward, RandomFloat(plat::TWO_PI));
        const plat::Vec3 vRight = matOrientation.Row(0).Xyz();
        matOrientation *= plat::MatrixRotationAxis(vRight, RandomFloat(plat::TWO_PI));
        const plat::Vec3 vUp = matOrientation.Row(1).Xyz();
        matOrientation *= plat::MatrixRotationAxis(vUp, RandomFloat(plat::TWO_PI));
        vDirection = {matOrientation.Row(2).Xyz(), 1.0f};
    }
}

void EPostProcess::FindHandles() {
    fx::Effect &effect = *m_pEffect;
// The macros use one name for both the member of m_h and the lookup string, so a member must be
// spelled exactly like the parameter or technique in the effect.
#define PP_PARAMETER(name) m_h.name = effect.GetParameterByName(#name)
#define PP_TECHNIQUE(name) m_h.name = effect.GetTechniqueByName(#name)
    PP_PARAMETER(g_fBloomCone);
    PP_PARAMETER(g_fBloomPower);
    PP_PARAMETER(tSceneColor);
    PP_PARAMETER(tBW);
    PP_PARAMETER(tBloomBlur);
    PP_PARAMETER(fMotionBlurCoef);
    PP_PARAMETER(tBlurDepth);
    PP_PARAMETER(maxCoC);
    PP_PARAMETER(g_FocalRange);
    PP_PARAMETER(g_FocalDist);
    PP_PARAMETER(viewportScale);
    PP_PARAMETER(viewportBias);
    PP_PARAMETER(filterTaps);
    PP_PARAMETER(tDistortionNormal);
    PP_TECHNIQUE(DownFilter);
    PP_TECHNIQUE(BrightPass);
    PP_TECHNIQUE(BloomHorizontal);
    PP_TECHNIQUE(BloomVertical);
    PP_TECHNIQUE(Combine);
    PP_TECHNIQUE(MotionBlur);
    PP_TECHNIQUE(ToScreen);
    PP_TECHNIQUE(FilterDoF);
    PP_TECHNIQUE(AO);
    PP_TECHNIQUE(HDRScaleDown);
    PP_TECHNIQUE(HDRToMain);
    PP_TECHNIQUE(HDRMeasureLuminance);
#undef PP_PARAMETER
#undef PP_TECHNIQUE
}

// In Direct3D 9 pixel centres lie on whole coordinates and texel centres on halves, so the quad is
// shifted by half a pixel to put each texel on its pixel. Without the shift a full-size copy would
// blur. The corners go bottom left, bottom right, top left, top right, an order that suits a
// triangle strip.
void EPostProcess::BuildScreenQuad() {
    const float fW = static_cast<float>(m_iScreenWidth);
    const float fH = static_cast<float>(m_iScreenHeight);
    m_Quad = {{
        {-0.5f, fH - 0.5f, 0.0f, 1.0f, 0.0f, 1.0f},
        {fW - 0.5f, fH - 0.5f, 0.0f, 1.0f, 1.0f, 1.0f},
        {-0.5f, -0.5f, 0.0f, 1.0f, 0.0f, 0.0f},
        {fW - 0.5f, -0.5f, 0.0f, 1.0f, 1.0f, 0.0f},
    }};
}

bool EPostProcess::CreateTarget(EPostProcessTarget target) {
    const strTargetDesc &desc = TARGETS[target];
    // A fixed size wins over the divisor: HDR64 is 64 x 64 on any screen, while Bloom0 is 240 x
    // 135 at 1920 x 1080.
    const int iWidth = desc.iSize ? desc.iSize : m_iScreenWidth / desc.iDivisor;
    const int iHeight = desc.iSize ? desc.iSize : m_iScreenHeight / desc.iDivisor;
    m_pTargets[target] = GetDevice().CreateTexture(
        desc.szName, {iWidth, iHeight, desc.format, gfx::Usage::RenderTarget, desc.iLevels});
    if (!m_pTargets[target]) {
        g_Console.Printf("PostProcess: Failed creating %sTex", desc.szFailedName);
        return false;
    }
    g_Debug.AddAllocation(ALLOCATION_TAG);
    return true;
}

bool EPostProcess::CreateHDRTargets() {
    for (int i = 0; i < FIRST_LDR_TARGET; ++i) {
        if (!m_pTargets[i] && !CreateTarget(static_cast<EPostProcessTarget>(i))) {
            // All or nothing: one failure also frees the HDR targets that already existed, and the
            // allocation count drops only for those that were really held.
            for (int j = 0; j < FIRST_LDR_TARGET; ++j) {
                if (m_pTargets[j]) {
                    m_pTargets[j] = nullptr;
                    g_Debug.RemoveAllocation(ALLOCATION_TAG);
                }
            }
            return false;
        }
    }
    if (!m_pLuminanceRead) {
        m_pLuminanceRead =
            GetDevice().CreateSystemSurface("PostProcess.LuminanceRead", 1, 1, HALF4);
    }
    return true;
}

bool EPostProcess::CreateTargets() {
    for (int i = FIRST_LDR_TARGET; i < MAX_POSTPROCESS_TARGETS; ++i) {
        // Targets that already exist are kept, so a repeated call fills only the gaps.
        if (!m_pTargets[i] && !CreateTarget(static_cast<EPostProcessTarget>(i))) {
            return false;
        }
        // The 4 here must stay equal to the divisor of the BW row in TARGETS, because a depth
        // surface may not be smaller than the render target it is used with.
        if (i == PP_BW && !m_pBWDepth) {
            m_pBWDepth = GetDevice().CreateDepthStencilSurface(
                "PostProcess.BWDepth", m_iScreenWidth / 4, m_iScreenHeight / 4, DepthStencilFormat);
            if (!m_pBWDepth) {
                g_Console.Print("Failed to create BW Depth Stencil");
                return false;
            }
        }
    }
    return true;
}

// Each parameter so annotated takes the pixel offsets of the parameter that its annotation names,
// in texels of a target of the screen's size divided by the divisor.
void EPostProcess::ConvertPixelsToTexels(const char *szAnnotation, int iDivisor) {
    // Divides in whole numbers first, as CreateTarget does, so the texel size fits the real
    // target: a width of 1366 gives 341, and an offset of 1 pixel becomes 1/341.
    const float fWidth = static_cast<float>(m_iScreenWidth / iDivisor);
    const float fHeight = static_cast<float>(m_iScreenHeight / iDivisor);
    for (const fx::Parameter &parameter : m_pEffect->GetParameters()) {
        const char *szSource = parameter.FindAnnotation(szAnnotation);
        const fx::ParameterHandle hSource =
            szSource ? m_pEffect->GetParameterByName(szSource) : nullptr;
        if (!hSource) {
            continue;
        }
        // The element count, not the bytes, so that float4 arrays are read within their end.
        std::vector<plat::Vec4> vOffsets(std::max(hSource->iElements, 1));
        if (!m_pEffect->GetVectorArray(hSource, vOffsets)) {
            continue;
        }
        for (plat::Vec4 &vOffset : vOffsets) {
            vOffset.x /= fWidth;
            vOffset.y /= fHeight;
        }
        m_pEffect->SetVectorArray(&parameter, vOffsets);
    }
}

// Direct3D 9 can't reset a device while render targets are still referenced, so the saved surfaces
// must go as well as the targets. Every pointer is tested or simply set to null, which makes a
// second call harmless.
void EPostProcess::ReleaseTargets() {
    m_pSavedTarget = nullptr;
    m_pSavedDepthTarget = nullptr;
    m_pSavedDepth = nullptr;
    m_pPassSource = nullptr;
    for (gfx::Ref<gfx::Texture> &pTarget : m_pTargets) {
        if (pTarget) {
            pTarget = nullptr;
            g_Debug.RemoveAllocation(ALLOCATION_TAG);
        }
    }
    m_pBWDepth = nullptr;
    m_pLuminanceRead = nullptr;
    // The surface that a queued measure would be read from is gone, so the flag must not outlive
    // it.
    m_bLuminanceQueued = false;
    // The effect keeps a share of each target that it was given.
    if (const HEFFECT hEffect = g_EffectMgr.Find(EFFECT_NAME)) {
        hEffect->pEffect->OnLostDevice();
    }
}

// Clears the pointers and handles and stops the hooks; the targets are left to ReleaseTargets.
void EPostProcess::Destroy() {
    m_pDeclaration = nullptr;
    m_pEffect = nullptr;
    m_pNoise = nullptr;
    m_h = {};
    ClearBWObjects();
    m_bCreated = false;
}

void EPostProcess::OnLostDevice() {
    ReleaseTargets();
}

void EPostProcess::OnResetDevice() {
    if (m_bCreated) {
        CreateResources();
    }
}

// ---- Frame hooks

bool EPostProcess::IsActive() const {
    // The test of PP_MAIN matters between a lost device and its reset, or after a failed rebuild:
    // m_bCreated is still true then, but the targets are gone.
    return m_bCreated && g_pGame->GetLevelFrame() >= POSTPROCESS_FIRST_FRAME &&
           !g_Config.WireFrame && g_Config.DrawPostprocess && m_pTargets[PP_MAIN];
}

void EPostProcess::BindClearTargets() {
    if (IsActive()) {
        // With these bound to slots 1 and 2, a clear of the device reaches them together with slot
        // 0.
        GetDevice().SetRenderTarget(1, m_pTargets[PP_AO_POSITION]->GetSurface());
        GetDevice().SetRenderTarget(2, m_pTargets[PP_AO_NORMAL]->GetSurface());
    }
}

void EPostProcess::UnbindClearTargets() {
    if (IsActive()) {
        GetDevice().SetRenderTarget(1, nullptr);
        GetDevice().SetRenderTarget(2, nullptr);
    }
}

void EPostProcess::BeginSceneCapture() {
    if (!IsActive()) {
        return;
    }
    gfx::Device &device = GetDevice();
    m_pSavedTarget = device.GetRenderTarget(0);
    // The option alone isn't enough, since it can be on while the HDR targets were never made;
    // PP_MAIN is then used.
    const bool bHDR = g_VideoOptions.DrawHDR && m_bHDRCreated && m_pTargets[PP_HDR];
    device.SetRenderTarget(0, m_pTargets[bHDR ? PP_HDR : PP_MAIN]->GetSurface());
    if (!m_bFirstFrameDone) {
        device.Clear(gfx::CLEAR_ALL, CAPTURE_CLEAR_COLOR, 1.0f, 0);
    }
}

void EPostProcess::EndSceneCapture() {
    RestoreTarget();
}

void EPostProcess::SaveTarget() {
    m_pSavedTarget = GetDevice().GetRenderTarget(0);
}

// Goes by the saved surface and not by IsActive, so it does nothing if no target was saved, and
// still restores if the passes were switched off in between. Clearing the pointer makes a second
// call do nothing.
void EPostProcess::RestoreTarget() {
    if (m_pSavedTarget) {
        GetDevice().SetRenderTarget(0, m_pSavedTarget);
        m_pSavedTarget = nullptr;
    }
}

void EPostProcess::BeginDepthCapture() {
    if (!IsActive()) {
        return;
    }
    gfx::Device &device = GetDevice();
    m_pSavedDepthTarget = device.GetRenderTarget(0);
    device.SetRenderTarget(0, m_pTargets[PP_DEPTH]->GetSurface());
    // White sets red to 1, which stands for the far distance, wherever nothing is drawn. Once the
    // flag is set, later captures draw over what the target already holds.
    if (!m_bDepthCleared) {
        device.Clear(gfx::CLEAR_ALL, CAPTURE_CLEAR_COLOR, 1.0f, 0);
        m_bDepthCleared = true;
    }
}

void EPostProcess::EndDepthCapture() {
    if (m_pSavedDepthTarget) {
        GetDevice().SetRenderTarget(0, m_pSavedDepthTarget);
        m_pSavedDepthTarget = nullptr;
    }
}

void EPostProcess::BeginBWCapture() {
    if (!m_bCreated || g_pGame->GetLevelFrame() < POSTPROCESS_FIRST_FRAME || !m_pTargets[PP_BW]) {
        return;
    }
    gfx::Device &device = GetDevice();
    // This member is shared with the depth capture, so the two captures must not overlap, or the
    // inner one would overwrite the target saved by the outer one.
    m_pSavedDepthTarget = device.GetRenderTarget(0);
    m_pSavedDepth = device.GetDepthStencilSurface();
    device.SetRenderTarget(0, m_pTargets[PP_BW]->GetSurface());
    // A depth surface of its own keeps the clear below from wiping the scene's depth.
    device.SetDepthStencilSurface(m_pBWDepth);
    const plat::Vec4 &c = m_vBWClearColor;
    // Cuts off the fraction: the default colour 0.8, 0.75, 0.6 with w 0 gives the bytes 204, 191,
    // 153 and alpha 0.
    const auto toByte = [](float f) { return static_cast<uint32_t>(f * 255.0f) & 0xff; };
    device.Clear(gfx::CLEAR_ALL,
                 toByte(c.w) << 24 | toByte(c.x) << 16 | toByte(c.y) << 8 | toByte(c.z), 1.0f, 0);
}

void EPostProcess::EndBWCapture() {
    if (m_pSavedDepthTarget) {
        GetDevice().SetRenderTarget(0, m_pSavedDepthTarget);
        GetDevice().SetDepthStencilSurface(m_pSavedDepth);
        m_pSavedDepthTarget = nullptr;
        m_pSavedDepth = nullptr;
    }
}

void EPostProcess::StopMotionBlur() {
    if (m_bCreated) {
        m_bMotionBlur = false;
    }
}

// ---- Setters

void EPostProcess::SetFocusParams(fx::Effect *pEffect) const {
    if (!m_bCreated || !pEffect) {
        return;
    }
    // The effect takes the reciprocal, so a range of 0 is replaced by 1 to avoid dividing by zero;
    // 2000 is sent as 0.0005.
    const float fRange = m_fFocalRange == 0.0f ? MIN_FOCAL_RANGE : m_fFocalRange;
    pEffect->SetFloat("g_FocalRange", 1.0f / fRange);
    pEffect->SetFloat("g_FocalDist", m_fFocusDistance);
}

void EPostProcess::TurnOnBW(bool bLock) {
    m_bBW = true;
    // The newest call decides the lock, so TurnOnBW(false) also lifts an earlier one.
    m_bBWLock = bLock;
}

void EPostProcess::TurnOffBW(bool bForce) {
    // While locked, only a forced call switches the look off.
    if (m_bBW && m_bBWLock && !bForce) {
        return;
    }
    m_bBW = false;
    m_bBWLock = false;
}

// A dead handle or a ninth object is dropped silently. Duplicates are accepted and each takes a
// slot.
void EPostProcess::AddBWObject(HOBJECT hObject) {
    if (IsLive(hObject) && m_iBWObjects < MAX_BW_OBJECTS) {
        m_BWObjects[m_iBWObjects++] = hObject;
    }
}

void EPostProcess::OnDeleteObject(HOBJECT hObject) {
    HOBJECT *const pEnd = m_BWObjects + m_iBWObjects;
    // Removes every copy and closes the gaps in order: deleting A from A, B, A, C leaves B, C and
    // a count of 2. Slots past the count keep old handles, but the search in IsBWObject stops at
    // the count.
    m_iBWObjects = static_cast<int>(std::remove(m_BWObjects, pEnd, hObject) - m_BWObjects);
}

bool EPostProcess::IsBWObject(HOBJECT hObject) const {
    return IsLive(hObject) && std::find(m_BWObjects, m_BWObjects + m_iBWObjects, hObject) !=
                                  m_BWObjects + m_iBWObjects;
}

float EPostProcess::MeasureFocus() const {
    const DV &vCamera = g_Camera.GetPosition();
    const DV vFar = vCamera + g_Camera.GetForward() * g_Camera.GetFarZ();
    const strSegmentQuery query{
        &vCamera, &vFar, HitFilterMeshes, g_pGame->GetPlayerVehicle(), false, false, 0.0f, false};
    strSegmentHit hit;
    return g_IntersectSegment.Intersect(&query, &hit) ? hit.fDistance : FOCUS_WHEN_NOTHING_HIT;
}

void EPostProcess::UpdateAutofocus() {
    if (!m_bCreated) {
        return;
    }
    // Being at least the far distance per second, the speed lets the focus cross the whole view
    // within a second: a far distance of 30000 and a frame of 0.016 s give a step of 480.
    const float fSpeed = std::max(g_Camera.GetFarZ(), MIN_AUTOFOCUS_SPEED);
    // Set again on every call, so a range written from elsewhere lasts only until the next update.
    m_fFocalRange = 2000.0f;
    m_fFocusMeasured = MeasureFocus();
    m_fFocusDistance =
        MoveToward(m_fFocusDistance, m_fFocusMeasured, fSpeed * g_Engine.GetFrameTime());
}
