// platform/dialog/Dialog.h: modal dialogs made of a fixed table of controls
//
// A dialog is run by its procedure, as a window is: it is told when the dialog opens and when a
// control is used, sets the controls' state through the calls below, and ends the dialog itself.
// What shows it is chosen once: a script when one is given (see SetDialogScript), else a window
// on the screen. Texts are in code page 1250.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/window/Window.h"

namespace plat {

// Handles are never reused, so the calls below safely ignore that of a closed dialog.
enum class DialogHandle : uint32_t { None = 0 };

using DialogProc = intptr_t (*)(DialogHandle hDlg, uint32_t uMsg, uintptr_t wParam,
                                intptr_t lParam);

// A dialog procedure gets these, and MSG_CLOSE (the close box), MSG_PAINT and MSG_DESTROY (after
// it has ended, with its controls still there) of Message.h.
enum : uint32_t {
    MSG_INIT_DIALOG = 0x0110,
    MSG_COMMAND = 0x0111, // wParam: MakeCommand(control, notification)
};

// Escape presses ID_CANCEL, whether or not the dialog has such a control.
enum : int { ID_OK = 1, ID_CANCEL = 2 };

enum : int {
    NOTIFY_CLICKED = 0,
    NOTIFY_SELECTION_CHANGED = 1,
    NOTIFY_DROPPED_DOWN = 7,
    NOTIFY_CLOSED_UP = 8,
};

constexpr uintptr_t MakeCommand(int iControl, int iNotification) {
    return static_cast<uint16_t>(iControl) | static_cast<uintptr_t>(iNotification) << 16;
}
constexpr int GetCommandControl(uintptr_t wParam) {
    return static_cast<int16_t>(wParam & 0xFFFF);
}
constexpr int GetCommandNotification(uintptr_t wParam) {
    return static_cast<int>(wParam >> 16 & 0xFFFF);
}

enum class ControlKind {
    Label,
    Button,
    DefaultButton, // Enter presses it
    CheckBox,      // a click flips it, then notifies
    ComboBox,      // a drop-down list to pick one entry from
};

// Places are in pixels from the top left of the dialog.
struct ControlTemplate {
    int iId = 0;
    ControlKind kind = ControlKind::Label;
    int iX = 0;
    int iY = 0;
    int iWidth = 0;
    int iHeight = 0;
};

struct DialogTemplate {
    int iId = 0;
    int iWidth = 0;
    int iHeight = 0;
    std::span<const ControlTemplate> controls;
};

// Shows the dialog until its procedure calls EndDialog, and returns what it passed there. The
// owner lends the window title. -1, with a log line, when the dialog cannot be shown.
intptr_t RunDialog(const DialogTemplate &dialog, WindowHandle hOwner, DialogProc pfnProc);
void EndDialog(DialogHandle hDlg, intptr_t iResult);

// Whether RunDialog has anywhere to show a dialog: a script, or a screen that somebody sees.
bool CanShowDialogs();

// Controls. Unknown controls are ignored, and read as unchecked and without a selection.
void SetItemText(DialogHandle hDlg, int iControl, const char *szText);
void EnableItem(DialogHandle hDlg, int iControl, bool bEnabled);
void CheckItem(DialogHandle hDlg, int iControl, bool bChecked);
bool IsItemChecked(DialogHandle hDlg, int iControl);

constexpr int NO_SELECTION = -1;

void ClearComboBox(DialogHandle hDlg, int iControl);
int AddComboBoxItem(DialogHandle hDlg, int iControl, const char *szText); // its index
// An index outside the list leaves nothing selected.
void SelectComboBoxItem(DialogHandle hDlg, int iControl, int iIndex);
int GetComboBoxSelection(DialogHandle hDlg, int iControl); // NO_SELECTION when none

// The script that answers the dialogs in place of a user, for tests and unattended runs. Without
// one set here, the environment variable DIALOG_SCRIPT_VARIABLE gives it, as text or as "@" and a
// file's host path. Null forgets the script; setting one starts it from its beginning.
//
// One step to a line (or between ';'), each as a user would act:
//   dialog 130             the steps up to the next "dialog" answer the next dialog, which must
//                          be dialog 130
//   click 1001             presses a button, or flips a check box
//   check 1021 0           flips the check box when it is not in that state
//   select 1007 1280x720   picks the entry of that text ("#2": the third entry)
//   cancel | close         presses Escape | the close box
//   expect-text 1004 ver 1.03    expect-enabled 1024 0    expect-checked 1021 1
//   expect-selected 1007 #0      dump FILE (appends the state of every control to a file of
//                                the start directory)
// A dialog whose steps run out gets its default button pressed, so an empty script presses the
// default button of every dialog. A script file that cannot be read, a step that cannot be done
// or an expectation that fails is logged and ends the process with DIALOG_SCRIPT_FAILED.
constexpr const char *DIALOG_SCRIPT_VARIABLE = "PX_LAUNCHER_SCRIPT";
constexpr int DIALOG_SCRIPT_FAILED = 3;
void SetDialogScript(const char *szScript);

// For a test of the on-screen dialogs: called after each frame has been drawn and before it is
// shown, while ReadDialogFrame can read it. Null removes it.
using DialogFrameHook = void (*)(DialogHandle hDlg);
void SetDialogFrameHook(DialogFrameHook pfnHook);

// The frame being drawn, as 0xAARRGGBB rows from the top. Empty outside the frame hook.
struct DialogFrame {
    int iWidth = 0;
    int iHeight = 0;
    std::vector<uint32_t> pixels;
};
DialogFrame ReadDialogFrame(DialogHandle hDlg);

// The screen place of a control in the frame, to look at or to click.
struct DialogRect {
    int iX = 0;
    int iY = 0;
    int iWidth = 0;
    int iHeight = 0;
};
DialogRect GetItemRect(DialogHandle hDlg, int iControl);

} // namespace plat
