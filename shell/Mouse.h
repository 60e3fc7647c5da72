// shell/Mouse.h: mouse motion as accumulated angles, and the timer that drives all input polling
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/input/Mouse.h"
#include "platform/os/NoCopy.h"

constexpr int MAX_MOUSE_BUTTONS = 4;
constexpr int INPUT_TIMER_MILLISECONDS = 2;

// Kept with the key bindings in "save\keys.cfg".
struct strMouseOptions {
    bool bInvertY = false;
    float fSensitivity = 0.4f;
};

struct strMouseState {
    std::array<bool, MAX_MOUSE_BUTTONS> bButtons{};

    // Accumulated, in radians.
    double dYaw = 0.0;
    double dPitch = 0.0;
    double dWheel = 0.0;

    // Counts of the last poll.
    double dMoveX = 0.0;
    double dMoveY = 0.0;
    double dMoveZ = 0.0;
};

class EMouse : plat::NoCopy {
public:
    // No input of any kind is polled outside these two, because they start and stop the timer.
    void Init(plat::WindowHandle hWnd);
    void Release();

    void Update();

    // Carry the angles and buttons across a device loss or a visit to the menu.
    void SaveState() { m_SavedState = m_State; }
    void RestoreState() { m_State = m_SavedState; }

    strMouseOptions m_Options;
    strMouseState m_State;
    strMouseState m_SavedState;

private:
    void ApplyEvent(const plat::MouseEvent &event);
    void SetButton(int iButton, bool bDown);
    void ReleaseButtons();
    void ClearMotion();
    void AccumulateMotion();

    plat::WindowHandle m_hWnd = plat::WindowHandle::None;
    std::unique_ptr<plat::Mouse> m_pDevice; // null when the mouse could not be set up
    std::vector<plat::MouseEvent> m_Events; // kept so that a poll allocates nothing
};

extern EMouse g_Mouse;
