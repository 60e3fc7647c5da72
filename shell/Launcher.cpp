#include "shell/Launcher.h"

#include <utility>

#include "render/D3DMain.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/JoystickMgr.h"

bool g_bLauncherCancelled = false;
bool g_bShowMainDialog = false;
bool g_bShowVideoDialog = false;

void RunLauncher(plat::WindowHandle hOwner) {
    g_bLauncherCancelled = false;
    g_bShowMainDialog = g_D3DMain.LoadVideoConfig();
    g_bShowVideoDialog = !g_bShowMainDialog;

    while (g_bShowMainDialog || g_bShowVideoDialog) {
        if (std::exchange(g_bShowMainDialog, false)) {
            RunMainDialog(hOwner);
        } else {
            g_bShowVideoDialog = false;
            RunVideoDialog(hOwner);
        }
    }
}

void RunMainDialog(plat::WindowHandle) {
    // TODO: show the dialog and rewrite "px.cfg"; until then this is Start with nothing changed.

    // Entry 0 of the steering list is the keyboard.
    if (g_Config.steering < 0 || g_Config.steering > g_JoystickMgr.GetControllerCount()) {
        g_Config.steering = 0;
    }
    g_CommandMgr.LoadKeys();

    g_JoystickMgr.SelectController(g_Config.steering - 1);
    g_CommandMgr.SaveKeys();
}

void RunVideoDialog(plat::WindowHandle) {
    // TODO: show the dialog and save the video options; until then this is OK with nothing changed.
    g_bShowMainDialog = true;
}
