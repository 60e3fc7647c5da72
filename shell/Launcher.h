// shell/Launcher.h: the two dialogs shown before the device exists
#pragma once

#include <cstdint>

#include "platform/dialog/Dialog.h"
#include "platform/window/Window.h"

// Before it closes, a dialog may ask for the other one or cancel the start of the game.
extern bool g_bLauncherCancelled;
extern bool g_bShowMainDialog;
extern bool g_bShowVideoDialog;

constexpr int MAIN_DIALOG = 130;
constexpr int VIDEO_DIALOG = 135;

// The main dialog's controls.
enum : int {
    IDC_EXIT = 1000,
    IDC_START = 1001,
    IDC_VIDEO_SETTINGS = 1002,
    IDC_GAME_NAME = 1003,
    IDC_VERSION = 1004,
    IDC_TRANSLATION = 1005,
    IDC_SCREEN_MODE_LABEL = 1006,
    IDC_SCREEN_MODE = 1007,
    IDC_STEERING_LABEL = 1008,
    IDC_STEERING = 1010,
};

// The video dialog's controls; its OK is plat::ID_OK.
enum : int {
    IDC_SHADOW_QUALITY = 1007,
    IDC_MODEL_TEXTURE_QUALITY = 1008,
    IDC_WORLD_TEXTURE_QUALITY = 1009,
    IDC_SHADOWS = 1021,
    IDC_PIXEL_SHADER_20 = 1022,
    IDC_ANIMATED_SHADOWS = 1024,
    IDC_POSTPROCESSING = 1040,
    IDC_FLOATING_LEAVES = 1045,
    IDC_SHADOW_QUALITY_LABEL = 1047,
    IDC_WORLD_TEXTURE_LABEL = 1048,
    IDC_MODEL_TEXTURE_LABEL = 1049,
    IDC_VIDEO_TITLE = 1051,
};

constexpr int MAX_SCREEN_MODES = 64;
constexpr int MAX_SCREEN_MODE_TEXT = 64;

struct strScreenMode {
    char szText[MAX_SCREEN_MODE_TEXT]; // "%ix%i"
    int iWidth;
    int iHeight;
};

// The sizes of the fixed list that the graphics card offers, in the list's order.
extern strScreenMode g_ScreenModes[MAX_SCREEN_MODES];
extern int g_iNumScreenModes;

// Shows the dialogs in turn until one closes without asking for the other. Where no dialog can
// be shown, the game starts on the settings it has, and nothing is saved.
void RunLauncher(plat::WindowHandle hOwner);

void RunMainDialog(plat::WindowHandle hOwner);
void RunVideoDialog(plat::WindowHandle hOwner);
intptr_t MainDialogProc(plat::DialogHandle hDlg, uint32_t uMsg, uintptr_t wParam, intptr_t lParam);
intptr_t VideoDialogProc(plat::DialogHandle hDlg, uint32_t uMsg, uintptr_t wParam, intptr_t lParam);

// Adds the size when the graphics card offers it and the table has room.
void AddScreenMode(int iWidth, int iHeight);

// Rewrites the screen size, the steering and the world to start in "px.cfg", and keeps every
// other line as it was. False, with a console line, when the file is missing or cannot be
// written; it is then left as it was.
bool SaveConfigFile();
