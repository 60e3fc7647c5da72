// game/Menu.h: the front end: every screen between races, the pause and the results
#pragma once

#include <string>

#include "platform/os/NoCopy.h"

constexpr int MENU_SCREEN_MAIN = 10;

class CMenu : plat::NoCopy {
public:
    void Open(int iScreen, bool bFullMode);
    void Close();

    void Update();
    void Render();

    void OnKeyDown(int iVirtualKey);
    void OnKeyUp(int iVirtualKey);
    void ResetPreviewYaw() { m_fPreviewYaw = 0.0f; }

    bool m_bActive = false;   // the menu takes the keys, the update and the drawing
    bool m_bFullMode = false; // opened with the world ended, over its own 3D scene
    int m_iScreen = 0;
    float m_fPreviewYaw = 0.0f;   // of the tractor turning in the garage
    std::string m_sSelectedTrack; // the caption of the loading screen
};

extern CMenu g_Menu;
