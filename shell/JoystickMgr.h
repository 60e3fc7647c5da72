// shell/JoystickMgr.h: the game controllers and their force feedback
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/os/NoCopy.h"

constexpr int MAX_CONTROLLERS = 8;
constexpr int MAX_FORCE_EFFECTS = 10; // of all groups together
constexpr int NO_CONTROLLER = -1;

// The effects of one file, started and stopped together.
enum : int {
    FORCE_GROUP_NONE = -1,
    FORCE_GROUP_SLIDE,
    FORCE_GROUP_GRAVEL,
    FORCE_GROUP_SPRING, // only its first effect is used
    FORCE_GROUP_HIT_0,
    FORCE_GROUP_HIT_1,
    FORCE_GROUP_BIG_HIT,
    NUM_FORCE_GROUPS,
};

// Also the source of the keyboard and the mouse. Null outside EJoystickMgr's Init and Release.
extern std::unique_ptr<plat::InputSystem> g_pDirectInput;

class EJoystickMgr : plat::NoCopy {
public:
    // A selected controller reads only while this window has the focus.
    void Init(plat::WindowHandle hWindow);
    void Release();

    int GetControllerCount() const { return static_cast<int>(m_Controllers.size()); }
    const char *GetControllerName(int iController) const; // "*" when there is no such controller

    // Without such a controller the selection stays as it was, but loses its effects.
    void SelectController(int iController);
    int GetSelectedController() const { return m_iSelected; }

    void Poll();
    float GetSteering() const { return m_fSteering; } // -1..1
    float GetThrottle() const { return m_fThrottle; } // negative is forward; a slider adds to it

    void StartHitEffect(bool bBig);
    void StartSurfaceEffect(int iGroup); // slide or gravel; it takes the place of the spring
    void StopSurfaceEffect();
    void UpdateSpringEffect();
    int GetRunningSurfaceGroup() const { return m_iSurfaceGroup; }

private:
    plat::Joystick *GetController(int iController) const; // null when there is none
    void ApplyState(const plat::JoystickState &state);
    void Reacquire(plat::Joystick *pController);

    void LoadEffects(plat::Joystick *pController);
    void LoadEffectGroup(plat::Joystick *pController, int iGroup);
    void ReleaseEffects();
    void StartEffectGroup(int iGroup, uint32_t uIterations);
    void StopEffectGroup(int iGroup);
    plat::ForceEffect *GetSpringEffect() const; // null when there is none

    plat::WindowHandle m_hWindow = plat::WindowHandle::None;
    std::vector<std::unique_ptr<plat::Joystick>> m_Controllers;
    int m_iSelected = NO_CONTROLLER;
    bool m_bUnplugReported = false;
    float m_fSteering = 0.0f;
    float m_fThrottle = 0.0f;

    std::array<std::vector<std::unique_ptr<plat::ForceEffect>>, NUM_FORCE_GROUPS> m_EffectGroups;
    int m_iEffectCount = 0;
    int m_iSurfaceGroup = FORCE_GROUP_NONE;
};

extern EJoystickMgr g_JoystickMgr;
