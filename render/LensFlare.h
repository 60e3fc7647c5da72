// render/LensFlare.h: the sun's lens flare, which is never switched on
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/DV.h"

class ELensFlare : plat::NoCopy {
public:
    void Update();
    void Release();

    DV m_vSunDirection;
    float m_fIntensity = 0.0f;
};

extern ELensFlare g_LensFlare;
