#include "render/SkyShadowMaps.h"

ESkyShadowMaps g_SkyShadowMaps;

void ESkyShadowMaps::OnLostDevice() {
    // TODO: release the cascades' targets.
}

void ESkyShadowMaps::OnResetDevice() {
    // TODO: create the cascades' targets again.
}

namespace {

int ValidCascade(int iCascade) {
    return iCascade == SKY_CASCADE_STATIC ? SKY_CASCADE_STATIC : SKY_CASCADE_ANIMATED;
}

} // namespace

void ESkyShadowMaps::SetProjector(int iCascade, uint32_t dwSize, uint32_t dwWidth, uint32_t dwDepth,
                                  float fFactor) {
    m_Projectors[ValidCascade(iCascade)] = {dwSize, dwWidth, dwDepth, fFactor};
    // TODO: recreate the render targets of both cascades while the shadow maps are active.
}

void ESkyShadowMaps::GetProjector(int iCascade, uint32_t *pdwSize, uint32_t *pdwWidth,
                                  uint32_t *pdwDepth, float *pfFactor) const {
    const strProjector &Projector = m_Projectors[ValidCascade(iCascade)];
    *pdwSize = Projector.dwTextureSize;
    *pdwWidth = Projector.dwOrthoWidth;
    *pdwDepth = Projector.dwDepthRange;
    *pfFactor = Projector.fFactor;
}
