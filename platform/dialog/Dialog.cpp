/*
 * Runs modal dialogs and keeps the state of their controls. RunDialog holds the dialog on its own
 * stack, lists it by handle and lets a view, scripted or on screen, run it until it is ended. The
 * press and pick functions turn a user's action into messages for the dialog's procedure, which
 * answers through the functions that take a handle. Those look the dialog up in a shared list
 * without any locking, so everything here belongs on one thread.
 */
#include "platform/dialog/Dialog.h"

#include <algorithm>

#include "platform/dialog/Internal.h"
#include "platform/os/Log.h"
#include "platform/window/Message.h"

namespace plat {
namespace {

// Open dialogs, the innermost last. A dialog's procedure may run another one.
std::vector<OpenDialog *> s_OpenDialogs;
// Raised before use, so the first dialog gets 1.
uint32_t s_uLastHandle = 0;
DialogFrameHook s_pfnFrameHook = nullptr;

// Null for a dialog that is no longer running, which turns the item functions below into harmless
// no-ops on an old handle.
OpenDialog *FindDialog(DialogHandle hDlg) {
    const auto it = std::ranges::find(s_OpenDialogs, hDlg, &OpenDialog::hDlg);
    return it != s_OpenDialogs.end() ? *it : nullptr;
}

ControlState *FindControl(DialogHandle hDlg, int iControl) {
    OpenDialog *pDialog = FindDialog(hDlg);
    return pDialog ? pDialog->FindControl(iControl) : nullptr;
}

bool IsComboBox(const ControlState *pControl) {
    return pControl && pControl->layout.kind == ControlKind::ComboBox;
}

std::unique_ptr<DialogView> OpenView(OpenDialog &dialog) {
    // A script is preferred over the screen, so scripted dialogs also run where there is no
    // display.
    if (HasDialogScript()) {
        return OpenScriptedView(dialog);
    }
    if (!HasDisplay()) {
        Log("Dialog %d: there is no screen to show it on", dialog.pTemplate->iId);
        return nullptr;
    }
    return OpenScreenView(dialog);
}

// The dialog can be found by its handle exactly while it runs.
class OpenDialogEntry {
public:
    // Dialogs nest like the calls to RunDialog, so the last entry is the one being destroyed and
    // pop_back removes the right one.
    explicit OpenDialogEntry(OpenDialog *pDialog) { s_OpenDialogs.push_back(pDialog); }
    ~OpenDialogEntry() { s_OpenDialogs.pop_back(); }
    OpenDialogEntry(const OpenDialogEntry &) = delete;
    OpenDialogEntry &operator=(const OpenDialogEntry &) = delete;
};

} // namespace

// With duplicate ids the first control wins. The pointer leads into the vector, so adding controls
// would invalidate it.
ControlState *OpenDialog::FindControl(int iControl) {
    const auto it = std::ranges::find(
        controls, iControl, [](const ControlState &control) { return control.layout.iId; });
    return it != controls.end() ? &*it : nullptr;
}

intptr_t OpenDialog::Send(uint32_t uMsg, uintptr_t wParam, intptr_t lParam) {
    return pfnProc(hDlg, uMsg, wParam, lParam);
}

void PressControl(OpenDialog &dialog, int iControl) {
    ControlState *pControl = dialog.FindControl(iControl);
    if (!pControl || !pControl->bEnabled || pControl->layout.kind == ControlKind::Label ||
        IsComboBox(pControl)) {
        return;
    }
    if (pControl->layout.kind == ControlKind::CheckBox) {
        // Toggled before the message goes out, so a procedure that calls IsItemChecked in response
        // sees the new state.
        pControl->bChecked = !pControl->bChecked;
    }
    dialog.Send(MSG_COMMAND, MakeCommand(iControl, NOTIFY_CLICKED));
}

void PressDefaultButton(OpenDialog &dialog) {
    const auto it =
        std::ranges::find(dialog.controls, ControlKind::DefaultButton,
                          [](const ControlState &control) { return control.layout.kind; });
    if (it != dialog.controls.end()) {
        // Goes through PressControl, so a disabled default button does nothing.
        PressControl(dialog, it->layout.iId);
    }
}

void PickComboBoxItem(OpenDialog &dialog, int iControl, int iIndex) {
    ControlState *pControl = dialog.FindControl(iControl);
    if (!IsComboBox(pControl) || !pControl->bEnabled) {
        return;
    }
    // The list is dropped down and closed around the choice, as a mouse would do it.
    dialog.Send(MSG_COMMAND, MakeCommand(iControl, NOTIFY_DROPPED_DOWN));
    // Looked up and range-checked only after the procedure has seen the list drop down, because it
    // may fill or change the items in response. An index outside the list sends no selection
    // change, yet the list is still closed.
    pControl = dialog.FindControl(iControl);
    if (pControl && iIndex >= 0 && iIndex < std::ssize(pControl->items)) {
        pControl->iSelection = iIndex;
        dialog.Send(MSG_COMMAND, MakeCommand(iControl, NOTIFY_SELECTION_CHANGED));
    }
    dialog.Send(MSG_COMMAND, MakeCommand(iControl, NOTIFY_CLOSED_UP));
}

void PressCancel(OpenDialog &dialog) {
    // Sent whether or not the template has a cancel button, so the procedure must handle ID_CANCEL
    // either way.
    dialog.Send(MSG_COMMAND, MakeCommand(ID_CANCEL, NOTIFY_CLICKED));
}

void PressCloseBox(OpenDialog &dialog) {
    // Closes nothing by itself; the dialog goes on until its procedure calls EndDialog.
    dialog.Send(MSG_CLOSE);
}

intptr_t RunDialog(const DialogTemplate &dialogTemplate, WindowHandle hOwner, DialogProc pfnProc) {
    OpenDialog dialog{.hDlg = DialogHandle{++s_uLastHandle},
                      .pTemplate = &dialogTemplate,
                      .pfnProc = pfnProc,
                      .hOwner = hOwner};
    for (const ControlTemplate &control : dialogTemplate.controls) {
        dialog.controls.push_back({.layout = control});
    }
    // Listed before the view opens and the first message is sent, so handle lookups work from the
    // start. Declared after the dialog, it is destroyed first and leaves no dangling pointer in
    // the list.
    const OpenDialogEntry entry(&dialog);

    const std::unique_ptr<DialogView> pView = OpenView(dialog);
    if (!pView) {
        // No message has been sent yet, so a procedure whose dialog cannot be shown is not called
        // at all.
        return -1;
    }
    dialog.Send(MSG_INIT_DIALOG);
    // The procedure may already end the dialog while handling MSG_INIT_DIALOG; the view is then
    // not run.
    if (!dialog.bEnded) {
        pView->RunUntilEnded(dialog);
    }
    // The dialog is still listed here, so the procedure can read its controls one last time. The
    // result is read afterwards.
    dialog.Send(MSG_DESTROY);
    return dialog.iResult;
}

void EndDialog(DialogHandle hDlg, intptr_t iResult) {
    if (OpenDialog *pDialog = FindDialog(hDlg)) {
        // Only marks the dialog. The caller's code continues, and RunDialog returns once the view
        // has stopped and MSG_DESTROY is handled.
        pDialog->bEnded = true;
        pDialog->iResult = iResult;
    }
}

bool CanShowDialogs() {
    return HasDialogScript() || HasDisplay();
}

void SetItemText(DialogHandle hDlg, int iControl, const char *szText) {
    if (ControlState *pControl = FindControl(hDlg, iControl)) {
        pControl->sText = szText ? szText : "";
    }
}

void EnableItem(DialogHandle hDlg, int iControl, bool bEnabled) {
    if (ControlState *pControl = FindControl(hDlg, iControl)) {
        pControl->bEnabled = bEnabled;
    }
}

void CheckItem(DialogHandle hDlg, int iControl, bool bChecked) {
    if (ControlState *pControl = FindControl(hDlg, iControl)) {
        pControl->bChecked = bChecked;
    }
}

bool IsItemChecked(DialogHandle hDlg, int iControl) {
    const ControlState *pControl = FindControl(hDlg, iControl);
    return pControl && pControl->bChecked;
}

void ClearComboBox(DialogHandle hDlg, int iControl) {
    ControlState *pControl = FindControl(hDlg, iControl);
    if (IsComboBox(pControl)) {
        pControl->items.clear();
        // The old index would point into a list that is gone.
        pControl->iSelection = NO_SELECTION;
    }
}

int AddComboBoxItem(DialogHandle hDlg, int iControl, const char *szText) {
    ControlState *pControl = FindControl(hDlg, iControl);
    if (!IsComboBox(pControl)) {
        return NO_SELECTION;
    }
    pControl->items.emplace_back(szText ? szText : "");
    // The new item's index: the third item added to an empty list returns 2.
    return static_cast<int>(pControl->items.size()) - 1;
}

void SelectComboBoxItem(DialogHandle hDlg, int iControl, int iIndex) {
    ControlState *pControl = FindControl(hDlg, iControl);
    if (IsComboBox(pControl)) {
        const bool bInList = iIndex >= 0 && iIndex < std::ssize(pControl->items);
        // An index outside the list clears the selection. Unlike PickComboBoxItem, this sends no
        // notification, so a procedure can call it without triggering itself.
        pControl->iSelection = bInList ? iIndex : NO_SELECTION;
    }
}

int GetComboBoxSelection(DialogHandle hDlg, int iControl) {
    const ControlState *pControl = FindControl(hDlg, iControl);
    return IsComboBox(pControl) ? pControl->iSelection : NO_SELECTION;
}

void SetDialogFrameHook(DialogFrameHook pfnHook) {
    s_pfnFrameHook = pfnHook;
}

DialogFrameHook GetDialogFrameHook() {
    return s_pfnFrameHook;
}

DialogFrame ReadDialogFrame(DialogHandle hDlg) {
    return FindDialog(hDlg) ? ReadScreenViewFrame(hDlg) : DialogFrame();
}

DialogRect GetItemRect(DialogHandle hDlg, int iControl) {
    const ControlState *pControl = FindControl(hDlg, iControl);
    if (!pControl) {
        return {};
    }
    const ControlTemplate &layout = pControl->layout;
    // Position and size as the template gives them, not converted to screen pixels.
    return {layout.iX, layout.iY, layout.iWidth, layout.iHeight};
}

} // namespace plat
