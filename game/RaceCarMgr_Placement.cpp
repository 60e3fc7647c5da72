// The per-car services: placing a car on the ground while its physics is off, the physics
// switches, the farmer, hat and steering wheel on their sockets, the engine sound, the dust and
// smoke, the pickups' effects on an opponent, and the paint.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/SoundMgr.h"
#include "characters/SkinMesh.h"
#include "game/Player.h"
#include "game/RaceCarMgr.h"
#include "game/RaceCarShared.h"
#include "physics/PhysXEngineMgr.h"
#include "platform/os/Random.h"
#include "render/FXMgr.h"
#include "shell/Console.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

// Poses the parts of a car and switches its physics on and off. PlaceTrafficOnPath and
// PlaceOpponentOnPath compute a point and a frame from the path, PlaceOnGround fits them to the
// road, and the Resume methods hand the car to the physics truck. m_bPhysicsOn tells which side
// moves the car, and the Resume methods do nothing but restart the timer when it is already set.
// The rig, sound and effect methods then read the vehicle's sockets, so they depend on the vehicle
// having its pose for the frame.
constexpr float GROUND_PROBE_DEPTH = 164.0f;
constexpr float PLACE_SMOOTHING = 0.8f;
constexpr float TURN_RATE = 2.6f, MIN_TURN = 0.02f, MAX_TURN = 0.9f;
constexpr float OPPONENT_PLACED_LIMIT = 2.0f; // physics comes on at the latest after this

constexpr const char *ENGINE_SOUND = "sounds\\engine_idle03.wav";
constexpr float ENGINE_SOUND_RANGE = 40.0f;
constexpr float ENGINE_SOUND_RETRY = 1.0f; // seconds between two tries of a sound that failed
constexpr float ENGINE_IDLE_HZ = 26000.0f, ENGINE_RISE_HZ = 64000.0f;

constexpr const char *WHEEL_SOCKETS[] = {"kolo_lp", "kolo_pp", "kolo_lt", "kolo_pt"};
constexpr float WHEEL_DUST_DROP = 0.25f;
constexpr float EFFECTS_NEAR_PLAYER = 60.0f;
constexpr float GRAVEL_DUST_PERIOD = 0.2f, EXHAUST_PERIOD = 0.02f;

constexpr float ROCKET_NEAR_PLAYER = 80.0f, ROCKET_SPEED = 4.0f;
constexpr float ROCKET_PUFF_PERIOD = 0.03f, ROCKET_PUFF_BACK = 0.2f;
constexpr float FART_PUFF_PERIOD = 0.1f;
constexpr float SPIN_RATE = 5.0f;

constexpr float STEERING_POSE_SCALE = 0.5f / 0.414f; // full lock holds the pose at 0.604 s

constexpr unsigned char PAINTS[32][3] = {
    {230, 23, 23},   {153, 14, 14},   {87, 8, 8},      {233, 59, 0},    {159, 40, 0},
    {2, 2, 2},       {76, 76, 76},    {120, 120, 120}, {172, 172, 172}, {250, 250, 250},
    {255, 204, 0},   {241, 136, 0},   {113, 67, 8},    {66, 47, 23},    {238, 207, 0},
    {184, 169, 66},  {128, 217, 0},   {119, 144, 65},  {53, 90, 0},     {22, 35, 2},
    {88, 105, 63},   {0, 90, 11},     {0, 90, 83},     {25, 127, 185},  {14, 0, 64},
    {0, 43, 204},    {15, 30, 88},    {45, 16, 120},   {116, 19, 152},  {199, 147, 202},
    {199, 217, 223}, {210, 209, 209},
};

// The object takes the pose of a socket of another; false when that has no such socket.
bool PoseAtSocket(HOBJECT hObject, HOBJECT hOwner, const char *szSocket, DV *pvPos,
                  EOrientation *pOrientation) {
    if (!IsLive(hOwner) || !g_Engine.GetSocketDV(hOwner, szSocket, pvPos, pOrientation)) {
        return false;
    }
    // The pose is still handed back, with true, when there is no live object to move.
    if (IsLive(hObject)) {
        g_Engine.SetObjectPositionAndOrientation(hObject, pvPos, pOrientation, false);
    }
    return true;
}

} // namespace

void CRaceCarMgr::PlaceOnGround(strRaceCar *pCar, DV vPoint, const EOrientation &pathFrame) {
    // A blinking car was already put in place by StartBlinking and must stay there until
    // UpdateBlinking releases it.
    if (pCar->m_bBlinking || !IsLive(pCar->m_hVehicle)) {
        return;
    }
    const DV F = UnitOrZero(pathFrame.m_vForward);
    DV vOld{};
    g_Engine.GetObjectPosition(pCar->m_hVehicle, &vOld);
    // The normal starts out upright and is set upright again if the probe gives zero, because the
    // frame below cannot be built on a zero vector.
    DV N = plat::AXIS_Y;
    DropToRoad(vPoint, GROUND_PROBE_DEPTH, &vPoint, &N);
    if (N == DV()) {
        N = plat::AXIS_Y;
    }
    const bool bSmooth = g_Player.m_bRacing && !pCar->m_bPhysicsOn;
    if (bSmooth) {
        // Covers 80 per cent of the way in each call: from 10 towards 20 the car lands on 18.
        // Outside the race it goes straight to the point.
        vPoint = vOld + (vPoint - vOld) * PLACE_SMOOTHING;
    }
    pCar->m_vPosition = vPoint;
    g_Engine.SetObjectPosition(pCar->m_hVehicle, &vPoint, false);

    EOrientation target;
    // Taking away the part of F along the normal lays the heading in the ground plane, so the car
    // tilts with the slope. The result is zero when F is parallel to the normal.
    DV vForward = UnitOrZero(F - N * plat::Dot(F, N));
    if (vForward == DV()) {
        vForward = plat::AXIS_Z; // a frame along the normal: any upright heading
    }
    target.SetForwardUp(&vForward, &N);
    target.UpdateFromQuaternion();
    if (pCar->m_iKind == RACE_CAR_OPPONENT && !pCar->m_bPhysicsOn) {
        // An opponent's frame arrives with forward along the path, while the vehicle carries its
        // nose on another axis, hence the quarter turn. Traffic passes a frame that is already
        // turned.
        target.RotateAxis(&N, std::numbers::pi_v<float> / 2.0f);
    }
    EOrientation current = target;
    if (g_Player.m_bRacing) {
        g_Engine.GetObjectOrientation(pCar->m_hVehicle, &current);
        // The share of the turn made in one call follows the frame time within limits: 0.02 s
        // gives 0.052, 0.005 s gives 0.013 and is raised to 0.02, and 0.5 s is cut to 0.9.
        current.SlerpTo(&target.m_Quaternion,
                        std::clamp(m_fFrameTime * TURN_RATE, MIN_TURN, MAX_TURN));
    }
    g_Engine.SetObjectOrientation(pCar->m_hVehicle, &current);
    pCar->m_Orientation = current;
    // The wheel sockets are read from the engine, so the position and orientation must be set
    // before this.
    UpdateWheelSockets(pCar);
    pCar->m_vForward = UnitOrZero(current.m_vForward);
}

void CRaceCarMgr::PlaceTrafficOnPath(strRaceCar *pCar) {
    pCar->m_fTimeSincePhysicsOn += m_fFrameTime;
    pCar->m_fTimeSincePlaced += m_fFrameTime;
    DV P{}, D = plat::AXIS_Z;
    g_BezierMgr.GetPointAtDistance(pCar->m_szPath, pCar->m_dDistance, &P, &D);
    EOrientation along;
    along.InitFromForward(&D);
    const DV R = UnitOrZero(along.m_vRight);
    P += R * static_cast<float>(pCar->m_dLaneOffset);
    EOrientation O;
    // The path's right becomes the frame's forward axis, the layout that Steer expects. Setting it
    // on the vehicle first makes the slerp in PlaceOnGround start from this heading, not from the
    // old one.
    O.InitFromForward(&R);
    g_Engine.SetObjectOrientation(pCar->m_hVehicle, &O);
    PlaceOnGround(pCar, P, O);
    ResumeTrafficPhysics(pCar);
}

void CRaceCarMgr::PlaceOpponentOnPath(strRaceCar *pCar) {
    pCar->m_fTimeSincePhysicsOn += m_fFrameTime;
    // Past the limit the car is no longer moved to the path; physics takes over from where it is.
    if (pCar->m_fTimeSincePhysicsOn > OPPONENT_PLACED_LIMIT) {
        ResumeOpponentPhysics(pCar);
        return;
    }
    DV P{}, D = plat::AXIS_Z;
    g_BezierMgr.GetPointAtDistance(pCar->m_szPath, pCar->m_dDistance, &P, &D);
    EOrientation O;
    O.InitFromForward(&D);
    // Shifts the car sideways from the path's line into its lane; a positive offset goes to the
    // right.
    P += UnitOrZero(O.m_vRight) * static_cast<float>(pCar->m_dLaneOffset);
    PlaceOnGround(pCar, P, O);
    ResumeOpponentPhysics(pCar);
}

void CRaceCarMgr::ResumeOpponentPhysics(strRaceCar *pCar) {
    // Restarted even when physics is already on, because the contact code relies on this to open a
    // new bonus window.
    pCar->m_fTimeSincePhysicsOn = 0.0f;
    if (pCar->m_bPhysicsOn) {
        return;
    }
    pCar->m_bPhysicsOn = true;
    g_PhysXEngineMgr.ResumeTruckPhysics(pCar->m_pTruck, nullptr);
    g_PhysXEngineMgr.SetWheelMaterial(pCar->m_pTruck);
}

// Unlike the opponents' version, this one creates the truck on first use. The new truck is
// suspended at once, so that first use and later ones go through the same resume call.
void CRaceCarMgr::ResumeTrafficPhysics(strRaceCar *pCar) {
    pCar->m_fTimeSincePhysicsOn = 0.0f;
    if (pCar->m_bPhysicsOn) {
        return;
    }
    if (!pCar->m_pTruck) {
        pCar->m_pTruck = g_PhysXEngineMgr.AddTruck(pCar->m_hVehicle);
        g_PhysXEngineMgr.SuspendTruckPhysics(pCar->m_pTruck);
    }
    pCar->m_bPhysicsOn = true;
    g_PhysXEngineMgr.ResumeTruckPhysics(pCar->m_pTruck, nullptr);
}

void CRaceCarMgr::SuspendPhysics(strRaceCar *pCar) {
    g_PhysXEngineMgr.SuspendTruckPhysics(pCar->m_pTruck);
    pCar->m_bPhysicsOn = false;
}

void CRaceCarMgr::UpdateDriverRig(strRaceCar *pCar) {
    DV vPos{};
    EOrientation orientation;
    PoseAtSocket(pCar->m_hFarmer, pCar->m_hVehicle, "farmer", &vPos, &orientation);
    if (IsLive(pCar->m_hFarmer)) {
        // The sign of the steering picks the animation and its size picks the time in it: -0.2
        // shows "w_lewo" at about 0.24 s. The time is set outright in each call, so the pose
        // follows the steering and does not play on.
        g_Engine.SetAnimation(pCar->m_hFarmer, pCar->m_fSteering < 0.0f ? "w_lewo" : "w_prawo",
                              false, 0.0f);
        g_Engine.SetAnimationTime(pCar->m_hFarmer, false,
                                  std::fabs(pCar->m_fSteering * STEERING_POSE_SCALE));
        if (ESkinMesh *pSkin = pCar->m_hFarmer->GetSkinMesh()) {
            // The hat below is placed on a socket of the farmer, so his matrices must match the
            // new pose first.
            pSkin->UpdateMatrices();
        }
    }
    PoseAtSocket(pCar->m_hSteeringWheel, pCar->m_hVehicle, "kierownica", &vPos, &orientation);
    if (!IsLive(pCar->m_hFarmer) || !IsLive(pCar->m_hHat)) {
        return;
    }
    if (!PoseAtSocket(pCar->m_hHat, pCar->m_hFarmer, "czapka", &vPos, &orientation)) {
        if (!pCar->m_bHatSocketReported) {
            g_Console.Print("czapka socket failed!");
            pCar->m_bHatSocketReported = true; // once a car: it would repeat every frame
        }
        g_Engine.SetObjectPositionAndOrientation(pCar->m_hHat, &vPos, &orientation, false);
    }
}

void CRaceCarMgr::UpdateEngineSound(strRaceCar *pCar) {
    if (!pCar->m_pEngineSound) {
        // A sound that could not be created is tried again once a second and not in every frame.
        pCar->m_fEngineSoundRetry -= m_fFrameTime;
        if (pCar->m_fEngineSoundRetry > 0.0f) {
            return;
        }
        pCar->m_pEngineSound = g_SoundMgr.CreateSound3DAt(ENGINE_SOUND, &pCar->m_vPosition,
                                                          ENGINE_SOUND_RANGE, true, true, true);
        if (!pCar->m_pEngineSound) {
            pCar->m_fEngineSoundRetry = ENGINE_SOUND_RETRY;
            return;
        }
    }
    g_SoundMgr.SetSoundPosition(pCar->m_pEngineSound, &pCar->m_vPosition);
    // The frequency rises with the square of the speed: 26000 at rest, 42000 at speed 5 and 90000
    // at speed 10.
    const float fRatio = static_cast<float>(pCar->m_dSpeed) * 0.1f;
    g_SoundMgr.SetFrequency(pCar->m_pEngineSound, ENGINE_IDLE_HZ + ENGINE_RISE_HZ * fRatio * fRatio);
}

void CRaceCarMgr::UpdateWheelSockets(strRaceCar *pCar) {
    for (size_t i = 0; i < std::size(WHEEL_SOCKETS); i++) {
        DV vSocket{};
        if (!g_Engine.GetSocketDV(pCar->m_hVehicle, WHEEL_SOCKETS[i], &vSocket, nullptr)) {
            // One bit for each wheel, so the third socket uses the value 4 and a missing one does
            // not silence the report of another.
            const unsigned char bBit = static_cast<unsigned char>(1u << i);
            if (!(pCar->m_bySocketsReported & bBit)) {
                g_Console.Print2("Brak socketu ", WHEEL_SOCKETS[i]);
                pCar->m_bySocketsReported |= bBit; // once a car, not every frame
            }
            continue;
        }
        GravelDust(pCar, vSocket - DV(0.0f, WHEEL_DUST_DROP, 0.0f));
    }
}

void CRaceCarMgr::GravelDust(strRaceCar *pCar, DV vPoint) {
    pCar->m_fGravelDustTimer -= m_fFrameTime;
    if (pCar->m_fGravelDustTimer > 0.0f || pCar->m_fPlayerDistance > EFFECTS_NEAR_PLAYER) {
        return;
    }
    // The wheels share this timer, and it restarts before the gravel test, so a wheel on plain
    // road uses up the turn as well.
    pCar->m_fGravelDustTimer = GRAVEL_DUST_PERIOD;
    if (g_Player.IsGravelAt(&vPoint)) {
        g_FXMgr.SpawnByName("zwir", &vPoint, nullptr);
    }
}

void CRaceCarMgr::ExhaustSmoke(strRaceCar *pCar) {
    pCar->m_fExhaustTimer -= m_fFrameTime;
    if (pCar->m_fExhaustTimer > 0.0f || pCar->m_fPlayerDistance > EFFECTS_NEAR_PLAYER) {
        return;
    }
    // Restarted before the socket is looked up, so a vehicle without the socket is asked again
    // only after the period.
    pCar->m_fExhaustTimer = EXHAUST_PERIOD;
    DV vPipe{};
    if (g_Engine.GetSocketDV(pCar->m_hVehicle, "rura", &vPipe, nullptr)) {
        g_FXMgr.SpawnByName("dymek_rura", &vPipe, nullptr);
    }
}

// Runs down the pickup times of an opponent. The vehicle is dereferenced below without a check, so
// this may be called only for a car that has one. OpponentTargetSpeed adds speed for as long as
// m_fRocketTime stays above 0.1.
void CRaceCarMgr::UpdateEffects(strRaceCar *pCar) {
    const float dt = m_fFrameTime;
    pCar->m_fTimeSincePickup += dt;

    pCar->m_fRocketTime = std::max(0.0f, pCar->m_fRocketTime - dt);
    if (pCar->m_fRocketTime > 0.0f) {
        pCar->m_fRocketPuffTimer -= dt;
        DV vPipe{};
        // The puff timer restarts only when a puff is spawned. For a car that was too slow or too
        // far away it stays below zero, and the puffs begin in the first frame that meets every
        // condition.
        if (pCar->m_fRocketPuffTimer < 0.0f && pCar->m_dSpeed > ROCKET_SPEED &&
            pCar->m_fPlayerDistance < ROCKET_NEAR_PLAYER &&
            g_Engine.GetSocketDV(pCar->m_hVehicle, "rura", &vPipe, nullptr)) {
            pCar->m_fRocketPuffTimer = ROCKET_PUFF_PERIOD;
            g_FXMgr.SpawnByName("e_rakieta_pocisk", &vPipe, nullptr);
            const DV vBehind = vPipe - pCar->m_vForward * ROCKET_PUFF_BACK;
            g_FXMgr.SpawnByName("e_rakieta_pocisk", &vBehind, nullptr);
        }
    }

    pCar->m_fFartTime = std::max(0.0f, pCar->m_fFartTime - dt);
    if (pCar->m_fFartTime > 0.0f) {
        pCar->m_fFartPuffTimer -= dt;
        DV vWheel{};
        if (pCar->m_fFartPuffTimer < 0.0f &&
            g_Engine.GetSocketDV(pCar->m_hVehicle, "kierownica", &vWheel, nullptr)) {
            pCar->m_fFartPuffTimer = FART_PUFF_PERIOD;
            g_FXMgr.SpawnByName("piard_emiter", &vWheel, nullptr);
        }
    }

    strObject &vehicle = *pCar->m_hVehicle;
    if (vehicle.m_bSpinning) {
        // Counts down by 5 a second, so an angle of 10 lasts two seconds. CheckOpponent does not
        // time reversing while the angle is above zero.
        vehicle.m_fSpinAngle -= SPIN_RATE * dt;
        if (vehicle.m_fSpinAngle <= 0.0f) {
            vehicle.m_fSpinAngle = 0.0f;
            vehicle.m_bSpinning = false;
        }
    }
}

void CRaceCarMgr::RandomPaint(float fColour[3]) {
    // The mask 31 yields 0 to 31, which fits the 32 rows exactly. It must change with the table,
    // and it works only for a power of two.
    const unsigned char *pRow = PAINTS[plat::Random() & 31];
    for (int i = 0; i < 3; i++) {
        fColour[i] = static_cast<float>(pRow[i]) / 255.0f;
    }
}
