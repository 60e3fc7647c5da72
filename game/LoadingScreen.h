// game/LoadingScreen.h: the narration laid over the console's loading screen
#pragma once

#include "platform/os/NoCopy.h"

class CLoadingScreen : plat::NoCopy {
public:
    void Show(const char *szWorld);
    void OnWorldLoaded();
    void End();

    void Update();
    void Render();
    void DrawSubtitle();

    bool m_bShown = false;
    bool m_bSkipBlocked = false; // no key ends the screen while the world file is being read
};

extern CLoadingScreen g_LoadingScreen;
