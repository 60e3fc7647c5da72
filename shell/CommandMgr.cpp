/*
 * Keeps one up-or-down flag for each input code and answers command queries from those flags.
 * PollKeyboard refreshes the scan-code part from the device, while the mouse and joystick codes
 * above it change only through SetInputDown. Queries never touch the keyboard device, so they are
 * as fresh as the last poll. IsMouseButtonDown bypasses the flags and reads g_Mouse.
 */
#include "shell/CommandMgr.h"

#include <algorithm>

#include "render/FocusMgr.h"
#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "shell/JoystickMgr.h"
#include "shell/Mouse.h"

CCommandMgr g_CommandMgr;

void CCommandMgr::InitKeyboard(plat::WindowHandle hWnd) {
    if (!g_pDirectInput) {
        return;
    }
    // Drops the old device and clears its keys first, so a failure below leaves no keyboard and
    // every key up.
    ReleaseKeyboard();

    std::unique_ptr<plat::Keyboard> pKeyboard = g_pDirectInput->CreateKeyboard();
    if (!pKeyboard) {
        g_Console.Print("CreateDevice(keyboard) failed!");
        return;
    }
    if (!pKeyboard->SetWindow(hWnd)) {
        g_Console.Print("keyboard SetCooperativeLevel failed");
        return;
    }
    m_pKeyboard = std::move(pKeyboard);
    m_pKeyboard->Acquire();
}

void CCommandMgr::ReleaseKeyboard() {
    m_pKeyboard.reset();
    // A key held at the release would otherwise stay down, as no device is left to report it up.
    SetKeys({});
}

void CCommandMgr::PollKeyboard() {
    if (!g_FocusMgr.m_bOnFocus) {
        return;
    }

    // A keyboard that cannot be read has every key up. A window can lose the focus without losing
    // its graphics device, so nobody else would take the keyboard back.
    plat::KeyboardState keys{};
    if (m_pKeyboard && m_pKeyboard->GetState(&keys) != plat::InputResult::Ok) {
        m_pKeyboard->Acquire();
    }
    SetKeys(keys);

    // Has to follow SetKeys, so that the key pressed in this very poll counts.
    if (g_pGame->IsWaitingForKey() && IsAnyKeyDown()) {
        g_pGame->SetStarted();
    }
}

bool CCommandMgr::IsCommandDown(int iCommand) const {
    if (iCommand < 0 || iCommand >= MAX_COMMANDS) {
        return false;
    }
    return IsInputDown(m_Bindings[iCommand][0]) || IsInputDown(m_Bindings[iCommand][1]);
}

bool CCommandMgr::IsInputDown(int iInput) const {
    return IsInputCode(iInput) && m_bInputsDown[iInput];
}

bool CCommandMgr::IsMouseButtonDown(int iButton) const {
    return iButton >= 0 && iButton < MAX_MOUSE_BUTTONS && g_Mouse.m_State.bButtons[iButton];
}

bool CCommandMgr::IsAnyKeyDown() const {
    // The search ends where the scan codes end, so mouse and joystick buttons do not count as
    // keys.
    const auto keysEnd = m_bInputsDown.begin() + plat::NUM_SCAN_CODES;
    return std::find(m_bInputsDown.begin(), keysEnd, true) != keysEnd;
}

void CCommandMgr::SetInputDown(int iInput, bool bDown) {
    if (IsInputCode(iInput)) {
        m_bInputsDown[iInput] = bDown;
    }
}

void CCommandMgr::SetKeys(const plat::KeyboardState &keys) {
    for (int i = 0; i < plat::NUM_SCAN_CODES; ++i) {
        m_bInputsDown[i] = keys[i] & plat::INPUT_DOWN;
    }
}
