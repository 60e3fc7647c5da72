// game/PlayerCamera.h: where the player's camera stands during a race
//
// A fly-around of the tractor during the countdown, then the cockpit view (mode 1, and the
// mode 0 of an old key-binding file), a chase camera close behind (2) or further back (3), and a
// backward view while the look-back key is held. The chase camera leans with the steering,
// swings toward the recent direction of travel, pulls back with speed and sways on the move.
#pragma once

#include "game/CameraTrail.h"
#include "render/Camera.h"
#include "shell/DV.h"
#include "shell/Orientation.h"

constexpr int SPEEDS_FOR_FOV = 8;

// What the camera needs of the tractor in this frame.
struct strCameraTractor {
    DV vPosition{};                              // the player's position
    DV vForward{}, vRight{}, vUp{};              // the player's axes
    DV vSmoothedForward{}, vSmoothedRight{};     // of the smoothed orientation
    DV vWheelsCentre{};                          // of the physics tractor's four wheels
    DV vVehiclePosition{};                       // of the visible tractor
    DV vVehicleForward{};                        // the visible tractor's own forward vector
    DV vCockpit{};                               // its "kamera" socket
    float fSteering = 0.0f;
    float fSpeed = 0.0f;
    float fTruckSpeed = 0.0f; // as the physics slot keeps it; 0 without a truck
    bool bBoost = false;
    bool bMovingForward = false;
    bool bOilSpin = false;
};

class CPlayerCamera {
public:
    void Reset();

    // bFlyAround: the countdown stage is 0 or more, or the countdown has not been started.
    void Update(const strCameraTractor &tractor, int iCountdown, bool bFlyAround, int iMode,
                bool bLookBack, float fFrameTime);
    // The developer's fly camera: turned by the mouse's angles, it moves from vFrom along its
    // forward axis by fAhead (1 forward, -1 back) and along its right axis by fAside (1 right,
    // -1 left), fSpeed units a second.
    void Fly(const DV &vFrom, float fYaw, float fPitch, float fAhead, float fAside, float fSpeed,
             float fFrameTime);
    // bCountdown: the countdown stage is 0 or more.
    void UpdateFieldOfView(bool bCountdown, int iMode, float fSpeed, bool bBoost,
                           float fConfigured, float fFrameTime);

    DV m_vPosition{};
    DV m_vTarget{};
    EOrientation m_Orientation;
    float m_fOffset = 2.0f; // 2 or 4 by mode
    bool m_bChanged = false;
    float m_fSideLag = 0.0f;
    float m_fSwayPhase = 0.0f;
    float m_fSwayRate = 10.0f;
    float m_fSwayAmount = 0.0f;
    float m_fPullBack = 0.0f;
    bool m_bReverse = false;
    float m_fSpeeds[SPEEDS_FOR_FOV] = {};
    float m_fFOV = DEFAULT_FOV; // the current field-of-view factor
    double m_dDriftPush = 0.0;  // for the physics tractor's rear wheels, from the chase camera
    CCameraTrail m_Trail;

private:
    void FlyAround(const strCameraTractor &tractor, int iCountdown);
    void LookBack(const strCameraTractor &tractor);
    void Cockpit(const strCameraTractor &tractor);
    void Chase(const strCameraTractor &tractor, int iMode, float fFrameTime);
    void Sway(float fSpeed, float fFrameTime);
    void UpdateReverseFlag(const strCameraTractor &tractor);
    DV GetSwing(const strCameraTractor &tractor) const;
};
