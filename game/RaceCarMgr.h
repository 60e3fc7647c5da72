// game/RaceCarMgr.h: the computer-driven tractors: opponents that race the player, and the
// traffic that drives the other way on tracks without opponents
//
// Each car is a vehicle object with a physics tractor built on it, a farmer at the wheel, maybe a
// hat, and a steering wheel. A car drives with its physics on; with it off it is placed on its
// path by hand (RaceCarMgr_Placement.cpp). The files split the manager by its jobs: the race
// (RaceCarMgr.cpp), driving (_Drive), recovery of stuck cars (_Recovery), knocks (_Knocks), and
// placement, the driver rig, sounds and effects (_Placement).
#pragma once

#include <cstddef>

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"

struct strSound;
struct strTruckSlot;

constexpr int MAX_RACE_CARS = 8;
constexpr int MAX_RACE_CAR_PATH = 35; // terminator included
constexpr int RACE_LAPS = 3;          // the player's third wrap over the path's start ends the race

enum ERaceCarKind : int {
    RACE_CAR_TRAFFIC = 0,  // "CivilianCar%i", on the opposite path
    RACE_CAR_OPPONENT = 1, // "EnemyTruck%i", on the player's path
};

// One car. Every field is cleared when a car is created in the slot.
struct strRaceCar {
    bool m_bUsed = false;
    int m_iSlot = 0;
    int m_iKind = RACE_CAR_TRAFFIC;
    float m_fTimeSincePlaced = 0.0f; // traffic; starts below 0
    float m_fUpsideDownTime = 0.0f;
    float m_fLookAheadTimer = 0.0f;
    float m_fFartTime = 0.0f, m_fFartPuffTimer = 0.0f;
    float m_fRocketTime = 0.0f, m_fRocketPuffTimer = 0.0f;
    float m_fTimeSincePickup = 0.0f;
    float m_fProjectionTimer = 0.0f;
    DV m_vProjectedAt{}; // where the car was at the last projection
    bool m_bKnocked = false;
    DV m_vPathPoint{};      // on the path at the car's distance
    DV m_vPathPointAhead{}; // 4 units further
    float m_fSteering = 0.0f; // -0.5..0.5; below 0 turns left
    float m_fPathHeight = 0.0f;
    bool m_bSharpTurnAhead = false;
    bool m_bBlinking = false;
    float m_fBlinkTime = 0.0f, m_fBlinkToggleTimer = 0.0f;
    bool m_bBlinkPhase = false;
    float m_fReversingTime = 0.0f;
    float m_fHeadingAgreement = 0.0f; // 1 when the nose runs along the path
    float m_fStandingTime = 0.0f;
    float m_fBonusSpeed = 0.0f;
    char m_szPath[MAX_RACE_CAR_PATH] = {};
    double m_dPathLength = 0.0;
    float m_fPlayerDistance = 0.0f; // straight line
    HOBJECT m_hVehicle = nullptr;
    strTruckSlot *m_pTruck = nullptr;
    HOBJECT m_hFarmer = nullptr, m_hHat = nullptr, m_hSteeringWheel = nullptr;
    EOrientation m_Orientation;
    strSound *m_pEngineSound = nullptr;
    DV m_vPosition{};
    DV m_vForward{}; // the tractor's right: the models' nose is their local -X axis
    int m_iLaps = 1;
    double m_dDistance = 0.0; // along the path from its start node
    double m_dLastGoodDistance = 0.0;
    double m_dLaneOffset = 0.0, m_dAimOffset = 0.0;
    bool m_bPlayersPath = false;
    double m_dSpeed = 0.0, m_dTargetSpeed = 0.0;
    double m_dPathGap = 0.0; // between the player's and the car's distances
    bool m_bPlayerAhead = false;
    bool m_bPhysicsOn = false;
    float m_fTimeSincePhysicsOn = 0.0f;
    float m_fTargetSpeedTimer = 0.0f, m_fGravelDustTimer = 0.0f, m_fExhaustTimer = 0.0f;
    float m_fEngineSoundRetry = 0.0f; // a sound that failed is tried again once this runs out
    bool m_bHatSocketReported = false;  // a missing socket is reported once a car
    unsigned char m_bySocketsReported = 0; // one bit for each wheel socket
};

class CRaceCarMgr : plat::NoCopy {
public:
    // The race (RaceCarMgr.cpp)
    void Setup(); // each frame after the level start's frame 202 until it sets m_bSetUp
    void CreateOpponent(int iSlot, double dDistance, bool bPlayersPath, int iKind);
    void Update();
    void Reset(); // at world start
    void Release();
    void ReleaseCar(strRaceCar *pCar);
    void FindSpawnPoint(DV *pvPosition, EOrientation *pOrientation) const;
    void UpdatePlaces();

    // Driving (RaceCarMgr_Drive.cpp)
    void DriveOpponent(strRaceCar *pCar);
    void DriveTraffic(strRaceCar *pCar);
    void ProjectOnPath(strRaceCar *pCar);
    bool IsSharpTurnAhead(strRaceCar *pCar);
    bool OpponentTargetSpeed(strRaceCar *pCar);
    bool TrafficTargetSpeed(strRaceCar *pCar);
    void Steer(strRaceCar *pCar);

    // Recovery (RaceCarMgr_Recovery.cpp)
    void CheckOpponent(strRaceCar *pCar);
    void StartBlinking(strRaceCar *pCar);
    void UpdateBlinking(strRaceCar *pCar);
    void CheckTrafficDistance(strRaceCar *pCar);
    void TeleportTraffic(strRaceCar *pCar);

    // Knocks (RaceCarMgr_Knocks.cpp)
    void TrafficContacts(strRaceCar *pCar);
    void OpponentContacts(strRaceCar *pCar);
    static void SpawnImpact(const DV *pvPoint, bool bBurst);

    // Placement, driver rig, sounds and effects (RaceCarMgr_Placement.cpp)
    void PlaceOnGround(strRaceCar *pCar, DV vPoint, const EOrientation &pathFrame);
    void PlaceTrafficOnPath(strRaceCar *pCar);
    void PlaceOpponentOnPath(strRaceCar *pCar);
    void ResumeOpponentPhysics(strRaceCar *pCar);
    void ResumeTrafficPhysics(strRaceCar *pCar);
    void SuspendPhysics(strRaceCar *pCar);
    void UpdateDriverRig(strRaceCar *pCar);
    void UpdateEngineSound(strRaceCar *pCar);
    void UpdateWheelSockets(strRaceCar *pCar);
    void GravelDust(strRaceCar *pCar, DV vPoint);
    void ExhaustSmoke(strRaceCar *pCar);
    void UpdateEffects(strRaceCar *pCar);
    static void RandomPaint(float fColour[3]);

    float m_fFrameTime = 0.0f;
    double m_dFrameTime = 0.0;
    bool m_bActive = false;
    double m_dPlayerPreviousDistance = 0.0;
    float m_fTimeSinceTeleport = 0.0f;
    strRaceCar m_Cars[MAX_RACE_CARS];
    bool m_bSetUp = false;
    int m_iPlayerPlace = -1;
    int m_iCompetitors = -1;
    int m_iPlayerLap = 1;
    DV m_vPathDirectionAtPlayer{};
    bool m_bRaceStarted = false; // the countdown has run out: cars get drive force
    int m_iTrafficKnocks = 0;    // rewarded frames of ramming traffic, over the whole game

private:
    bool CreateCar(strRaceCar *pCar, int iSlot, double dDistance, int iKind);
    bool CreateVehicle(strRaceCar *pCar, int iKind);
    void CreateDriver(strRaceCar *pCar);
    void SetCarPath(strRaceCar *pCar, bool bPlayersPath);
    void CreateTraffic(double dPlayerOnOpposite);
    bool CountPlayerLap();
    void UpdateCar(strRaceCar *pCar);
    void UpdatePhysicsOff(strRaceCar *pCar);
    void ApplyDrive(strRaceCar *pCar, double dError, double dDriveScale, double dPushScale);
    double FindBlinkPlace(const strRaceCar *pCar, double dDistance) const;
    bool IsBlinkBlocked(const strRaceCar *pCar) const;
    void ShowCar(const strRaceCar *pCar, bool bVisible) const;
    bool FindTeleportSpot(const strRaceCar *pCar, double *pdSpot) const;
    void FarmerGesture(const strRaceCar *pCar) const;
};

// The race clock's text: "mm", ":ss" and ".hh" with room for their terminators. Negative times
// read as 0; minutes above 99 take as many digits as they need, up to the size of the buffer.
constexpr int RACE_TIME_PART = 12;
constexpr int RACE_TIME_TEXT = 3 * RACE_TIME_PART;
void SplitRaceTime(float fSeconds, char (&szMinutes)[RACE_TIME_PART],
                   char (&szSeconds)[RACE_TIME_PART], char (&szHundredths)[RACE_TIME_PART]);
void FormatRaceTime(float fSeconds, char (&szOut)[RACE_TIME_TEXT]);

extern CRaceCarMgr g_RaceCarMgr;
