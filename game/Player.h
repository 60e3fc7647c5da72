// game/Player.h: the player's tractor and farmer
#pragma once

#include "game/PlayerCamera.h"
#include "game/TractorEngine.h"
#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/GameSeam.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"

struct strSound;
struct strTruckSlot;

constexpr int MAX_START_PATH = 32;
constexpr int MAX_START_NODE = 35;
constexpr float MAX_STEERING_INPUT = 0.6283185f;
constexpr float RESPAWN_COOLDOWN = 10.0f;
constexpr float PLAYER_SOUND_RANGE = 180.0f;

class CPlayer : plat::NoCopy {
public:
    static constexpr int NO_COUNTDOWN = -1;

    void Reset();
    void Load();
    void Release();
    void Update();
    void StartCountdown(); // the player has pressed a key after loading

    bool PlaceAtStart();
    void Respawn(bool bBackToStart);
    void OnHitObject(HOBJECT hObject, const DV *pvPoint);
    // Null szName stops and releases the slot's sound; without a slot a one-shot plays.
    void PlaySound(const char *szName, strSound **ppSlot, bool bLoop, bool bFrequencyControl);

    strPlayerOptions m_Options;

    HOBJECT m_hVehicle = nullptr; // the visible tractor
    HOBJECT m_hBody = nullptr;    // the hidden copy the physics tractor is built on
    strTruckSlot *m_pTruck = nullptr;
    DV m_vPosition{};
    DV m_vSoundPosition{};
    DV m_vPreviousPosition{};
    DV m_vBodyPosition{};
    EOrientation m_BodyOrientation;
    EOrientation m_SmoothedOrientation;
    DV m_vForward = plat::AXIS_Z, m_vRight = plat::AXIS_X, m_vUp = plat::AXIS_Y;
    DV m_vVelocity{}, m_vMoveDirection{}, m_vMoveVelocity{};
    float m_fSpeed = 0.0f; // metres a second
    float m_fThrottle = 0.0f, m_fBrake = 0.0f;
    float m_fSteeringInput = 0.0f, m_fSteering = 0.0f;
    bool m_bInputActive = false;
    bool m_bMovingForward = false;
    bool m_bBoost = false;
    float m_fRespawnCooldown = 0.0f;
    float m_fTimeSinceStart = 0.0f, m_fTimeSinceKnock = 0.0f;
    float m_fRaceClock = 0.0f;
    CTractorEngine m_Engine;
    CPlayerCamera m_Camera;
    strSound *m_pEngineLoop = nullptr;

    char m_szStartPath[MAX_START_PATH] = {};
    char m_szStartNode[MAX_START_NODE] = {};
    double m_dStartProgress = 0.0, m_dPathProgress = 0.0, m_dPathLength = 0.0;
    HOBJECT m_hFinishMarker = nullptr;
    HOBJECT m_hBlocker = nullptr;

    float m_fBarrel = 0.0f;
    int m_iCountdown = NO_COUNTDOWN;
    bool m_bCountdownStarted = false;
    bool m_bRacing = false; // the throttle, the brake and the surface effects act
    bool m_bRaceOver = false;
    bool m_bMovingObjectNearby = false;

    // What the opponents and the traffic use of the player.
    // TODO: the race result, the knock reactions and the power-ups fill these in; until then
    // FinishRace only ends the race and OnCarHit only counts the knock.
    void FinishRace(); // once per race, however often it is asked for
    void OnCarHit(bool bHit, const DV *pvPoint);
    bool IsGravelAt(const DV *pvPoint) const;
    bool m_bKnockedSomething = false;
    // Power-ups and race values that the pickups, the gulls and the skid marks use.
    // TODO: the power-up step counts the timers down and acts on them.
    float m_fRocketTime = 0.0f;
    float m_fBeansTime = 0.0f; // the bean pickup's time left
    float m_fBottleTime = 0.0f;
    float m_fSpinAngle = 0.0f; // radians of oil spin still to turn
    float m_fTimeLeft = 30.0f;
    int m_iWheelsOnGravel = 0; // TODO: counted by the wheel-contact step

private:
    void ReadControls(float fFrameTime);
    void ReadKeyPresses();
    void UpdateGearShift(float fFrameTime);
    void UpdateEngine(float fFrameTime);
    void UpdateDrive(float fFrameTime);
    void UpdatePose(float fFrameTime);
    void UpdateSpeed();
    void UpdateCamera(float fFrameTime);
    void UpdateEngineSound();
    void UpdatePathProgress();
    bool ShouldStepPhysics() const;
    strEngineInput GetEngineInput(float fFrameTime) const;
    void PlaceTractor(const DV &vPosition, const EOrientation &orientation);
    void FillCameraTrail();

    bool m_bResetLatch = false, m_bCameraLatch = false, m_bMinimapLatch = false;
    bool m_bHornLatch = false;
};

extern CPlayer g_Player;
