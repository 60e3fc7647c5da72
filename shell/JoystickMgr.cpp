/*
 * Opens the attached game controllers, turns the selected one's axes and buttons into steering,
 * throttle and command input, and plays force effects on it. Init fills the list, SelectController
 * picks an entry, and each Poll then reads it and hands the result to ApplyState. Effects are
 * created on one controller, so they are released before another is selected or the controllers
 * are destroyed. The spring and the surface effects take turns through m_iSurfaceGroup.
 */
#include "shell/JoystickMgr.h"

#include "platform/input/EffectFile.h"
#include "platform/os/Random.h"
#include "shell/CommandMgr.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/GameSeam.h"

std::unique_ptr<plat::InputSystem> g_pDirectInput;
EJoystickMgr g_JoystickMgr;

namespace {

// Asked of the controller as its range and divided out again in ApplyState, so a reading of -500
// becomes -0.5.
constexpr int32_t AXIS_LIMIT = 1000;

// Indexed by the FORCE_GROUP_ values from 0 up, so the order must follow that enum.
constexpr const char *EFFECT_FILES[NUM_FORCE_GROUPS] = {
    "effects\\ff\\slizg.ffe", "effects\\ff\\zwir.ffe", "effects\\ff\\spring.ffe",
    "effects\\ff\\hit0.ffe",  "effects\\ff\\hit1.ffe", "effects\\ff\\hitbig.ffe",
};

} // namespace

void EJoystickMgr::Init(plat::WindowHandle hWindow) {
    m_hWindow = hWindow;
    g_pDirectInput = plat::InputSystem::Create();
    if (!g_pDirectInput) {
        AppendLineToFile("Could not create Direct Input main object!");
        return;
    }

    for (const int iId : g_pDirectInput->ListJoysticks()) {
        if (GetControllerCount() == MAX_CONTROLLERS) {
            break;
        }
        // One that cannot be opened is skipped and the next takes its place, so an index into the
        // list is not an iId.
        if (std::unique_ptr<plat::Joystick> pController = g_pDirectInput->OpenJoystick(iId)) {
            m_Controllers.push_back(std::move(pController));
        }
    }
    g_Console.Print("Input init OK!");
}

// The effects go before the controllers they were created on, and the controllers before the input
// system that opened them. The empty state releases buttons that were still down.
void EJoystickMgr::Release() {
    ReleaseEffects();
    ApplyState({});
    m_Controllers.clear();
    m_iSelected = NO_CONTROLLER;
    m_hWindow = plat::WindowHandle::None;
    g_pDirectInput.reset();
}

const char *EJoystickMgr::GetControllerName(int iController) const {
    const plat::Joystick *pController = GetController(iController);
    return pController ? pController->GetProductName().c_str() : "*";
}

void EJoystickMgr::SelectController(int iController) {
    ReleaseEffects();
    // Without the empty state a button held on the previous controller would stay down in
    // g_CommandMgr.
    if (plat::Joystick *pPrevious = GetController(m_iSelected)) {
        pPrevious->Unacquire();
        ApplyState({});
    }

    plat::Joystick *pController = GetController(iController);
    if (!pController) {
        return;
    }
    m_iSelected = iController;
    m_bUnplugReported = false;
    pController->SetWindow(m_hWindow);
    pController->SetAxisRange(-AXIS_LIMIT, AXIS_LIMIT);
    g_Console.Print("Device set ok.");
    LoadEffects(pController);
}

void EJoystickMgr::Poll() {
    plat::Joystick *pController = GetController(m_iSelected);
    if (!pController) {
        return;
    }
    // A controller that cannot be read is centred and has every button up.
    plat::JoystickState state;
    if (pController->Poll(&state) != plat::InputResult::Ok) {
        Reacquire(pController);
    }
    ApplyState(state);
}

void EJoystickMgr::StartHitEffect(bool bBig) {
    // The random bit picks FORCE_GROUP_HIT_0 or the value after it, so the two small hits must
    // stay neighbours in the enum.
    StartEffectGroup(bBig ? FORCE_GROUP_BIG_HIT : FORCE_GROUP_HIT_0 + (plat::Random() & 1), 1);
}

void EJoystickMgr::StartSurfaceEffect(int iGroup) {
    StopSurfaceEffect();
    if (!g_pGame->IsPlayerInControl()) {
        return;
    }
    if (plat::ForceEffect *pSpring = GetSpringEffect(); pSpring && pSpring->IsPlaying()) {
        pSpring->Stop();
    }
    // Any other group only silences what was running; the spring comes back at the next
    // UpdateSpringEffect.
    if (iGroup == FORCE_GROUP_SLIDE || iGroup == FORCE_GROUP_GRAVEL) {
        StartEffectGroup(iGroup, plat::FORCE_FOREVER);
        m_iSurfaceGroup = iGroup;
    }
}

void EJoystickMgr::StopSurfaceEffect() {
    if (m_iSurfaceGroup != FORCE_GROUP_NONE) {
        StopEffectGroup(m_iSurfaceGroup);
        m_iSurfaceGroup = FORCE_GROUP_NONE;
    }
}

void EJoystickMgr::UpdateSpringEffect() {
    plat::ForceEffect *pSpring = GetSpringEffect();
    if (pSpring && m_iSurfaceGroup == FORCE_GROUP_NONE && !pSpring->IsPlaying()) {
        pSpring->Start(plat::FORCE_FOREVER);
    }
}

plat::Joystick *EJoystickMgr::GetController(int iController) const {
    const bool bExists = iController >= 0 && iController < GetControllerCount();
    return bExists ? m_Controllers[iController].get() : nullptr;
}

void EJoystickMgr::ApplyState(const plat::JoystickState &state) {
    // A slider that the controller does not have reads as 0.
    const int32_t iThrottle = state.iAxes[plat::JOYSTICK_Y] + state.iAxes[plat::JOYSTICK_SLIDER_0];
    m_fSteering = static_cast<float>(state.iAxes[plat::JOYSTICK_X]) / AXIS_LIMIT;
    // The sum is not clamped: -1000 on the stick and -500 on the slider give -1.5.
    m_fThrottle = static_cast<float>(iThrottle) / AXIS_LIMIT;

    for (int i = 0; i < plat::NUM_JOYSTICK_BUTTONS; ++i) {
        g_CommandMgr.SetInputDown(INPUT_JOYSTICK_BUTTON_0 + i,
                                  state.uButtons[i] & plat::INPUT_DOWN);
    }
}

void EJoystickMgr::Reacquire(plat::Joystick *pController) {
    // Poll comes here on every failed read, so the flag holds the message to one for each
    // selection.
    if (pController->Acquire() == plat::InputResult::Unplugged && !m_bUnplugReported) {
        g_Console.Printf("Game controller unplugged: %s", pController->GetProductName().c_str());
        m_bUnplugReported = true;
    }
}

void EJoystickMgr::LoadEffects(plat::Joystick *pController) {
    for (int iGroup = 0; iGroup < NUM_FORCE_GROUPS; ++iGroup) {
        LoadEffectGroup(pController, iGroup);
        // The stop has to come before the spring is started, or it would silence the spring again.
        StopEffectGroup(iGroup);
        if (iGroup == FORCE_GROUP_SPRING) {
            UpdateSpringEffect();
        }
    }
    // Tells the player that the controller has been taken into use.
    StartHitEffect(false);
}

void EJoystickMgr::LoadEffectGroup(plat::Joystick *pController, int iGroup) {
    for (const plat::EffectDesc &desc : plat::ReadEffectFile(EFFECT_FILES[iGroup])) {
        // The limit counts across the groups in file order: if the first three hold 4, 3 and 3
        // effects, the hit groups stay empty. A failed creation ends only its own file and keeps
        // what was made so far.
        std::unique_ptr<plat::ForceEffect> pEffect =
            m_iEffectCount < MAX_FORCE_EFFECTS ? pController->CreateEffect(desc) : nullptr;
        if (!pEffect) {
            return;
        }
        m_EffectGroups[iGroup].push_back(std::move(pEffect));
        ++m_iEffectCount;
    }
}

void EJoystickMgr::ReleaseEffects() {
    for (auto &group : m_EffectGroups) {
        group.clear();
    }
    m_iEffectCount = 0;
    m_iSurfaceGroup = FORCE_GROUP_NONE;
}

void EJoystickMgr::StartEffectGroup(int iGroup, uint32_t uIterations) {
    for (const auto &pEffect : m_EffectGroups[iGroup]) {
        pEffect->Start(uIterations);
    }
}

void EJoystickMgr::StopEffectGroup(int iGroup) {
    for (const auto &pEffect : m_EffectGroups[iGroup]) {
        pEffect->Stop();
    }
}

plat::ForceEffect *EJoystickMgr::GetSpringEffect() const {
    const auto &group = m_EffectGroups[FORCE_GROUP_SPRING];
    return group.empty() ? nullptr : group.front().get();
}
