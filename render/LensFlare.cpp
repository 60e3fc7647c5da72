/*
 * Zeroes the flare's intensity while it is disabled, and at release deletes its sprites and screen
 * buffer.
 */
#include "render/LensFlare.h"

#include <algorithm>

#include "world/Engine.h"

ELensFlare g_LensFlare;

void ELensFlare::Update() {
    if (!m_bEnabled) {
        m_fIntensity = 0.0f;
    }
}

void ELensFlare::Release() {
    m_bEnabled = m_bSpritesShown = false;
    // Each handle is nulled after deletion, so a second Release deletes nothing twice.
    for (HOBJECT &hSprite : m_hSprites) {
        if (hSprite) {
            g_Engine.DeleteObject(hSprite);
            hSprite = nullptr;
        }
    }
    m_ScreenRect.Release();
    m_vSunDirection = DV();
}

bool ELensFlare::HasSprites() const {
    return std::ranges::any_of(m_hSprites, [](HOBJECT hSprite) { return hSprite != nullptr; });
}
