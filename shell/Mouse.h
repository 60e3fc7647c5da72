// shell/Mouse.h: mouse motion as accumulated angles, and the timer that drives all input polling
#pragma once

#include <array>

#include "platform/os/NoCopy.h"
#include "platform/window/Window.h"

constexpr int MAX_MOUSE_BUTTONS = 4;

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
    void Init(plat::WindowHandle hWnd);
    void Release();

    // Carry the angles and buttons across a device loss or a visit to the menu.
    void SaveState() { m_SavedState = m_State; }
    void RestoreState() { m_State = m_SavedState; }

    strMouseState m_State;
    strMouseState m_SavedState;
};

extern EMouse g_Mouse;
