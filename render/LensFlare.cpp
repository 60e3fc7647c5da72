#include "render/LensFlare.h"

ELensFlare g_LensFlare;

void ELensFlare::Update() {
    m_fIntensity = 0.0f;
}

void ELensFlare::Release() {
    // TODO: release the screen rectangle.
    m_vSunDirection = DV();
}
