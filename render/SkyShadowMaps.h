// render/SkyShadowMaps.h: the two orthographic shadow maps of the sky light
#pragma once

#include <cstdint>

#include "platform/d3dx/Matrix.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"
#include "shell/DV.h"

namespace gfx {
class Surface;
class Texture;
} // namespace gfx

constexpr int SKY_CASCADE_STATIC = 0;   // the static world
constexpr int SKY_CASCADE_ANIMATED = 1; // whatever moves near the camera
constexpr int NUM_SKY_CASCADES = 2;

// The largest texture that every device of the project makes: the limit of a map's size while
// there is no device to ask for its own.
constexpr int MAX_DEVICE_TEXTURE_SIZE = 4096;

// Each cascade looks down the sky light from up-sun of the camera. The static cascade is drawn
// again only when its projector has moved; the animated one follows the camera every frame.
class ESkyShadowMaps : plat::NoCopy {
public:
    void Activate();
    void Deactivate();
    void OnLostDevice(); // safe twice
    void OnResetDevice();

    // A cascade that does not exist means the last one.
    void SetProjector(int iCascade, uint32_t dwSize, uint32_t dwWidth, uint32_t dwDepth,
                      float fFactor);
    void GetProjector(int iCascade, uint32_t *pdwSize, uint32_t *pdwWidth, uint32_t *pdwDepth,
                      float *pfFactor) const;

    void CreateTargets(int iCascade);
    void ReleaseTargets();
    void PlaceProjector(int iCascade);
    void Update();

    // Around the casters of one cascade: its map is the target, cleared to the farthest value.
    void BeginRender(int iCascade);
    void EndRender();

    bool IsActive() const { return m_bActive; }
    bool IsUpToDate(int iCascade) const { return m_bUpToDate[iCascade]; }
    void SetUpToDate(int iCascade) { m_bUpToDate[iCascade] = true; }
    gfx::Texture *GetTexture(int iCascade) const { return m_pTextures[iCascade]; }
    const DV &GetLastEye(int iCascade) const { return m_vLastEye[iCascade]; }
    const DV &GetLightDirection(int iCascade) const { return m_vLightDirection[iCascade]; }
    bool IsRendering() const { return m_bRendering; }
    const plat::Mat4 &GetView(int iCascade) const { return m_Views[iCascade]; }
    const plat::Mat4 &GetProjection(int iCascade) const { return m_Projections[iCascade]; }
    float GetShadowEpsilon(int iCascade) const;

private:
    struct strProjector {
        uint32_t dwTextureSize = 2048;
        uint32_t dwOrthoWidth = 12000;
        uint32_t dwDepthRange = 9000;
        float fFactor = 0.76f; // scales the depth bias of the shadow look-up
    };

    void CreateUsedTargets();
    static bool IsSkyLightUsed();

    gfx::Ref<gfx::Texture> m_pTextures[NUM_SKY_CASCADES];
    gfx::Ref<gfx::Surface> m_pDepth[NUM_SKY_CASCADES];
    gfx::Ref<gfx::Surface> m_pSavedTarget;
    gfx::Ref<gfx::Surface> m_pSavedDepth;
    gfx::Viewport m_SavedViewport;
    bool m_bRendering = false;
    strProjector m_Projectors[NUM_SKY_CASCADES];
    DV m_vLastEye[NUM_SKY_CASCADES];
    DV m_vLightDirection[NUM_SKY_CASCADES];
    plat::Mat4 m_Projections[NUM_SKY_CASCADES];
    plat::Mat4 m_Views[NUM_SKY_CASCADES];
    bool m_bActive = false;
    bool m_bUpToDate[NUM_SKY_CASCADES] = {};
};

extern ESkyShadowMaps g_SkyShadowMaps;
