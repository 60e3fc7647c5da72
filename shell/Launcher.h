// shell/Launcher.h: the two dialogs shown before the device exists
#pragma once

#include "platform/window/Window.h"

// Before it closes, a dialog may ask for the other one or cancel the start of the game.
extern bool g_bLauncherCancelled;
extern bool g_bShowMainDialog;
extern bool g_bShowVideoDialog;

// Shows the dialogs in turn until one closes without asking for the other.
void RunLauncher(plat::WindowHandle hOwner);

void RunMainDialog(plat::WindowHandle hOwner);
void RunVideoDialog(plat::WindowHandle hOwner);
