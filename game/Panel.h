// game/Panel.h: the HUD drawn over a race
#pragma once

#include "platform/os/NoCopy.h"

class Panel : plat::NoCopy {
public:
    void Init();
    void Release();
    void Update();
    void Render();
    void DrawFade(); // black over the screen, as dark as m_fFade

    float m_fFade = 1.0f; // 1 is black; the level start holds it there until the HUD fades in
};

extern Panel g_Panel;
