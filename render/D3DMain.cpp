#include "render/D3DMain.h"

#include "game/MainGame.h"
#include "game/Menu.h"
#include "platform/window/Message.h"
#include "render/Environment.h"
#include "render/FXMgr.h"
#include "render/FocusMgr.h"
#include "render/Renderer.h"
#include "render/SpriteMgr.h"
#include "shell/CommandMgr.h"
#include "shell/JoystickMgr.h"
#include "shell/Mouse.h"
#include "shell/Profiler.h"
#include "world/Engine.h"

D3DMain g_D3DMain;
std::unique_ptr<gfx::Adapter> g_pD3D;
gfx::Device *g_pD3DInterface = nullptr;

namespace {

constexpr float DEFAULT_FOG_FAR = 10000.0f;

void PrepareScene() {
    if (g_Menu.m_bActive) {
        g_Renderer.PrepareFrame();
        return;
    }
    g_Profiler.Start(PROFILE_PRERENDER);
    g_Engine.UpdateCamera();
    g_Renderer.PrepareFrame();
    g_SpriteMgr.Update();
    g_FXMgr.PrepareRender();
    g_Profiler.Stop(PROFILE_PRERENDER);
}

void RenderScene() {
    if (g_Menu.m_bActive) {
        g_Profiler.Start(PROFILE_GAME_RENDER);
        g_Menu.Render();
        g_Profiler.Stop(PROFILE_GAME_RENDER);
    } else if (g_Engine.m_bWorldRunning) {
        g_Profiler.Start(PROFILE_ENGINE_RENDER);
        g_Engine.Render();
        g_Profiler.Stop(PROFILE_ENGINE_RENDER);

        g_Profiler.Start(PROFILE_GAME_RENDER);
        g_MainGame.Render();
        g_Profiler.Stop(PROFILE_GAME_RENDER);
    }
}

} // namespace

bool D3DMain::LoadVideoConfig() {
    // TODO: read "save\video.cfg", or write it with the defaults.
    return false;
}

void D3DMain::Create(plat::WindowHandle hWnd) {
    // TODO: create the device and its fonts, draw the first frame and set the default states.
    m_bCreated = true;
    g_Engine.Init(hWnd);

    g_Environment.SetFogColor(0, 0);
    g_Environment.SetFogFar(DEFAULT_FOG_FAR, 0);
    g_Environment.SetFogNear(0.0f, 0);
}

void D3DMain::Release() {
    // The window can be closed while the launcher is still up.
    if (m_bCreated) {
        g_Engine.EndWorld();
        g_MainGame.Shutdown();
        g_Engine.Shutdown();
    }

    // TODO: release the back buffer and the device.
    m_bCreated = false;
    g_FocusMgr.m_bOnFocus = false;
    g_pD3D.reset();
}

void D3DMain::Render() {
    // TODO: clear, begin and end the scene, draw the console's lines and present.
    if (!g_FocusMgr.m_bOnFocus) {
        return;
    }
    PrepareScene();

    g_Profiler.Start(PROFILE_RENDER);
    RenderScene();
    g_Profiler.Stop(PROFILE_RENDER);

    g_Profiler.EndFrame();
    g_Profiler.Draw();
}

void HandleInputMessage(uint32_t uMsg, uintptr_t wParam) {
    if (!g_FocusMgr.m_bOnFocus) {
        return;
    }
    switch (uMsg) {
    case plat::MSG_KEY_DOWN:
        g_Engine.OnKeyDown(static_cast<int>(wParam));
        break;
    case plat::MSG_KEY_UP:
        g_Engine.OnKeyUp(static_cast<int>(wParam));
        break;
    case plat::MSG_TIMER:
        g_Mouse.Update();
        g_CommandMgr.PollKeyboard();
        g_JoystickMgr.Poll();
        break;
    }
}
