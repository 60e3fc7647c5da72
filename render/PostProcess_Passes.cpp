// The passes that run after the scene, each a full-screen quad of the effect "dof".
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3dx/Matrix.h"
#include "platform/gfx/Device.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/FXMgr.h"
#include "render/PostProcess.h"
#include "render/Texture.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "world/Engine.h"

namespace {

// A shift of nothing: red and green sit at about the middle of their range, so pixels where no
// distortion effect is drawn keep this neutral value.
constexpr gfx::Color FLAT_NORMAL = 0xff8080ff;
constexpr gfx::Color NO_OCCLUSION = 0xffffffff;
constexpr float FULL_MOTION_BLUR_SPEED = 15.0f;
constexpr float MIN_MOTION_BLUR_FACTOR = 0.1f;
constexpr float MOTION_BLUR_COEF = 0.8f;
constexpr float BW_DIM = 0.1f;
constexpr float DOF_COC_SCALE = 0.5f;

// One corner of the occlusion quad, laid out for g_pVertexDeclaration and not for the
// m_pDeclaration of the other passes. The fields add up to 12 + 4 + 12 + 12 + 12 + 8 + 4 = 64
// bytes, and the assert below catches a change that would shift what the declaration reads.
struct strAOVertex {
    float position[3];
    uint32_t dwDiffuse;
    float normal[3];
    float tangent[3];
    float binormal[3];
    float texcoord[2];
    float fTessFactor;
};
static_assert(sizeof(strAOVertex) == 64);

gfx::Device &GetDevice() {
    return *g_pD3DInterface;
}

// Steps towards the goal from either side and stops on it, so it can't swing around the goal when
// a step is too large. From 1.0 to 1.5 in steps of 0.2 it gives 1.2, 1.4, then 1.5. The step must
// not be negative.
float MoveToward(float fCurrent, float fGoal, float fStep) {
    return fCurrent < fGoal ? std::min(fCurrent + fStep, fGoal) : std::max(fCurrent - fStep, fGoal);
}

// Unpacks a 16-bit float: one sign bit, five of exponent, ten of mantissa. 0x3c00 has exponent 15
// and mantissa 0, so it is 1024 * 2^-10 = 1.0; 0xc000 has exponent 16 and the sign, so it is -2.0.
float HalfToFloat(uint16_t uHalf) {
    const bool bNegative = (uHalf >> 15) != 0;
    const int iExponent = (uHalf >> 10) & 0x1f;
    const float fMantissa = static_cast<float>(uHalf & 0x3ff);
    float fValue = 0.0f;
    // Exponent zero holds the subnormals, which have no implied leading bit: 0x0001 is 2^-24. The
    // other branch adds that bit as 1024. Exponent 31, infinity or NaN, takes neither branch and
    // gives zero.
    if (iExponent == 0) {
        fValue = std::ldexp(fMantissa, -24);
    } else if (iExponent != 31) {
        fValue = std::ldexp(fMantissa + 1024.0f, iExponent - 25);
    }
    return bNegative ? -fValue : fValue;
}

// Red of the first pixel of a half-float surface.
float ReadRed(const gfx::Surface &surface) {
    // Copied as bytes because the pixel data is raw memory, not an array of uint16_t. The surface
    // must hold at least one pixel, with red as its first two bytes.
    uint16_t uRed = 0;
    std::memcpy(&uRed, surface.GetPixels().data(), sizeof(uRed));
    return HalfToFloat(uRed);
}

// Share of the full motion blur for the player's speed, from 0 to 1. Speed 7.5 gives 0.5 and
// anything above 15 gives 1. Speed 1.4 gives 0.093, which is under the minimum and becomes 0, so
// slow walking leaves the picture sharp.
float GetMotionBlurFactor() {
    const float fSpeed = g_pGame->GetPlayerSpeed();
    if (fSpeed > FULL_MOTION_BLUR_SPEED) {
        return 1.0f;
    }
    const float fFactor = fSpeed / FULL_MOTION_BLUR_SPEED;
    return fFactor < MIN_MOTION_BLUR_FACTOR ? 0.0f : std::min(fFactor, 1.0f);
}

} // namespace

// Runs the frame's chain. Occlusion and distortion fill side targets, HDR writes PP_MAIN, bloom
// reads PP_MAIN and writes PP_TARGET, depth of field reworks PP_TARGET, and the last pass draws
// the result to the screen. m_pPassSource names the picture that the next stage reads, so it has
// to be moved on whenever a stage leaves its result elsewhere.
void EPostProcess::Render() {
    if (!m_bCreated || g_pGame->GetLevelFrame() < POSTPROCESS_FIRST_FRAME) {
        return;
    }
    // The targets are made on the first frame that needs them. A failure only skips this frame,
    // and the next call tries again while PP_MAIN is still missing.
    if (!m_pTargets[PP_MAIN] && !CreateResources()) {
        return;
    }
    if (!m_pTargets[PP_MOTION_BLUR] || g_Config.WireFrame || !g_Config.DrawPostprocess) {
        return;
    }
    gfx::Device &device = GetDevice();
    device.SetProgram(nullptr);
    device.SetVertexDeclaration(m_pDeclaration);
    // Must come before the first pass, since every pass binds a target of its own and
    // RenderToScreen relies on RestoreTarget to get back to the frame's target.
    SaveTarget();

    RenderAO();
    RenderDistortion();
    // The distortion effects are drawn by g_FXMgr, which may leave its own program and declaration
    // set, so both are set again for the quads that follow.
    device.SetProgram(nullptr);
    device.SetVertexDeclaration(m_pDeclaration);

    if (g_VideoOptions.DrawHDR && m_bHDRCreated && m_pTargets[PP_HDR]) {
        RenderHDR();
    }
    // Without the HDR pass PP_MAIN keeps what it already holds, so bloom starts from the same
    // target in both cases.
    m_pPassSource = m_pTargets[PP_MAIN];
    RenderBloom();
    m_pPassSource = m_pTargets[PP_TARGET];

    if (g_VideoOptions.DrawDepthOfField) {
        RenderDepthOfField();
        // Depth of field can't write the target it reads, so its result lands in PP_BLOOM2 and is
        // copied back. RenderToScreen can then read PP_TARGET whether or not the effect is on.
        device.StretchRect(m_pTargets[PP_BLOOM2]->GetSurface(), m_pTargets[PP_TARGET]->GetSurface(),
                           gfx::Stretch::Linear);
    }
    RenderToScreen();
    m_bFirstFrameDone = true;
}

// Draws m_Quad into the target with each pass of the technique. The caller sets textures and
// parameters first, and the target must not be among those textures. The target is bound before
// the technique is checked and stays bound afterwards, also when the result is false.
bool EPostProcess::DrawPass(fx::TechniqueHandle hTechnique, EPostProcessTarget target) {
    gfx::Device &device = GetDevice();
    device.SetRenderTarget(0, m_pTargets[target]->GetSurface());
    if (!hTechnique || !m_pEffect->SetTechnique(hTechnique)) {
        return false;
    }
    const int iPasses = m_pEffect->Begin();
    for (int iPass = 0; iPass < iPasses; ++iPass) {
        m_pEffect->BeginPass(iPass);
        // Pushes parameters set since BeginPass to the device; it has to stand between BeginPass
        // and the draw.
        m_pEffect->CommitChanges();
        device.DrawPrimitiveUP(gfx::Primitive::TriangleStrip, 2, m_Quad.data(),
                               sizeof(strScreenVertex));
        m_pEffect->EndPass();
    }
    m_pEffect->End();
    return iPasses > 0;
}

// Fills PP_AO0, which RenderHDR reads as tAOFactor, from the position and normal targets.
void EPostProcess::RenderAO() {
    gfx::Device &device = GetDevice();
    if (!g_Config.AOEnable || !g_pVertexDeclaration) {
        // The HDR pass multiplies by the occlusion, which without the pass is none.
        device.SetRenderTarget(0, m_pTargets[PP_AO0]->GetSurface());
        device.Clear(gfx::CLEAR_TARGET, NO_OCCLUSION);
        // Puts the frame's target back and records it again, so that the passes that follow still
        // find it saved.
        RestoreTarget();
        SaveTarget();
        return;
    }
    fx::Effect &effect = *m_pEffect;
    if (!m_h.AO || !effect.SetTechnique(m_h.AO)) {
        g_Console.Print("m_pEffect->SetTechnique(AO) FAILED!");
        return;
    }
    effect.SetTexture("tAOPosition", m_pTargets[PP_AO_POSITION]);
    effect.SetTexture("tAONormal", m_pTargets[PP_AO_NORMAL]);
    if (m_pNoise && m_pNoise->pTexture) {
        effect.SetTexture("tAONoise", m_pNoise->pTexture);
    }
    if (!effect.SetVectorArray("fk3f", m_vKernel)) {
        g_Console.Print("fk3f failed!");
    }
    const float fFar = g_Camera.GetFarZ();
    effect.SetMatrix("g_mView", g_Camera.GetView());
    effect.SetMatrix("g_mProj", g_Camera.GetProjection());
    effect.SetFloat("g_fFarZ", fFar);
    effect.SetFloat("g_fDistanceScale", m_fAODistanceScale);
    effect.SetFloat("g_fSampleRadius", m_fAOSampleRadius);
    // The sample radius as a fraction of the far distance: a radius of 10 with a far plane at 5000
    // gives 0.002. A far distance of zero gives 0 instead of a division by zero.
    effect.SetFloat("g_fDist", fFar > 0.0f ? m_fAOSampleRadius / fFar : 0.0f);
    effect.SetMatrix("g_mInverseTransposeView",
                     plat::MatrixInverse(g_Camera.GetView()).value_or(plat::Mat4()));
    // Despite the parameter's name these are the sizes of one texel in texture coordinates, 1/1920
    // for a screen 1920 wide, and not the dimensions themselves.
    const float dimensions[2] = {1.0f / static_cast<float>(m_iScreenWidth),
                                 1.0f / static_cast<float>(m_iScreenHeight)};
    effect.SetFloatArray("depthBufferDimensions", dimensions);

    const auto &corners = g_Camera.GetFarPlaneCorners();
    // The far-plane corner travels in the normal field. Interpolated over the quad it gives every
    // pixel its own point on the far plane, so each vertex must get the corner that matches its
    // place on the screen.
    const auto makeVertex = [&](float fX, float fY, float fU, float fV, int iCorner) {
        const DV &c = corners[iCorner];
        return strAOVertex{{fX, fY, 0.0f}, 0xffffffff, {c.x, c.y, c.z}, {}, {}, {fU, fV}, 0.0f};
    };
    // Strip order: the first three vertices make one triangle and the last three the other.
    // Positions are in clip space with y up, while v runs down, so y = 1 goes with v = 0.
    const strAOVertex quad[4] = {
        makeVertex(1.0f, 1.0f, 1.0f, 0.0f, CORNER_TOP_RIGHT),
        makeVertex(1.0f, -1.0f, 1.0f, 1.0f, CORNER_BOTTOM_RIGHT),
        makeVertex(-1.0f, 1.0f, 0.0f, 0.0f, CORNER_TOP_LEFT),
        makeVertex(-1.0f, -1.0f, 0.0f, 1.0f, CORNER_BOTTOM_LEFT),
    };

    device.SetRenderTarget(0, m_pTargets[PP_AO0]->GetSurface());
    device.SetVertexDeclaration(g_pVertexDeclaration);
    const int iPasses = effect.Begin();
    for (int iPass = 0; iPass < iPasses; ++iPass) {
        effect.BeginPass(iPass);
        effect.CommitChanges();
        device.DrawPrimitiveUP(gfx::Primitive::TriangleStrip, 2, quad, sizeof(strAOVertex));
        effect.EndPass();
    }
    effect.End();
    // The other passes draw strScreenVertex, so their declaration has to be back before the next
    // quad.
    device.SetVertexDeclaration(m_pDeclaration);
    RestoreTarget();
    SaveTarget();
}

void EPostProcess::RenderDistortion() {
    gfx::Device &device = GetDevice();
    device.SetRenderTarget(0, m_pTargets[PP_DISTORTION]->GetSurface());
    // Without the clear, the distortion of the last frame would stay in the target and go on
    // bending the picture.
    device.Clear(gfx::CLEAR_TARGET, FLAT_NORMAL);
    g_FXMgr.DrawDistortion();
    RestoreTarget();
    SaveTarget();
}

void EPostProcess::RenderHDR() {
    fx::Effect &effect = *m_pEffect;
    gfx::Device &device = GetDevice();
    // Each target is drawn from the one before it, four draws in all. The mip levels are made
    // before each step so that the smaller target can sample an averaged picture.
    constexpr EPostProcessTarget CHAIN[] = {PP_HDR, PP_HDR64, PP_HDR16, PP_HDR04, PP_HDR01};
    for (size_t i = 0; i + 1 < std::size(CHAIN); ++i) {
        device.GenerateMipSubLevels(m_pTargets[CHAIN[i]]);
        effect.SetTexture(m_h.tSceneColor, m_pTargets[CHAIN[i]]);
        DrawPass(m_h.HDRScaleDown, CHAIN[i + 1]);
    }

    // Collects an earlier measure before this frame queues a new one into the same
    // m_pLuminanceRead.
    MeasureLuminance();
    const float fFrameTime = g_Engine.GetFrameTime();
    AdaptLuminance(fFrameTime);
    const float fAdaptation = fFrameTime * HDR_ADAPTATION_RATE;
    const float fTarget = g_Config.HDRTargetLuminance;
    effect.SetTexture(m_h.tSceneColor, m_pTargets[PP_HDR]);
    effect.SetTexture("tHDRLuminance", m_pTargets[PP_HDR04]);
    effect.SetTexture("tHDRLastFrameLuminance", m_pTargets[PP_LUMINANCE_A]);
    effect.SetTexture("tAOFactor", m_pTargets[PP_AO0]);
    effect.SetFloat("g_fHDRAdaptation", fAdaptation);
    effect.SetFloat("g_fLuminance", m_fCurrentLuminance);
    effect.SetFloat("g_fTargetLuminance", fTarget);
    // Exposure ratio: a target of 0.5 with a current luminance of 0.25 doubles the brightness.
    // AdaptLuminance has just held the divisor at MIN_LUMINANCE or above, which is why it must run
    // first.
    effect.SetFloat("g_fIloraz", fTarget > 0.0f ? fTarget / m_fCurrentLuminance : 1.0f);
    DrawPass(m_h.HDRToMain, PP_MAIN);

    // PP_LUMINANCE_A still holds the last frame's luminance here and is bound as a texture, so the
    // new measure goes to PP_LUMINANCE_B and only then is copied to A for the next frame. Drawing
    // straight into A would read and write one target.
    DrawPass(m_h.HDRMeasureLuminance, PP_LUMINANCE_B);
    effect.SetTexture(m_h.tSceneColor, m_pTargets[PP_LUMINANCE_B]);
    DrawPass(m_h.HDRScaleDown, PP_LUMINANCE_A);

    if (m_pLuminanceRead) {
        // Remembers whether the copy was accepted, as MeasureLuminance asks for the data only
        // then.
        m_bLuminanceQueued = device.QueueRenderTargetData(m_pTargets[PP_LUMINANCE_B]->GetSurface(),
                                                          m_pLuminanceRead) == gfx::Result::Ok;
    }
}

// The measure of an earlier frame, once the card has it ready; the frame never waits for it.
void EPostProcess::MeasureLuminance() {
    if (m_bLuminanceQueued && GetDevice().CollectRenderTargetData(m_pLuminanceRead)) {
        m_bLuminanceQueued = false;
        const float fMeasured = ReadRed(*m_pLuminanceRead);
        if (std::isfinite(fMeasured)) {
            m_fMeasuredLuminance = fMeasured;
        }
    }
}

// Moves the luminance by at most rate times frame time, so the eye adapts at the same speed at any
// frame rate, and keeps it from dropping below MIN_LUMINANCE.
void EPostProcess::AdaptLuminance(float fFrameTime) {
    m_fCurrentLuminance = std::max(
        MoveToward(m_fCurrentLuminance, m_fMeasuredLuminance, fFrameTime * HDR_ADAPTATION_RATE),
        MIN_LUMINANCE);
}

// PP_BLOOM0 and PP_BLOOM1 take turns as source and target, because a pass can't read what it
// writes. The blurred highlights end in PP_BLOOM0, and Combine adds them to the unblurred PP_MAIN.
void EPostProcess::RenderBloom() {
    fx::Effect &effect = *m_pEffect;
    GetDevice().GenerateMipSubLevels(m_pPassSource);
    effect.SetFloat(m_h.g_fBloomCone, m_fBloomCone);
    effect.SetFloat(m_h.g_fBloomPower, m_fBloomPower);
    effect.SetTexture(m_h.tSceneColor, m_pPassSource);
    DrawPass(m_h.DownFilter, PP_BLOOM1);
    effect.SetTexture(m_h.tSceneColor, m_pTargets[PP_BLOOM1]);
    DrawPass(m_h.BrightPass, PP_BLOOM0);
    effect.SetTexture(m_h.tSceneColor, m_pTargets[PP_BLOOM0]);
    DrawPass(m_h.BloomHorizontal, PP_BLOOM1);
    effect.SetTexture(m_h.tSceneColor, m_pTargets[PP_BLOOM1]);
    DrawPass(m_h.BloomVertical, PP_BLOOM0);
    effect.SetTexture(m_h.tSceneColor, m_pTargets[PP_MAIN]);
    effect.SetTexture(m_h.tBloomBlur, m_pTargets[PP_BLOOM0]);
    DrawPass(m_h.Combine, PP_TARGET);
}

void EPostProcess::RenderDepthOfField() {
    fx::Effect &effect = *m_pEffect;
    SetFocusParams(m_pEffect);
    effect.SetFloat("g_fFarZ", g_Camera.GetFarZ());
    effect.SetTexture(m_h.tSceneColor, m_pPassSource);
    effect.SetTexture(m_h.tBlurDepth, m_pTargets[PP_DEPTH]);
    effect.SetFloat(m_h.maxCoC, m_fMaxCoC * DOF_COC_SCALE);
    DrawPass(m_h.FilterDoF, PP_BLOOM2);
}

void EPostProcess::RenderToScreen() {
    fx::Effect &effect = *m_pEffect;
    gfx::Device &device = GetDevice();
    RestoreTarget();
    device.SetProgram(nullptr);
    device.SetVertexDeclaration(m_pDeclaration);

    // At speed 7.5 the factor is 0.5 and the coefficient 0.4; the ceiling is 0.8.
    effect.SetFloat(m_h.fMotionBlurCoef, MOTION_BLUR_COEF * GetMotionBlurFactor());
    effect.SetTexture(m_h.tSceneColor, m_pPassSource);
    effect.SetTexture("tHDRLuminance", m_pTargets[PP_HDR01]);
    effect.SetTexture("tAOPosition", m_pTargets[PP_AO_POSITION]);
    effect.SetTexture("tAONormal", m_pTargets[PP_AO_NORMAL]);
    const DV &vEye = g_Camera.GetPosition();
    const float eye[3] = {vEye.x, vEye.y, vEye.z};
    effect.SetFloatArray("g_CameraPosition", eye);

    uint32_t dwSkyColor = 0;
    g_Environment.GetSkyLightColor(&dwSkyColor);
    const DV &vSun = g_Environment.GetSkyLightDirection();
    // The effect takes arrays of two lights. Only the first is used, and the zeros in the second
    // keep an old value from shining on.
    const plat::Vec4 vDirections[2] = {{vSun.x, vSun.y, vSun.z, 0.0f}, {}};
    const plat::Vec4 vColors[2] = {gfx::ColorToVector(dwSkyColor), {}};
    effect.SetVectorArray("g_SkyLightDir", vDirections);
    effect.SetVectorArray("g_SkyLightDiffuse", vColors);

    effect.SetTexture(m_h.tDistortionNormal, m_pTargets[PP_DISTORTION]);
    if (m_bBW) {
        effect.SetTexture(m_h.tBW, m_pTargets[PP_BW]);
    }
    effect.SetBool("g_bBW", m_bBW);
    effect.SetBool("g_bBarrel", g_pGame->GetBarrelAmount() > 0.0f);
    effect.SetVector("g_vKolorSceny", {});
    effect.SetFloat("g_fDesaturacja", g_Config.Desaturacja);
    effect.SetFloat("g_fBW", m_bBWDim ? BW_DIM : 1.0f);
    effect.SetFloat("g_fRed", 0.0f);
    effect.SetFloat("fEK", 0.0f);

    const gfx::Ref<gfx::Surface> pScreen = device.GetRenderTarget(0);
    // Drawn by hand because DrawPass binds one of m_pTargets, while this quad must go to the
    // target that RestoreTarget has bound.
    if (m_h.ToScreen && effect.SetTechnique(m_h.ToScreen)) {
        const int iPasses = effect.Begin();
        for (int iPass = 0; iPass < iPasses; ++iPass) {
            effect.BeginPass(iPass);
            effect.CommitChanges();
            device.DrawPrimitiveUP(gfx::Primitive::TriangleStrip, 2, m_Quad.data(),
                                   sizeof(strScreenVertex));
            effect.EndPass();
        }
        effect.End();
    }
    if (g_Config.AOEnable && g_Config.AODrawSurface) {
        DrawAOOverlay();
    }
}

// The occlusion over the whole screen, to look at.
void EPostProcess::DrawAOOverlay() {
    gfx::Device &device = GetDevice();
    const gfx::Viewport viewport = device.GetViewport();
    struct strVertex {
        float x, y, z, rhw;
        float u, v;
    };
    // Direct3D 9 puts pixel centres on whole coordinates, so the quad is moved by half a pixel to
    // match texels to pixels. A width of 1280 runs from -0.5 to 1279.5.
    const float fW = static_cast<float>(viewport.iWidth) - 0.5f;
    const float fH = static_cast<float>(viewport.iHeight) - 0.5f;
    const strVertex quad[4] = {
        {-0.5f, -0.5f, 0.0f, 1.0f, 0.0f, 0.0f},
        {fW, -0.5f, 0.0f, 1.0f, 1.0f, 0.0f},
        {-0.5f, fH, 0.0f, 1.0f, 0.0f, 1.0f},
        {fW, fH, 0.0f, 1.0f, 1.0f, 1.0f},
    };
    // Taken before the first change. Only the render states and stage 0 are put back from it; the
    // texture and the vertex declaration, which SetFvf replaces, are reset by hand below.
    const gfx::DeviceState saved = device.GetState();
    device.SetTexture(0, m_pTargets[PP_AO0]);
    device.EditTextureStage(0).color = {gfx::StageOp::SelectArg1};
    device.EditRenderStates().bZEnable = false;
    device.EditRenderStates().bLighting = false;
    device.SetFvf(gfx::FVF_XYZRHW | gfx::FVF_TEX1);
    device.DrawPrimitiveUP(gfx::Primitive::TriangleStrip, 2, quad, sizeof(strVertex));
    device.EditRenderStates() = saved.render;
    device.EditTextureStage(0) = saved.stages[0];
    // PP_AO0 becomes a render target again next frame and must not stay bound as a texture.
    device.SetTexture(0, nullptr);
    device.SetVertexDeclaration(m_pDeclaration);
}
