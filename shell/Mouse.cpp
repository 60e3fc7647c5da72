#include "shell/Mouse.h"

#include <algorithm>

#include "platform/window/Message.h"
#include "render/Camera.h"
#include "render/FocusMgr.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/GameSeam.h"
#include "shell/JoystickMgr.h"

EMouse g_Mouse;

namespace {

constexpr uintptr_t INPUT_TIMER_ID = 0;
constexpr size_t MAX_MOUSE_EVENTS = 1024;

constexpr float MIN_SENSITIVITY = 0.01f;
constexpr double RADIANS_PER_COUNT = 0.01; // at a sensitivity of 1
constexpr double MAX_PITCH = 1.5358899;    // 88 degrees

// While a level starts, the buttons come alive first and the motion later.
constexpr uint32_t FIRST_FRAME_WITH_BUTTONS = 150;
constexpr uint32_t FIRST_FRAME_WITH_MOTION = 200;

bool IsInPlay() {
    return !g_pGame->IsMenuActive() && !g_pGame->IsLoadingScreenShown();
}

// The letterbox of WideScreen means that a cutscene holds the camera.
bool IsMotionIgnored() {
    return IsInPlay() && !g_Camera.m_bLookAtMode &&
           (g_pGame->GetLevelFrame() < FIRST_FRAME_WITH_MOTION || g_Config.WideScreen);
}

double GetVerticalFactor(bool bInvertY) {
    if (g_pGame->IsMenuActive()) {
        return 2.0;
    }
    const double dFactor = g_Config.Difficulty == 0 ? 1.0 : 2.0;
    return bInvertY ? -dFactor : dFactor;
}

} // namespace

void EMouse::Init(plat::WindowHandle hWnd) {
    Release();
    m_hWnd = hWnd;

    // The keyboard and the game controller need the timer even when there is no mouse.
    plat::SetTimer(m_hWnd, INPUT_TIMER_ID, INPUT_TIMER_MILLISECONDS);

    std::unique_ptr<plat::Mouse> pDevice =
        g_pDirectInput ? g_pDirectInput->CreateMouse(MAX_MOUSE_EVENTS) : nullptr;
    if (pDevice && pDevice->SetWindow(m_hWnd)) {
        m_pDevice = std::move(pDevice);
        m_pDevice->Acquire();
    }
}

void EMouse::Release() {
    plat::KillTimer(m_hWnd, INPUT_TIMER_ID);
    m_pDevice.reset();
    ReleaseButtons();
    m_State = {};
}

void EMouse::Update() {
    if (!m_pDevice || !g_FocusMgr.m_bOnFocus) {
        return;
    }
    m_Options.fSensitivity = std::max(m_Options.fSensitivity, MIN_SENSITIVITY);
    ClearMotion();

    if (m_pDevice->TakeEvents(&m_Events) != plat::InputResult::Ok) {
        // The release of a button may be among the lost events.
        ReleaseButtons();
        m_pDevice->Acquire();
        return;
    }

    if (IsInPlay() && g_pGame->GetLevelFrame() < FIRST_FRAME_WITH_BUTTONS) {
        ReleaseButtons();
        m_Events.clear();
    }
    for (const plat::MouseEvent &event : m_Events) {
        ApplyEvent(event);
    }
    if (IsMotionIgnored()) {
        ClearMotion();
    }
    AccumulateMotion();
}

void EMouse::ApplyEvent(const plat::MouseEvent &event) {
    switch (event.iOffset) {
    case plat::MOUSE_X:
        m_State.dMoveX += event.iValue;
        break;
    case plat::MOUSE_Y:
        m_State.dMoveY += event.iValue * GetVerticalFactor(m_Options.bInvertY);
        break;
    case plat::MOUSE_WHEEL:
        m_State.dMoveZ += event.iValue;
        break;
    default:
        SetButton(event.iOffset - plat::MOUSE_BUTTON_0, event.iValue & plat::INPUT_DOWN);
        break;
    }
}

void EMouse::SetButton(int iButton, bool bDown) {
    if (iButton < 0 || iButton >= MAX_MOUSE_BUTTONS) {
        return;
    }
    m_State.bButtons[iButton] = bDown;
    if (iButton < NUM_MOUSE_INPUTS) {
        g_CommandMgr.SetInputDown(INPUT_MOUSE_BUTTON_0 + iButton, bDown);
    }
}

void EMouse::ReleaseButtons() {
    for (int i = 0; i < MAX_MOUSE_BUTTONS; ++i) {
        SetButton(i, false);
    }
}

void EMouse::ClearMotion() {
    m_State.dMoveX = m_State.dMoveY = m_State.dMoveZ = 0.0;
}

void EMouse::AccumulateMotion() {
    const double dScale = m_Options.fSensitivity * RADIANS_PER_COUNT;
    m_State.dYaw += m_State.dMoveX * dScale;
    m_State.dPitch += m_State.dMoveY * dScale;
    m_State.dWheel += m_State.dMoveZ * dScale;

    // In the menu the angles are the place of the cursor, which needs a wider range.
    if (IsInPlay()) {
        m_State.dPitch = std::clamp(m_State.dPitch, -MAX_PITCH, MAX_PITCH);
    }
}
