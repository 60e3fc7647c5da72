/*
 * Keeps two shadow maps for the sky light, one for the static world and one for moving things, and
 * places the orthographic projector that each is drawn through. Activate arms the object, and
 * Update, run each frame, sets the projector figures and moves the eyes with the camera.
 * BeginRender and EndRender go around the drawing of casters, swapping the device's target, depth
 * surface and viewport for those of the map and back. Targets are made when first needed and
 * dropped around a device reset. A cleared up-to-date flag tells the caller that a map needs
 * drawing, and only SetUpToDate sets it again.
 */
#include "render/SkyShadowMaps.h"

#include <cmath>

#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"

ESkyShadowMaps g_SkyShadowMaps;

namespace {

constexpr const char *ALLOCATION_TAG = "SkyShadowMaps";
constexpr float FAR_AWAY = -1e8f;
constexpr float MIN_PROJECTOR_MOVE = 4.0f;
constexpr float PROJECTOR_NEAR = 1.0f;
constexpr float EPSILON_PER_FACTOR = 0.0037f;
constexpr uint32_t ANIMATED_ORTHO_WIDTH = 60;
constexpr uint32_t ANIMATED_DEPTH_RANGE = 580;
constexpr float ANIMATED_FACTOR = 0.2f;
constexpr float STATIC_FACTOR = 0.1f;
constexpr uint32_t FARTHEST = 0xffffffff; // 1.0 in every channel of a float target

// Any number but SKY_CASCADE_STATIC becomes the animated cascade, so -1 and 7 both give index 1
// and the arrays are never indexed out of range through here.
int ValidCascade(int iCascade) {
    return iCascade == SKY_CASCADE_STATIC ? SKY_CASCADE_STATIC : SKY_CASCADE_ANIMATED;
}

} // namespace

bool ESkyShadowMaps::IsSkyLightUsed() {
    return g_Environment.sky_light_use;
}

// Right after Update this is 0.1 * 0.0037 = 0.00037 for the static cascade and 0.2 * 0.0037 =
// 0.00074 for the animated one.
float ESkyShadowMaps::GetShadowEpsilon(int iCascade) const {
    return m_Projectors[ValidCascade(iCascade)].fFactor * EPSILON_PER_FACTOR;
}

// ---- Life

void ESkyShadowMaps::Activate() {
    // No targets are made here; BeginRender makes them when it finds none. The far-away eye makes
    // the distance test in PlaceProjector fail to match, so the first placement goes through for
    // the static cascade too.
    m_bActive = true;
    for (int i = 0; i < NUM_SKY_CASCADES; ++i) {
        m_bUpToDate[i] = false;
        m_vLastEye[i] = DV(FAR_AWAY, FAR_AWAY, FAR_AWAY);
    }
}

void ESkyShadowMaps::Deactivate() {
    ReleaseTargets();
    m_bActive = false;
}

void ESkyShadowMaps::OnLostDevice() {
    ReleaseTargets();
}

void ESkyShadowMaps::OnResetDevice() {
    CreateUsedTargets();
}

// While active, both cascades get new targets, since the size may have changed. Update later
// writes its own width, depth and factor over the animated projector and its own factor over the
// static one.
void ESkyShadowMaps::SetProjector(int iCascade, uint32_t dwSize, uint32_t dwWidth, uint32_t dwDepth,
                                  float fFactor) {
    m_Projectors[ValidCascade(iCascade)] = {dwSize, dwWidth, dwDepth, fFactor};
    if (m_bActive) {
        ReleaseTargets();
        CreateUsedTargets();
    }
}

void ESkyShadowMaps::GetProjector(int iCascade, uint32_t *pdwSize, uint32_t *pdwWidth,
                                  uint32_t *pdwDepth, float *pfFactor) const {
    const strProjector &projector = m_Projectors[ValidCascade(iCascade)];
    *pdwSize = projector.dwTextureSize;
    *pdwWidth = projector.dwOrthoWidth;
    *pdwDepth = projector.dwDepthRange;
    *pfFactor = projector.fFactor;
}

// Makes targets ahead of the first BeginRender, and only those that the present settings will use.
// The animated map depends on its own option on top of the general one.
void ESkyShadowMaps::CreateUsedTargets() {
    if (!m_bActive || !g_Config.DrawShadows || !IsSkyLightUsed()) {
        return;
    }
    CreateTargets(SKY_CASCADE_STATIC);
    if (g_Config.DrawAnimatedShadows) {
        CreateTargets(SKY_CASCADE_ANIMATED);
    }
}

// ---- Targets

void ESkyShadowMaps::CreateTargets(int iCascade) {
    const int c = ValidCascade(iCascade);
    // The debug count holds one entry per live texture, so the old entry goes before a new one is
    // added. The depth surface is not counted.
    if (m_pTextures[c]) {
        m_pTextures[c] = nullptr;
        g_Debug.RemoveAllocation(ALLOCATION_TAG);
    }
    if (!g_pD3DInterface) {
        return;
    }
    strProjector &projector = m_Projectors[c];
    // The quality setting picks the size of the animated map: 0 gives 2048, 1 gives 1024 and
    // anything else 512. The size is stored in the projector, so GetProjector reports it.
    if (c == SKY_CASCADE_ANIMATED) {
        switch (g_VideoOptions.ShadowQuality) {
        case 0:
            projector.dwTextureSize = 2048;
            projector.fFactor *= 0.5f;
            break;
        case 1:
            projector.dwTextureSize = 1024;
            break;
        default:
            projector.dwTextureSize = 512;
            projector.fFactor *= 1.4f;
            break;
        }
    }
    const int iSize = static_cast<int>(
        std::min<uint32_t>(projector.dwTextureSize, MAX_DEVICE_TEXTURE_SIZE));
    gfx::Device &device = *g_pD3DInterface;
    m_pTextures[c] = device.CreateTexture(
        "SkyShadow", {iSize, iSize, gfx::Format::R32F, gfx::Usage::RenderTarget, 1});
    if (!m_pTextures[c]) {
        g_Console.Print("CreateRenderTextures 1 failed");
        g_Console.Print("Shadow texture not created");
        return;
    }
    g_Debug.AddAllocation(ALLOCATION_TAG);
    m_pDepth[c] = device.CreateDepthStencilSurface("SkyShadow.Depth", iSize, iSize,
                                                   DepthStencilFormat);
    // A texture without a depth surface cannot be drawn to, so it is dropped again and its count
    // taken back. The next BeginRender then tries the pair anew.
    if (!m_pDepth[c]) {
        g_Console.Print("Sky CreateRenderTextures 2 failed");
        g_Console.Print("Sky Shadow depth not created");
        m_pTextures[c] = nullptr;
        g_Debug.RemoveAllocation(ALLOCATION_TAG);
        return;
    }
    PlaceProjector(c);
    // PlaceProjector may return early when the eye has hardly moved, leaving the flag as it was.
    // The new texture holds no casters yet, so the flag is cleared here in either case.
    m_bUpToDate[c] = false;
}

void ESkyShadowMaps::ReleaseTargets() {
    for (int c = 0; c < NUM_SKY_CASCADES; ++c) {
        if (m_pTextures[c]) {
            g_Debug.RemoveAllocation(ALLOCATION_TAG);
        }
        m_pTextures[c] = nullptr;
        m_pDepth[c] = nullptr;
    }
}

// ---- Projectors

void ESkyShadowMaps::PlaceProjector(int iCascade) {
    const int c = ValidCascade(iCascade);
    const strProjector &projector = m_Projectors[c];
    const DV &vSky = g_Environment.GetSkyLightDirection();
    const float fLength = plat::Length(vSky);
    // Without a direction the sun stands straight above.
    const DV vDirection = fLength > 0.0f ? vSky / fLength : DV(0.0f, -1.0f, 0.0f);
    const DV &vCamera = g_Camera.GetPosition();
    // The eye stands half the depth range up-sun, which puts the camera in the middle of the
    // range. With a range of 580, light straight down and the camera at height 100, the eye is at
    // height 390.
    DV vEye = vCamera - vDirection * (static_cast<float>(projector.dwDepthRange) / 2.0f);

    // A static map is kept until its eye has moved 4 units. Turning the light moves the eye as
    // well: with a range of 9000 the eye is 4500 away, so a turn of about 0.05 degrees is enough.
    if (plat::Distance(vEye, m_vLastEye[c]) < MIN_PROJECTOR_MOVE &&
        !g_Config.RecalculateSkyLightEveryFrame && c != SKY_CASCADE_ANIMATED) {
        return;
    }
    // The eye snaps to whole units, toward zero: -2.7 becomes -2. The snapped eye is what the next
    // distance test compares with.
    vEye = DV(std::trunc(vEye.x), std::trunc(vEye.y), std::trunc(vEye.z));
    m_vLastEye[c] = vEye;
    m_vLightDirection[c] = vDirection;
    m_bUpToDate[c] = false;
    const float fWidth = static_cast<float>(projector.dwOrthoWidth);
    m_Projections[c] = plat::MatrixOrthoLH(fWidth, fWidth, PROJECTOR_NEAR,
                                           static_cast<float>(projector.dwDepthRange));
    // Straight down the up vector would leave the view without a right axis.
    const bool bVertical = std::abs(vDirection.y) > 0.999f;
    m_Views[c] = plat::MatrixLookAtLH(vEye, vCamera, bVertical ? DV(0, 0, 1) : DV(0, 1, 0));
}

void ESkyShadowMaps::Update() {
    if (!g_Config.DrawShadows || !m_bActive) {
        return;
    }
    // Written every frame, so a change made to these fields elsewhere lasts until the next Update
    // at most.
    strProjector &animated = m_Projectors[SKY_CASCADE_ANIMATED];
    animated.dwOrthoWidth = ANIMATED_ORTHO_WIDTH;
    animated.dwDepthRange = ANIMATED_DEPTH_RANGE;
    animated.fFactor = ANIMATED_FACTOR;
    m_Projectors[SKY_CASCADE_STATIC].fFactor = STATIC_FACTOR;
    if (IsSkyLightUsed()) {
        PlaceProjector(SKY_CASCADE_STATIC);
        PlaceProjector(SKY_CASCADE_ANIMATED);
    }
}

// ---- Drawing

void ESkyShadowMaps::BeginRender(int iCascade) {
    const int c = ValidCascade(iCascade);
    // A second call before EndRender is ignored; otherwise the map itself would be saved as the
    // target to go back to. When this method returns early with nothing begun, IsRendering() stays
    // false.
    if (!m_bActive || (c == SKY_CASCADE_STATIC && !IsSkyLightUsed()) || !g_pD3DInterface ||
        m_bRendering) {
        return;
    }
    if (!m_pTextures[c] || !m_pDepth[c]) {
        CreateTargets(c);
        if (!m_pTextures[c] || !m_pDepth[c]) {
            return;
        }
    }
    gfx::Device &device = *g_pD3DInterface;
    // In Direct3D 9 a change of target 0 resets the viewport, so the old one is read before the
    // change and EndRender puts it back last.
    m_SavedViewport = device.GetViewport();
    m_pSavedTarget = device.GetRenderTarget(0);
    device.SetRenderTarget(0, m_pTextures[c]->GetSurface(0));
    // The size comes from the texture, not the projector, because CreateTargets may have capped it
    // at MAX_DEVICE_TEXTURE_SIZE.
    const int iSize = m_pTextures[c]->GetDesc().iWidth;
    device.SetViewport({0, 0, iSize, iSize, 0.0f, 1.0f});
    m_pSavedDepth = device.GetDepthStencilSurface();
    device.SetDepthStencilSurface(m_pDepth[c]);
    device.Clear(gfx::CLEAR_ALL, FARTHEST, 1.0f, 0);
    m_bRendering = true;
}

void ESkyShadowMaps::EndRender() {
    if (!m_bRendering) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    device.SetDepthStencilSurface(m_pSavedDepth);
    device.SetRenderTarget(0, m_pSavedTarget);
    device.SetViewport(m_SavedViewport);
    // Dropping the references matters for a device reset, which a surface still held here could
    // block.
    m_pSavedTarget = nullptr;
    m_pSavedDepth = nullptr;
    m_bRendering = false;
}
