/*
 * Runs two setup dialogs, one at a time, and puts the player's choices into g_Config,
 * g_VideoOptions and the configuration files. RunLauncher loops over two flags: the handlers end
 * their own dialog and raise the flag of the other one if it should follow, so the loop ends when
 * neither is raised. g_bLauncherCancelled then tells whether the player left instead of starting.
 * The main dialog fills g_ScreenModes, which SaveConfigFile later consults for the size it writes.
 * Where dialogs cannot be shown, the stored settings are loaded and nothing is saved.
 */
#include "shell/Launcher.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/os/File.h"
#include "platform/window/Message.h"
#include "render/D3DMain.h"
#include "render/TextMgr.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/JoystickMgr.h"
#include "shell/Text.h"

bool g_bLauncherCancelled = false;
// Requests to RunLauncher's loop. Each is lowered before its dialog runs, so that what the
// dialog's handler raises is still there afterwards.
bool g_bShowMainDialog = false;
bool g_bShowVideoDialog = false;

// Only the first g_iNumScreenModes entries are valid. They stand in the order of the combo box, so
// a selection there is an index here.
strScreenMode g_ScreenModes[MAX_SCREEN_MODES];
int g_iNumScreenModes = 0;

namespace {

using plat::ControlKind;
using plat::DialogHandle;

constexpr const char *VERSION_TEXT = " ver 1.03, 3 XII 2010.";
// Holds the old configuration while SaveConfigFile rewrites it, and is removed whether the rewrite
// succeeds or is undone.
constexpr const char *CONFIG_BACKUP = "px.bak";

// The sizes offered, in this order. A size listed twice would show twice, so the list has it
// once.
constexpr gfx::Size SCREEN_SIZES[] = {
    {640, 480},   {800, 600},  {1024, 768},  {1280, 720},  {1380, 720},  {1280, 1024}, {1366, 768},
    {1680, 1050}, {1440, 900}, {1600, 1200}, {1920, 1080}, {1920, 1200}, {2048, 1536},
};

// Both dialogs have one size, so that one takes the place of the other exactly.
constexpr int DIALOG_WIDTH = 408;
constexpr int DIALOG_HEIGHT = 346;

// The labels and buttons have no text here; InitMainDialog sets it, so a new control needs a line
// in both places. Rows 376 wide from 16 end at 392, which leaves the same margin of 16 on the
// right.
constexpr plat::ControlTemplate MAIN_CONTROLS[] = {
    {IDC_GAME_NAME, ControlKind::Label, 16, 14, 376, 20},
    {IDC_VERSION, ControlKind::Label, 16, 36, 376, 20},
    {IDC_TRANSLATION, ControlKind::Label, 16, 58, 376, 20},
    {IDC_SCREEN_MODE_LABEL, ControlKind::Label, 16, 110, 220, 20},
    {IDC_SCREEN_MODE, ControlKind::ComboBox, 16, 132, 220, 24},
    {IDC_STEERING_LABEL, ControlKind::Label, 16, 176, 220, 20},
    {IDC_STEERING, ControlKind::ComboBox, 16, 198, 220, 24},
    {IDC_START, ControlKind::DefaultButton, 252, 130, 140, 28},
    {IDC_VIDEO_SETTINGS, ControlKind::Button, 252, 196, 140, 28},
    {IDC_EXIT, ControlKind::Button, 252, 304, 140, 28},
};
constexpr plat::DialogTemplate MAIN_TEMPLATE = {MAIN_DIALOG, DIALOG_WIDTH, DIALOG_HEIGHT,
                                                MAIN_CONTROLS};

// UpdateVideoDialog gives these their texts and states, and OnVideoCommand takes their changes.
// The animated shadows are indented because they can be used only while shadows are on.
constexpr plat::ControlTemplate VIDEO_CONTROLS[] = {
    {IDC_VIDEO_TITLE, ControlKind::Label, 16, 14, 376, 20},
    {IDC_SHADOWS, ControlKind::CheckBox, 16, 44, 376, 24},
    {IDC_ANIMATED_SHADOWS, ControlKind::CheckBox, 40, 72, 352, 24},
    {IDC_SHADOW_QUALITY_LABEL, ControlKind::Label, 16, 112, 168, 20},
    {IDC_SHADOW_QUALITY, ControlKind::ComboBox, 192, 108, 200, 24},
    {IDC_WORLD_TEXTURE_LABEL, ControlKind::Label, 16, 144, 168, 20},
    {IDC_WORLD_TEXTURE_QUALITY, ControlKind::ComboBox, 192, 140, 200, 24},
    {IDC_MODEL_TEXTURE_LABEL, ControlKind::Label, 16, 176, 168, 20},
    {IDC_MODEL_TEXTURE_QUALITY, ControlKind::ComboBox, 192, 172, 200, 24},
    {IDC_POSTPROCESSING, ControlKind::CheckBox, 16, 212, 376, 24},
    {IDC_FLOATING_LEAVES, ControlKind::CheckBox, 16, 240, 376, 24},
    {IDC_PIXEL_SHADER_20, ControlKind::CheckBox, 16, 268, 376, 24},
    {plat::ID_OK, ControlKind::DefaultButton, 252, 304, 140, 28},
};
constexpr plat::DialogTemplate VIDEO_TEMPLATE = {VIDEO_DIALOG, DIALOG_WIDTH, DIALOG_HEIGHT,
                                                 VIDEO_CONTROLS};

void SetText(DialogHandle hDlg, int iControl, const char *szKey) {
    plat::SetItemText(hDlg, iControl, g_TextMgr.GetText(szKey));
}

// Entry 0 of the steering list is the keyboard, then come the controllers.
void KeepSteeringInRange() {
    // The upper bound is inclusive because of the keyboard's entry: with two controllers 0, 1 and
    // 2 are valid, and a stored 3 from a controller since removed becomes 0.
    if (g_Config.steering < 0 || g_Config.steering > g_JoystickMgr.GetControllerCount()) {
        g_Config.steering = 0;
    }
}

// The launcher's dialogs run modally, and each posts the quit message when it is destroyed; this
// takes that message, so that the main loop never sees it.
void FinishDialog() {
    // Messages queued ahead of the quit message are dispatched rather than lost. The loop also
    // ends when there is nothing left to take.
    for (plat::Message message; plat::TakeMessage(&message) && message.uMsg != plat::MSG_QUIT;) {
        plat::DispatchMessage(message);
    }
}

// What Start would do, but saving nothing: a first run keeps the default video settings without
// writing them.
void StartWithoutDialogs() {
    // Also reached from inside RunLauncher's loop when a dialog fails, and lowering both flags is
    // what ends that loop.
    g_bShowMainDialog = false;
    g_bShowVideoDialog = false;
    if (FileExists(VIDEO_CONFIG_FILE)) {
        g_D3DMain.LoadVideoConfig();
    }
    KeepSteeringInRange();
    g_CommandMgr.LoadKeys();
    // Steering counts the keyboard as 0, so 1 becomes controller 0, and 0 becomes -1, which is no
    // controller.
    g_JoystickMgr.SelectController(g_Config.steering - 1);
}

void ReportDialogNotShown() {
    g_Console.Print("The launcher cannot be shown, so the game starts as it is set up.");
    StartWithoutDialogs();
}

// Main dialog

void FillScreenModes() {
    // The main dialog is set up anew after each visit to the video settings; without the reset its
    // modes would pile up.
    g_iNumScreenModes = 0;
    for (const gfx::Size &size : SCREEN_SIZES) {
        AddScreenMode(size.iWidth, size.iHeight);
    }
}

int FindScreenMode(int iWidth, int iHeight) {
    for (int i = 0; i < g_iNumScreenModes; ++i) {
        if (g_ScreenModes[i].iWidth == iWidth && g_ScreenModes[i].iHeight == iHeight) {
            return i;
        }
    }
    return -1;
}

void FillModeList(DialogHandle hDlg) {
    plat::ClearComboBox(hDlg, IDC_SCREEN_MODE);
    for (int i = 0; i < g_iNumScreenModes; ++i) {
        plat::AddComboBoxItem(hDlg, IDC_SCREEN_MODE, g_ScreenModes[i].szText);
    }
    const int iCurrent = FindScreenMode(g_Config.screenwidth, g_Config.screenheight);
    // A size that is not offered, such as one typed into the file by hand, shows as the first
    // entry.
    plat::SelectComboBoxItem(hDlg, IDC_SCREEN_MODE, std::max(iCurrent, 0));
}

void FillSteeringList(DialogHandle hDlg) {
    plat::ClearComboBox(hDlg, IDC_STEERING);
    plat::AddComboBoxItem(hDlg, IDC_STEERING, g_TextMgr.GetText(">Lt03"));
    for (int i = 0; i < g_JoystickMgr.GetControllerCount(); ++i) {
        plat::AddComboBoxItem(hDlg, IDC_STEERING, g_JoystickMgr.GetControllerName(i));
    }
    // Must come before the selection below, since a steering value past the last controller has no
    // entry in the list.
    KeepSteeringInRange();
    plat::SelectComboBoxItem(hDlg, IDC_STEERING, g_Config.steering);
}

void InitMainDialog(DialogHandle hDlg) {
    g_bLauncherCancelled = false;
    FillScreenModes();
    FillModeList(hDlg);
    FillSteeringList(hDlg);
    g_CommandMgr.LoadKeys();

    SetText(hDlg, IDC_START, ">Lt09");
    SetText(hDlg, IDC_VIDEO_SETTINGS, ">MOVideo");
    SetText(hDlg, IDC_EXIT, ">Lt11");
    SetText(hDlg, IDC_GAME_NAME, ">GameName");
    plat::SetItemText(hDlg, IDC_VERSION, VERSION_TEXT);
    SetText(hDlg, IDC_TRANSLATION, ">Trans");
    SetText(hDlg, IDC_SCREEN_MODE_LABEL, ">Lt01");
    SetText(hDlg, IDC_STEERING_LABEL, ">Lt02");
}

// Without a mode selected, or with none offered, the screen keeps its size.
void TakeSelectedScreenMode(DialogHandle hDlg) {
    const int iMode = plat::GetComboBoxSelection(hDlg, IDC_SCREEN_MODE);
    if (iMode >= 0 && iMode < g_iNumScreenModes) {
        g_Config.screenwidth = g_ScreenModes[iMode].iWidth;
        g_Config.screenheight = g_ScreenModes[iMode].iHeight;
    }
}

// The choices must be in g_Config before SaveConfigFile, which writes from there. Its result is
// not looked at, so the game starts even if the file could not be written. No flag is raised,
// which ends RunLauncher's loop.
void StartGame(DialogHandle hDlg) {
    TakeSelectedScreenMode(hDlg);
    g_Config.ApplyInterfaceScale();
    // A list without a selection counts as the keyboard.
    g_Config.steering = std::max(plat::GetComboBoxSelection(hDlg, IDC_STEERING), 0);
    g_JoystickMgr.SelectController(g_Config.steering - 1);
    g_CommandMgr.SaveKeys();
    SaveConfigFile();
    plat::EndDialog(hDlg, IDC_START);
    g_bLauncherCancelled = false;
}

// Takes over the screen size only; the steering list is read by StartGame alone. When the main
// dialog returns, it shows the steering that g_Config holds.
void OpenVideoSettings(DialogHandle hDlg) {
    TakeSelectedScreenMode(hDlg);
    g_Config.ApplyScreenSize(); // a window keeps its size
    SaveConfigFile();
    plat::EndDialog(hDlg, IDC_VIDEO_SETTINGS);
    g_bShowVideoDialog = true;
    g_bLauncherCancelled = false;
}

// Saves nothing and raises no flag, so RunLauncher returns with g_bLauncherCancelled set.
void CancelLauncher(DialogHandle hDlg) {
    g_bLauncherCancelled = true;
    plat::EndDialog(hDlg, IDC_EXIT);
}

// Video dialog

void FillQualityList(DialogHandle hDlg, int iControl, const char *const (&keys)[3], int iQuality) {
    plat::ClearComboBox(hDlg, iControl);
    for (const char *szKey : keys) {
        plat::AddComboBoxItem(hDlg, iControl, g_TextMgr.GetText(szKey));
    }
    plat::SelectComboBoxItem(hDlg, iControl, iQuality);
}

// Changes the settings themselves, not just the look of the dialog, so the options are still off
// after it closes.
void ClearOptionsAbovePixelShader20() {
    g_Config.DrawShadows = false;
    g_Config.DrawAnimatedShadows = false;
    g_VideoOptions.DrawShadowsPS30 = false;
    g_VideoOptions.DrawLightShadows = false;
    g_Config.EnablePostprocessing = false;
    g_VideoOptions.DrawDepthOfField = false;
    g_VideoOptions.DrawHDR = false;
    g_VideoOptions.DrawWaterReflections = false;
}

// First brings the settings into agreement with each other, then copies them to the controls. It
// runs at the start and after each change of a box that calls for it, and refills the lists from
// the stored qualities. A handler must therefore store the new value before calling it, or the
// control would jump back.
void UpdateVideoDialog(DialogHandle hDlg) {
    if (g_VideoOptions.ForcePS20) {
        ClearOptionsAbovePixelShader20();
    }
    plat::EnableItem(hDlg, IDC_SHADOWS, !g_VideoOptions.ForcePS20);
    plat::EnableItem(hDlg, IDC_POSTPROCESSING, !g_VideoOptions.ForcePS20);

    SetText(hDlg, IDC_PIXEL_SHADER_20, ">PS20");
    plat::CheckItem(hDlg, IDC_PIXEL_SHADER_20, false);
    plat::EnableItem(hDlg, IDC_PIXEL_SHADER_20, false);

    plat::CheckItem(hDlg, IDC_SHADOWS, g_Config.DrawShadows);
    // Comes before the animated box is ticked further down, which then shows the cleared value.
    // Switching shadows off and on again therefore leaves animated shadows off.
    if (!g_Config.DrawShadows) {
        g_VideoOptions.DrawShadowsPS30 = false;
        g_Config.DrawAnimatedShadows = false;
        g_VideoOptions.DrawLightShadows = false;
    }
    plat::EnableItem(hDlg, IDC_ANIMATED_SHADOWS, g_Config.DrawShadows);
    plat::EnableItem(hDlg, IDC_SHADOW_QUALITY, g_Config.DrawShadows);

    // Neither has a control in this dialog, so they are off whenever it has been shown.
    g_VideoOptions.DrawDepthOfField = false;
    g_VideoOptions.DrawHDR = false;

    SetText(hDlg, IDC_VIDEO_TITLE, ">MOVideo");
    SetText(hDlg, IDC_SHADOWS, ">GS27");
    SetText(hDlg, IDC_ANIMATED_SHADOWS, ">MV02");
    SetText(hDlg, IDC_POSTPROCESSING, ">MV16");
    SetText(hDlg, IDC_FLOATING_LEAVES, ">MV22");
    SetText(hDlg, IDC_SHADOW_QUALITY_LABEL, ">GS28");
    SetText(hDlg, IDC_WORLD_TEXTURE_LABEL, ">GS29");
    SetText(hDlg, IDC_MODEL_TEXTURE_LABEL, ">GS30");
    SetText(hDlg, plat::ID_OK, ">MOK");
    plat::CheckItem(hDlg, IDC_ANIMATED_SHADOWS, g_Config.DrawAnimatedShadows);
    plat::CheckItem(hDlg, IDC_FLOATING_LEAVES, g_Config.DrawDust);

    constexpr const char *SHADOW_LEVELS[] = {">Lv01", ">Lv02", ">Lv03"};
    constexpr const char *TEXTURE_LEVELS[] = {">Lv04", ">Lv05", ">Lv06"};
    FillQualityList(hDlg, IDC_SHADOW_QUALITY, SHADOW_LEVELS, g_VideoOptions.ShadowQuality);
    FillQualityList(hDlg, IDC_WORLD_TEXTURE_QUALITY, TEXTURE_LEVELS,
                    g_VideoOptions.WorldTextureQuality);
    FillQualityList(hDlg, IDC_MODEL_TEXTURE_QUALITY, TEXTURE_LEVELS, g_Config.ModelTextureQuality);
    plat::CheckItem(hDlg, IDC_POSTPROCESSING, g_Config.EnablePostprocessing);
    g_VideoOptions.VideoSpare1 = true;
}

// A list that has lost its selection leaves the quality as it was.
void TakeQuality(DialogHandle hDlg, int iControl, int *piQuality) {
    const int iSelection = plat::GetComboBoxSelection(hDlg, iControl);
    if (iSelection != plat::NO_SELECTION) {
        *piQuality = iSelection;
    }
}

// The one way out of this dialog, taken by OK, Escape and the close box alike. Changes were stored
// as they were made, so there is no way to discard them. Raising the main flag brings the main
// dialog up next.
void CloseVideoSettings(DialogHandle hDlg) {
    g_bLauncherCancelled = false;
    g_bShowMainDialog = true;
    g_bShowVideoDialog = false;
    g_D3DMain.SaveVideoConfig();
    plat::EndDialog(hDlg, plat::ID_OK);
}

// Looks only at which control sent the command, not at what happened to it. A list may thus be
// read several times for one change, which does no harm because its current selection is simply
// stored again.
void OnVideoCommand(DialogHandle hDlg, int iControl) {
    switch (iControl) {
    case IDC_SHADOWS:
        g_Config.DrawShadows = plat::IsItemChecked(hDlg, iControl);
        UpdateVideoDialog(hDlg);
        break;
    case IDC_ANIMATED_SHADOWS:
        g_Config.DrawAnimatedShadows = plat::IsItemChecked(hDlg, iControl);
        UpdateVideoDialog(hDlg);
        break;
    case IDC_POSTPROCESSING:
        g_Config.EnablePostprocessing = plat::IsItemChecked(hDlg, iControl);
        UpdateVideoDialog(hDlg);
        break;
    // Nothing else in the dialog depends on this box, so no update is needed.
    case IDC_FLOATING_LEAVES:
        g_Config.DrawDust = plat::IsItemChecked(hDlg, iControl);
        break;
    case IDC_SHADOW_QUALITY:
        TakeQuality(hDlg, iControl, &g_VideoOptions.ShadowQuality);
        break;
    case IDC_WORLD_TEXTURE_QUALITY:
        TakeQuality(hDlg, iControl, &g_VideoOptions.WorldTextureQuality);
        break;
    case IDC_MODEL_TEXTURE_QUALITY:
        TakeQuality(hDlg, iControl, &g_Config.ModelTextureQuality);
        break;
    // Escape leaves the dialog as OK does, since it has no other way out.
    case plat::ID_OK:
    case plat::ID_CANCEL:
        CloseVideoSettings(hDlg);
        break;
    }
}

// "px.cfg"

gfx::Size GetSizeToSave() {
    // A current size that is not among the offered modes is replaced in the file by the first one:
    // with 640x480 offered first, 1000x700 is saved as 640x480. g_Config itself is left alone.
    const int iMode = FindScreenMode(g_Config.screenwidth, g_Config.screenheight);
    if (iMode >= 0 || g_iNumScreenModes > 0) {
        const strScreenMode &mode = g_ScreenModes[std::max(iMode, 0)];
        return gfx::Size{mode.iWidth, mode.iHeight};
    }
    // With no mode offered the size stands as it is.
    return gfx::Size{g_Config.screenwidth, g_Config.screenheight};
}

// Carries the size to write and notes which lines have been met, so that AppendMissingLines adds
// just the others. RunWorld has no flag: it is updated where it stands but never added.
struct strConfigRewrite {
    gfx::Size size;
    bool bWroteWidth = false;
    bool bWroteHeight = false;
    bool bWroteSteering = false;
};

// The lines the launcher owns are written anew; any other line is kept byte for byte.
void RewriteConfigLine(const std::string &sLine, strConfigRewrite *pRewrite, FILE *pFile) {
    const char *szLine = sLine.c_str();
    if (FirstWordEquals("RunWorld", szLine)) {
        std::fprintf(pFile, "RunWorld %s\n", g_Config.runworld);
    } else if (FirstWordEquals("screenwidth", szLine)) {
        std::fprintf(pFile, "ScreenWidth %d\n", pRewrite->size.iWidth);
        // A line that occurs twice is rewritten both times with the same value.
        pRewrite->bWroteWidth = true;
    } else if (FirstWordEquals("screenheight", szLine)) {
        std::fprintf(pFile, "ScreenHeight %d\n", pRewrite->size.iHeight);
        pRewrite->bWroteHeight = true;
    } else if (FirstWordEquals("steering", szLine)) {
        std::fprintf(pFile, "steering %d\n", g_Config.steering);
        pRewrite->bWroteSteering = true;
    } else {
        // The line is an argument and not the format, so a percent sign in it is copied unchanged.
        std::fprintf(pFile, "%s\n", szLine);
    }
}

// A file without these lines would forget the choice at the next start.
void AppendMissingLines(const strConfigRewrite &rewrite, FILE *pFile) {
    if (!rewrite.bWroteWidth) {
        std::fprintf(pFile, "ScreenWidth %d\n", rewrite.size.iWidth);
    }
    if (!rewrite.bWroteHeight) {
        std::fprintf(pFile, "ScreenHeight %d\n", rewrite.size.iHeight);
    }
    if (!rewrite.bWroteSteering) {
        std::fprintf(pFile, "steering %d\n", g_Config.steering);
    }
}

// Callers must have closed both files, since one is overwritten here and the other deleted. The
// result is always false, so that SaveConfigFile can return it directly.
bool RestoreConfigFromBackup() {
    plat::CopyFileTo(CONFIG_BACKUP, CONFIG_FILE);
    plat::RemoveFile(CONFIG_BACKUP);
    g_Console.PrintError("Cannot write %s; it stays as it was.", CONFIG_FILE);
    return false;
}

} // namespace

void RunLauncher(plat::WindowHandle hOwner) {
    g_bLauncherCancelled = false;
    if (!plat::CanShowDialogs()) {
        StartWithoutDialogs();
        return;
    }
    // If LoadVideoConfig returns false, the video dialog comes first, and closing it leads to the
    // main one. A usual round is main, video, main again, then Start, after which both flags are
    // down.
    g_bShowMainDialog = g_D3DMain.LoadVideoConfig();
    g_bShowVideoDialog = !g_bShowMainDialog;
    while (g_bShowMainDialog || g_bShowVideoDialog) {
        // The flag is read and lowered in one step. Left up, it would show the main dialog again
        // after Start or Exit.
        if (std::exchange(g_bShowMainDialog, false)) {
            RunMainDialog(hOwner);
        } else {
            g_bShowVideoDialog = false;
            RunVideoDialog(hOwner);
        }
    }
}

void RunMainDialog(plat::WindowHandle hOwner) {
    // On -1 the dialog did not run, so there is no quit message to collect; ReportDialogNotShown
    // sets up the game instead and ends the loop.
    if (plat::RunDialog(MAIN_TEMPLATE, hOwner, MainDialogProc) == -1) {
        ReportDialogNotShown();
        return;
    }
    FinishDialog();
}

void RunVideoDialog(plat::WindowHandle hOwner) {
    if (plat::RunDialog(VIDEO_TEMPLATE, hOwner, VideoDialogProc) == -1) {
        ReportDialogNotShown();
        return;
    }
    FinishDialog();
}

intptr_t MainDialogProc(DialogHandle hDlg, uint32_t uMsg, uintptr_t wParam, intptr_t) {
    switch (uMsg) {
    case plat::MSG_INIT_DIALOG:
        InitMainDialog(hDlg);
        return 1;
    case plat::MSG_COMMAND:
        switch (plat::GetCommandControl(wParam)) {
        case IDC_START:
            StartGame(hDlg);
            break;
        case IDC_VIDEO_SETTINGS:
            OpenVideoSettings(hDlg);
            break;
        // Escape and the close box cannot leave the game to start unsaved.
        case IDC_EXIT:
        case plat::ID_CANCEL:
            CancelLauncher(hDlg);
            break;
        }
        // Commands from the two lists end here without action, since their selections are read
        // only when a button is pressed.
        return 1;
    case plat::MSG_CLOSE:
        CancelLauncher(hDlg);
        return 1;
    case plat::MSG_DESTROY:
        // FinishDialog waits for this message and takes it; the two belong together.
        plat::PostQuitMessage(0);
        return 1;
    }
    return 0;
}

intptr_t VideoDialogProc(DialogHandle hDlg, uint32_t uMsg, uintptr_t wParam, intptr_t) {
    switch (uMsg) {
    case plat::MSG_INIT_DIALOG:
        g_bLauncherCancelled = false;
        UpdateVideoDialog(hDlg);
        return 1;
    case plat::MSG_COMMAND:
        OnVideoCommand(hDlg, plat::GetCommandControl(wParam));
        return 1;
    // The close box saves just as OK does, unlike in the main dialog, where it cancels.
    case plat::MSG_CLOSE:
        CloseVideoSettings(hDlg);
        return 1;
    case plat::MSG_DESTROY:
        plat::PostQuitMessage(0);
        return 1;
    }
    return 0;
}

// Adds a mode only if the display offers exactly this width and height. Without a Direct3D object
// the table stays empty, and the configured size is then kept throughout.
void AddScreenMode(int iWidth, int iHeight) {
    if (g_iNumScreenModes >= MAX_SCREEN_MODES || !g_pD3D) {
        return;
    }
    const std::vector<gfx::Size> &offered = g_pD3D->GetCaps().screenModes;
    if (std::ranges::find(offered, gfx::Size{iWidth, iHeight}) == offered.end()) {
        return;
    }
    strScreenMode &mode = g_ScreenModes[g_iNumScreenModes++];
    // The text for 1920x1080 takes 10 bytes with its terminator; a longer one would be cut to fit
    // szText.
    std::snprintf(mode.szText, sizeof(mode.szText), "%ix%i", iWidth, iHeight);
    mode.iWidth = iWidth;
    mode.iHeight = iHeight;
}

// Copies the file to a backup, then writes it anew line by line from that copy, so that settings
// the launcher does not own survive. True means that the new contents were written out; a file
// that does not exist is not created.
bool SaveConfigFile() {
    if (!FileExists(CONFIG_FILE)) {
        g_Console.Printf("There is no %s to keep the launcher's choice in.", CONFIG_FILE);
        return false;
    }
    if (!plat::CopyFileTo(CONFIG_FILE, CONFIG_BACKUP)) {
        g_Console.PrintError("Cannot copy %s to %s; it stays as it was.", CONFIG_FILE,
                             CONFIG_BACKUP);
        return false;
    }
    // Opened before the configuration is touched: opening that for writing empties it, so the copy
    // must be known to be readable first.
    plat::FilePtr pBackup = plat::OpenFile(CONFIG_BACKUP, "rt");
    if (!pBackup) {
        plat::RemoveFile(CONFIG_BACKUP);
        g_Console.PrintError("Cannot read %s back.", CONFIG_BACKUP);
        return false;
    }
    plat::FilePtr pConfig = plat::OpenFile(CONFIG_FILE, "wt");
    if (!pConfig) {
        // Closed first because Windows may refuse to delete a file that is still open.
        pBackup.reset();
        return RestoreConfigFromBackup();
    }

    strConfigRewrite rewrite{.size = GetSizeToSave()};
    for (std::string sLine; plat::ReadWholeLine(pBackup.get(), &sLine);) {
        // Empty lines are dropped, so the rewritten file has none.
        if (!sLine.empty()) {
            RewriteConfigLine(sLine, &rewrite, pConfig.get());
        }
    }
    AppendMissingLines(rewrite, pConfig.get());

    pBackup.reset();
    // Output is buffered, so a full disk may show only at the flush, while ferror remembers a
    // failure of an earlier write. Both must be asked before the reset closes the file.
    const bool bWritten = std::fflush(pConfig.get()) == 0 && !std::ferror(pConfig.get());
    pConfig.reset();
    if (!bWritten) {
        return RestoreConfigFromBackup();
    }
    // Only now is the old version dispensable; until the write has been checked it is what
    // RestoreConfigFromBackup works from.
    plat::RemoveFile(CONFIG_BACKUP);
    return true;
}
