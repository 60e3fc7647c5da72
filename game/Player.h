// game/Player.h: the player's tractor and farmer
#pragma once

#include "game/PlayerCamera.h"
#include "game/TractorEngine.h"
#include "platform/os/NoCopy.h"
#include "render/ScreenPicture.h"
#include "render/TextureID.h"
#include "shell/DV.h"
#include "shell/GameSeam.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"

struct strSound;
struct strTruckSlot;
struct strTractor;

constexpr int MAX_START_PATH = 32;
constexpr int MAX_START_NODE = 35;
constexpr float MAX_STEERING_INPUT = 0.6283185f;
constexpr float RESPAWN_COOLDOWN = 10.0f;
constexpr float PLAYER_SOUND_RANGE = 180.0f;
constexpr int RESULT_LINES = 4;
constexpr int MAX_RESULT_LINE = 256;
constexpr int LOST_RACE = -1;
constexpr int TRACTOR_WHEELS = 4;

class CPlayer : plat::NoCopy {
public:
    static constexpr int NO_COUNTDOWN = -1;
    static constexpr float COUNTDOWN_STEP = 1.0f; // seconds a stage shows

    void Reset();
    void Load();
    void Release();
    void Update();
    // The race's frame: the countdown, the end of the race and its result (Player_Race.cpp).
    void StartCountdown(); // the player has pressed a key after loading
    void UpdateCountdown();
    void CheckFinishMarker();
    void FinishRace(); // the result is applied once: a second call does nothing
    void LoseRace();
    bool EndRace(); // stops the race and its engine sound; false when it was already over
    float GetStartingTimeLeft() const;

    // The farmer and the tractor's details (Player_Farmer.cpp).
    void ApplyFarmerTextures(HOBJECT hFarmer) const;
    void UpdateFarmer();
    void UpdateSteeringWheel();
    void UpdateExhaustAndWheels();
    bool IsGravelAt(const DV *pvPoint) const;

    // In place of the controls and the player's camera while the console's mucha is set.
    void UpdateFlyCamera();

    bool PlaceAtStart();
    void Respawn(bool bBackToStart);
    void OnHitObject(HOBJECT hObject, const DV *pvPoint);
    void OnCarHit(bool bHit, const DV *pvPoint);
    void OnDeleteObject(HOBJECT hObject); // lets go of an object the world deletes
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
    HOBJECT m_hFarmer = nullptr, m_hBuddy = nullptr, m_hHat = nullptr;
    HOBJECT m_hSteeringWheel = nullptr;
    TextureID m_RoadsideTexture = NO_TEXTURE; // looked up at every world start

    // Farmer gestures and the tractor's ground effects.
    float m_fGestureTimer = 0.0f;
    bool m_bGesturePlaying = false;
    int m_iPlaceSeenLast = 0;
    float m_fExhaustTimer = 0.0f, m_fWheelContactTimer = 0.0f;
    bool m_bWheelOnGravel[TRACTOR_WHEELS] = {};
    int m_iWheelsOnGravel = 0; // any but 0: the tractor is on gravel

    // Power-ups, set by the pickups; the timers count down in seconds.
    float m_fRocket = 0.0f, m_fBeansTime = 0.0f, m_fBottle = 0.0f, m_fSecondBoost = 0.0f;
    float m_fOilSpin = 0.0f; // radians still to spin
    float m_fRocketFX = 0.0f, m_fBottleFX = 0.0f, m_fBeansFX = 0.0f;
    float m_fWobblePhase = 0.0f;

    float m_fHitSoundTimer = 0.0f;
    bool m_bKnockedSomething = false;
    bool m_bNearStation = false;
    bool m_bUnderRoof = false;

    float m_fBarrel = 0.0f;
    int m_iCountdown = NO_COUNTDOWN;
    float m_fCountdownTimer = 0.0f;
    float m_fTimeLeft = 0.0f; // of milk-can, buddy and arena tracks
    bool m_bCountdownStarted = false;
    bool m_bRacing = false; // the throttle, the brake and the surface effects act
    bool m_bRaceOver = false;
    bool m_bMovingObjectNearby = false;
    char m_szResult[RESULT_LINES][MAX_RESULT_LINE] = {};
    EScreenPicture m_ResultPicture;
    int m_iResult = 0; // the place, or LOST_RACE

private:
    bool ReadControls(float fFrameTime); // false when the station's menu took over
    void ReadRaceKeys();
    void ReadController();
    void ReadKeyboard(float fFrameTime);
    void UpdateRaceClock(float fFrameTime);
    void UpdatePowerUps(float fFrameTime);
    void SpawnPowerUpEffects(float fFrameTime);
    void UpdateRoofCheck();
    void CheckBlocker();
    void CreateFarmerAndDetails(const strTractor &tractor);
    void ReleaseFarmerAndDetails();
    void PlayKnockSound(const DV &vPoint, float fRange) const;
    void TakeTimeOnBuddyRun(float fSeconds);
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
    bool IsOilSpinning() const; // the body's spin flag
    strEngineInput GetEngineInput(float fFrameTime) const;
    void PlaceTractor(const DV &vPosition, const EOrientation &orientation);
    void FillCameraTrail();

    bool m_bResetLatch = false, m_bCameraLatch = false, m_bMinimapLatch = false;
    bool m_bHornLatch = false;
    bool m_bNextTrackLatch = false, m_bPreviousTrackLatch = false;
};

extern CPlayer g_Player;
