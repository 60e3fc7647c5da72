// render/D3DMain.h: owns the graphics device and drives the drawing of a frame
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/Adapter.h"
#include "platform/os/NoCopy.h"
#include "platform/window/Window.h"

class D3DMain : plat::NoCopy {
public:
    bool LoadVideoConfig(); // false when the defaults had to be taken

    // Also starts the engine. m_bCreated tells whether it succeeded.
    void Create(plat::WindowHandle hWnd);
    void Release();

    void Render();

    bool m_bCreated = false;
};

extern D3DMain g_D3DMain;

// The graphics card. Start-up opens it, because the launcher needs it before there is a device.
extern std::unique_ptr<gfx::Adapter> g_pD3D;

// The device; null before it is created and after it is released.
extern gfx::Device *g_pD3DInterface;

// The input half of the window procedure; it ignores other messages.
void HandleInputMessage(uint32_t uMsg, uintptr_t wParam);
