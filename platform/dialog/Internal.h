// platform/dialog/Internal.h: what the dialog and its two ways of showing it share; private to
// the layer
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/Dialog.h"

namespace plat {

struct ControlState {
    ControlTemplate layout;
    std::string sText{};
    bool bEnabled = true;
    bool bChecked = false;
    std::vector<std::string> items{};
    int iSelection = NO_SELECTION;
};

struct OpenDialog {
    ControlState *FindControl(int iControl);
    intptr_t Send(uint32_t uMsg, uintptr_t wParam = 0, intptr_t lParam = 0);

    DialogHandle hDlg = DialogHandle::None;
    const DialogTemplate *pTemplate = nullptr;
    DialogProc pfnProc = nullptr;
    WindowHandle hOwner = WindowHandle::None;
    std::vector<ControlState> controls{};
    bool bEnded = false;
    intptr_t iResult = 0;
};

// What the user does, with the messages it sends, the same for a script and for a person. A
// disabled control does nothing.
void PressControl(OpenDialog &dialog, int iControl); // a button, or a check box, which flips
void PressDefaultButton(OpenDialog &dialog);
void PickComboBoxItem(OpenDialog &dialog, int iControl, int iIndex);
void PressCancel(OpenDialog &dialog);
void PressCloseBox(OpenDialog &dialog);

// Shows one dialog until it has ended. Opening comes before the dialog's procedure hears of it,
// so a dialog that cannot be shown is never started.
class DialogView {
public:
    virtual ~DialogView() = default;
    virtual void RunUntilEnded(OpenDialog &dialog) = 0;
};

// Null, with a log line, when the script has no steps for such a dialog.
std::unique_ptr<DialogView> OpenScriptedView(OpenDialog &dialog);
bool HasDialogScript();

// Null, with a log line, when no window or OpenGL can be had.
std::unique_ptr<DialogView> OpenScreenView(OpenDialog &dialog);

DialogFrameHook GetDialogFrameHook();
// Reads the frame now being drawn in this dialog's view; empty outside the frame hook.
DialogFrame ReadScreenViewFrame(DialogHandle hDlg);

} // namespace plat
