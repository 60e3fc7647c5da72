// render/LensFlare.h: the sun's lens flare, which is never switched on
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"
#include "render/Rect.h"
#include "shell/DV.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"

constexpr int MAX_LENS_FLARE_SPRITES = 11;

// The frame loop and the world's end keep calling it, though nothing turns it on and it draws
// nothing.
class ELensFlare : plat::NoCopy {
public:
    void Update();
    void Release(); // at every world's end

    bool IsEnabled() const { return m_bEnabled; }
    float GetIntensity() const { return m_fIntensity; }
    bool HasSprites() const;

    ERect m_ScreenRect; // never created by the flare itself; its buffer goes with each world
    HOBJECT m_hSprites[MAX_LENS_FLARE_SPRITES] = {};
    DV m_vSunDirection;
    EOrientation m_Orientation;

private:
    bool m_bEnabled = false;
    bool m_bSpritesShown = false;
    float m_fIntensity = 0.0f;
};

extern ELensFlare g_LensFlare;
