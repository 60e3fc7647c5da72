// game/TractorEngine.h: the engine, the gearbox and the drive of the player's tractor
//
// Turns the throttle, the brake and the speed into what the physics tractor is given each frame:
// engine revolutions from speed and gear, a torque curve, an automatic gearbox with one forward
// gear, neutral and reverse, a speed limit by tractor and upgrades, a drive force and a brake
// push. The forces are kept in the units the tuning was made in; DRIVE_TO_PHYSICS carries them
// to the physics layer.
#pragma once

constexpr int GEAR_REVERSE = -1;
constexpr int GEAR_NEUTRAL = 0;
constexpr int GEAR_FORWARD = 1;
constexpr int GEAR_NONE = -2; // no shift pending
constexpr int FORWARD_GEARS = 1;
constexpr float GEAR_RATIOS[FORWARD_GEARS + 2] = {1.0f, 0.0f, 1.0f}; // by gear + 1
constexpr float SHIFT_DELAY = 0.1f;                                  // seconds

constexpr float MAX_REVOLUTIONS = 6000.0f;
constexpr float IDLE_REVOLUTIONS = 900.0f;
constexpr float TORQUE_REVOLUTIONS_LIMIT = 5900.0f;
constexpr float REVERSE_REVOLUTIONS_LIMIT = 4500.0f;
constexpr float REVOLUTIONS_STEP = 500.0f; // between the points of the torque curve
constexpr int TORQUE_POINTS = 13;

// The scale between the tuning and the physics layer, in one place. Read as it stands, the torque
// curve runs out at 5500 rpm, which tractor 0 reaches in its one gear at 10.7 m/s: below its own
// speed limit, so no force could take it there. The engine therefore turns PHYSICS_TO_ENGINE_SPEED
// times as fast as the tuning says for a physics speed (its revolutions only: speed limits and
// thresholds stay in metres a second), and DRIVE_TO_PHYSICS carries the drive force and the brake
// push into the physics world. Calibrated together: tractor 0 without upgrades reaches its limit
// of 12 m/s at full throttle within 20 s, and the over-limit push holds it there.
constexpr float PHYSICS_TO_ENGINE_SPEED = 0.85f;
constexpr float DRIVE_TO_PHYSICS = 10.0f;

// What the engine model needs of the current tractor.
struct strTractorTuning {
    float fDriveFactor = 0.9f; // p
    int iEngineLevel = 0;      // E, 0..2
    int iBrakeLevel = 0;       // B, 0..1
    int iModel = 0;            // m, 0..4
    float fBoostTorque = 0.0f; // x
};

// One frame's controls and state of the tractor.
struct strEngineInput {
    float fThrottle = 0.0f; // 0..1
    float fBrake = 0.0f;    // 0..1
    float fSpeed = 0.0f;    // metres a second
    float fFrameTime = 0.0f;
    bool bMovingForward = false;
    bool bBoost = false;
    bool bRacing = false;
    bool bAutomaticGearbox = true;
};

// What the physics tractor gets, already in the physics layer's units.
struct strDriveCommand {
    bool bDrive = false; // SetTruckDrive with fDrive
    float fDrive = 0.0f;
    bool bPush = false; // PushTruck with fPush
    float fPush = 0.0f;
};

class CTractorEngine {
public:
    void Reset(); // neutral, no shift pending

    void UpdateGearShift(float fFrameTime);
    void UpdateEngine(const strEngineInput &in, const strTractorTuning &tractor);
    strDriveCommand GetDrive(const strEngineInput &in, const strTractorTuning &tractor) const;

    static float GetTorque(float fRevolutions, bool bBoost);
    static float GetSpeedLimit(const strTractorTuning &tractor, bool bBoost);
    // The engine loop's frequency in Hz from the smoothed revolutions.
    float GetSoundFrequency() const;

    bool IsShifting() const { return m_iTargetGear >= GEAR_REVERSE; }

    int m_iGear = GEAR_NEUTRAL;
    int m_iTargetGear = GEAR_NONE;
    float m_fShiftTimer = 0.0f;
    float m_fRevolutions = IDLE_REVOLUTIONS;
    float m_fSmoothedRevolutions = 0.0f; // a fraction of MAX_REVOLUTIONS
    float m_fDriveTorque = 0.0f;
    float m_fDriveForceBase = 0.0f;

private:
    float GetRatio() const;
    float GetRawRevolutions(const strEngineInput &in, float fDriveFactor) const;
    void ChooseGear(const strEngineInput &in, float fRevolutions);
};

// The steering moves toward the input, the less the faster the tractor goes.
float SteerTowards(float fSteering, float fInput, float fSpeed, bool bBoost, float fSteeringSpeed,
                   float fReturnSpeed, float fFrameTime);
