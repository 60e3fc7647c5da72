// render/FXMgr.h: particle effects
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/Orientation.h"

// A live effect.
struct strFX {
    unsigned m_uSlot = 0;
    DV m_vPosition;
    EOrientation m_Orientation;
};

class EFXMgr : plat::NoCopy {
public:
    // Effects and their templates live as long as a world.
    void Init();
    void Release();

    // Null when there is no template of that name.
    strFX *SpawnByName(const char *szName, const DV *pvOffset, const EOrientation *pOrientation);
    void KillEffect(unsigned uSlot);

    void Update();
    void PrepareRender();
    void Render();
};

extern EFXMgr g_FXMgr;
