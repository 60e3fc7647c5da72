// shell/CommandMgr.h: turns keys and buttons into game commands
#pragma once

#include "platform/os/NoCopy.h"
#include "platform/window/Window.h"

class CCommandMgr : plat::NoCopy {
public:
    void InitKeyboard(plat::WindowHandle hWnd);
    void ReleaseKeyboard();
};

extern CCommandMgr g_CommandMgr;
