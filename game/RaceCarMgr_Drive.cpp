// How a car with its physics on follows its path: projection, look-ahead, steering, target speed,
// and the speed error turned into a drive force or a brake push.
#include <algorithm>
#include <cmath>

#include "game/MainGame.h"
#include "game/Player.h"
#include "game/RaceCarMgr.h"
#include "game/RaceCarShared.h"
#include "game/TrackList.h"
#include "game/TractorEngine.h"
#include "physics/PhysXEngineMgr.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

// Turns a car's place on its path into steering and drive for its physics truck. DriveOpponent and
// DriveTraffic read the pose, ProjectOnPath caches the path points that Steer aims by,
// IsSharpTurnAhead looks for a bend, and a target speed is chosen. The speed error then goes to
// ApplyDrive, and the contact checks follow. Results and timers live in the strRaceCar slot, so
// the projection, the bend flag and the target speed are often carried over from an earlier frame
// instead of being worked out again.
constexpr float PROJECTION_MOVE = 1.0f; // a car that has moved less keeps its projection
constexpr double AHEAD_POINT = 4.0;

constexpr double LOOK_BEHIND = 2.0, LOOK_AHEAD = 32.0;
constexpr int LOOK_SAMPLES = 100;
// The cosine of about 45.6 degrees; a larger angle between two path directions counts as a sharp
// turn.
constexpr float SHARP_TURN_DOT = 0.7f;

constexpr double BONUS_TIME = 5.0; // after the knock that gave it
// Caps the drive side only. An opponent over its target speed brakes on its full error.
constexpr double MAX_OPPONENT_ERROR = 8.0;
constexpr double SLOW_SPEED = 3.0, SLOW_BOOST = 1.6;
constexpr double STANDING_SPEED = 0.25;

// Drive force and brake push per unit of speed error, in the tuning's units (as the player's
// engine, carried to the physics layer by DRIVE_TO_PHYSICS).
constexpr double OPPONENT_DRIVE = 228000.0, OPPONENT_PUSH = 9000000.0;
constexpr double TRAFFIC_DRIVE = 448000.0, TRAFFIC_PUSH = 2000000.0;

// The steering rule was tuned on a physics tractor whose front wheels came round slowly; ours
// follow the value at once, and the rule's full value overshoots into a weave that scrubs the car
// down to a walk. The value kept in the slot (and shown by the driver rig) is the rule's own.
constexpr float STEERING_TO_PHYSICS = 0.5f;

constexpr float TRAFFIC_AIM_AFTER = 8.0f; // traffic drives its lane's centre until then
// Larger than both BONUS_TIME and TRAFFIC_AIM_AFTER, so traffic that waited for the start aims at
// its offset from the first driven frame and gets no bonus.
constexpr float BEFORE_START_PHYSICS_TIME = 10.0f;

bool IsGameStarted() {
    return g_MainGame.m_bStarted;
}

// The vehicle's pose read into the slot, with the distance to the player.
void ReadPose(strRaceCar *pCar) {
    g_Engine.GetObjectPosition(pCar->m_hVehicle, &pCar->m_vPosition);
    g_Engine.GetObjectOrientation(pCar->m_hVehicle, &pCar->m_Orientation);
    pCar->m_vForward = UnitOrZero(pCar->m_Orientation.m_vForward);
    pCar->m_fPlayerDistance = plat::Distance(pCar->m_vPosition, g_Player.m_vPosition);
}

DV PathDirection(const strRaceCar *pCar, double dDistance) {
    DV vDirection{};
    g_BezierMgr.GetPointAtDistance(pCar->m_szPath, dDistance, nullptr, &vDirection);
    return vDirection;
}

} // namespace

// Steer needs the points cached by ProjectOnPath and the new bend flag, so both come before it.
// Steer and OpponentTargetSpeed run before the truck's speed is read and therefore work with the
// speed of the previous frame.
void CRaceCarMgr::DriveOpponent(strRaceCar *pCar) {
    pCar->m_fTimeSincePhysicsOn += m_fFrameTime;
    ReadPose(pCar);
    ProjectOnPath(pCar);
    pCar->m_bSharpTurnAhead = IsSharpTurnAhead(pCar);
    Steer(pCar);
    OpponentTargetSpeed(pCar);

    double dTarget = pCar->m_dTargetSpeed;
    // The bonus counts for five seconds after m_fTimeSincePhysicsOn was last reset, which a knock
    // does, and is held back while the player's beans last.
    if (pCar->m_fTimeSincePhysicsOn < BONUS_TIME && g_Player.m_fBeansTime == 0.0f) {
        dTarget += pCar->m_fBonusSpeed;
    }
    pCar->m_dSpeed = g_PhysXEngineMgr.GetTruckSpeed(pCar->m_pTruck);
    double dError = std::min(dTarget - pCar->m_dSpeed, MAX_OPPONENT_ERROR);
    if (!m_bRaceStarted) {
        // With a zero error ApplyDrive gives neither drive nor push, but it still passes the
        // steering on.
        dError = 0.0;
        g_PhysXEngineMgr.SnapWheelsToSockets(pCar->m_pTruck);
    }
    ApplyDrive(pCar, dError, OPPONENT_DRIVE, OPPONENT_PUSH);

    OpponentContacts(pCar);
    UpdateEffects(pCar);
    UpdateDriverRig(pCar);
}

void CRaceCarMgr::DriveTraffic(strRaceCar *pCar) {
    pCar->m_fTimeSincePhysicsOn += m_fFrameTime;
    pCar->m_fTimeSincePlaced += m_fFrameTime;
    ReadPose(pCar);
    ProjectOnPath(pCar);
    Steer(pCar);
    // This may follow Steer because the traffic branch there does not read the flag;
    // TrafficTargetSpeed does, so it has to come later.
    pCar->m_bSharpTurnAhead = IsSharpTurnAhead(pCar);
    TrafficTargetSpeed(pCar);

    if (IsGameStarted()) {
        double dTarget = pCar->m_dTargetSpeed;
        if (pCar->m_fTimeSincePhysicsOn < BONUS_TIME) {
            dTarget += pCar->m_fBonusSpeed;
        }
        pCar->m_dSpeed = g_PhysXEngineMgr.GetTruckSpeed(pCar->m_pTruck);
        double dError = dTarget - pCar->m_dSpeed;
        if (!m_bRaceStarted) {
            dError = 0.0;
            g_PhysXEngineMgr.SnapWheelsToSockets(pCar->m_pTruck);
        }
        ApplyDrive(pCar, dError, TRAFFIC_DRIVE, TRAFFIC_PUSH);
    } else {
        pCar->m_dTargetSpeed = 0.0;
        g_PhysXEngineMgr.SetTruckDrive(pCar->m_pTruck, 0.0f, 0.0f);
        g_PhysXEngineMgr.SnapWheelsToSockets(pCar->m_pTruck);
        pCar->m_fTimeSincePhysicsOn = BEFORE_START_PHYSICS_TIME;
    }

    TrafficContacts(pCar);
    CheckTrafficDistance(pCar);
}

// An opponent at speed 10 with target 20 has its error of 10 cut to 8 by the caller, giving 8 *
// 228000 = 1824000 before DRIVE_TO_PHYSICS. At speed 2 the cut error of 8 is boosted here to 12.8,
// so the boost can exceed the cap.
void CRaceCarMgr::ApplyDrive(strRaceCar *pCar, double dError, double dDriveScale,
                             double dPushScale) {
    if (pCar->m_dSpeed < SLOW_SPEED && dError > 0.0) {
        dError *= SLOW_BOOST;
    }
    const double dDrive = dError > 0.0 ? dError * dDriveScale : 0.0;
    g_PhysXEngineMgr.SetTruckDrive(pCar->m_pTruck, static_cast<float>(dDrive * DRIVE_TO_PHYSICS),
                                   pCar->m_fSteering * STEERING_TO_PHYSICS);
    if (dError < 0.0) {
        // The two minus signs cancel, so overspeed gives a positive push: an opponent 2 over its
        // target in a 0.02 s frame gets 2 * 9000000 * 0.02 = 360000. The frame time keeps the sum
        // over a second independent of the frame rate.
        const double dPush = dError * -dPushScale * m_dFrameTime;
        g_PhysXEngineMgr.PushTruck(pCar->m_pTruck, static_cast<float>(dPush * DRIVE_TO_PHYSICS));
    }
}

void CRaceCarMgr::ProjectOnPath(strRaceCar *pCar) {
    pCar->m_fProjectionTimer -= m_fFrameTime;
    // A new projection needs both a move of at least one unit and a timer that has run out. Until
    // then the distance, the two path points and the gap to the player keep their old values.
    if (plat::Distance(pCar->m_vPosition, pCar->m_vProjectedAt) < PROJECTION_MOVE ||
        pCar->m_fProjectionTimer > 0.0f) {
        return;
    }
    const bool bOpponent = pCar->m_iKind == RACE_CAR_OPPONENT;
    pCar->m_fProjectionTimer = bOpponent ? R(0.1f) + 0.3f : R(0.2f) + 0.6f;
    pCar->m_vProjectedAt = pCar->m_vPosition;

    // The height is that of the last projection, not the car's own, so a bounce or a fall does not
    // shift the nearest point.
    const DV vQuery(pCar->m_vPosition.x, pCar->m_fPathHeight, pCar->m_vPosition.z);
    DV vNearest = vQuery;
    double t = pCar->m_dDistance;
    g_BezierMgr.FindNearestPoint(pCar->m_szPath, &vQuery, &vNearest, &t);
    // A jump of more than half the path means the car crossed its joint. On a path of 1000, going
    // from 990 to 5 adds a lap and going from 5 to 990 takes one off. The test needs the old
    // m_dDistance, so it must stay above the assignment.
    if (CurrentTrack().bLaps && std::fabs(t - pCar->m_dDistance) > pCar->m_dPathLength * 0.5) {
        pCar->m_iLaps += t < pCar->m_dDistance ? 1 : -1;
    }
    pCar->m_dDistance = t;
    pCar->m_fPathHeight = vNearest.y;
    g_BezierMgr.GetPointAtDistance(pCar->m_szPath, t, &pCar->m_vPathPoint, nullptr);
    // Steer takes the path's direction from the difference of these two points, so they must be
    // renewed together.
    g_BezierMgr.GetPointAtDistance(pCar->m_szPath, t + AHEAD_POINT, &pCar->m_vPathPointAhead,
                                   nullptr);
    pCar->m_bPlayerAhead = g_Player.m_dPathProgress - t > 0.0;
    pCar->m_dPathGap = std::fabs(g_Player.m_dPathProgress - t);
}

// Compares the path's direction 2 units behind the car with samples one unit apart up to 32 units
// ahead, and stops at the first sharp one. Between scans it returns the flag from the slot, so
// callers must store the result there.
bool CRaceCarMgr::IsSharpTurnAhead(strRaceCar *pCar) {
    pCar->m_fLookAheadTimer -= m_fFrameTime;
    if (pCar->m_fLookAheadTimer > 0.0f) {
        return pCar->m_bSharpTurnAhead;
    }
    const bool bOpponent = pCar->m_iKind == RACE_CAR_OPPONENT;
    pCar->m_fLookAheadTimer = bOpponent ? R(0.2f) + 0.2f : R(0.6f) + 0.6f;

    const double dLength = pCar->m_dPathLength;
    double a = pCar->m_dDistance - LOOK_BEHIND;
    double b = pCar->m_dDistance + LOOK_AHEAD;
    a = a > dLength ? a - dLength : a;
    b = b > dLength ? b - dLength : b;
    const DV d0 = FlatUnit(PathDirection(pCar, a));
    int iSamples = 0;
    for (double x = a + 1.0; x < b && iSamples < LOOK_SAMPLES; x += 1.0, iSamples++) {
        if (plat::Dot(d0, FlatUnit(PathDirection(pCar, x))) < SHARP_TURN_DOT) {
            return true;
        }
    }
    return false;
}

void CRaceCarMgr::Steer(strRaceCar *pCar) {
    // The vehicle's own axes are a quarter turn off its travel: the nose lies along minus right,
    // and the forward axis points to the car's right side. PlaceTrafficOnPath builds its frame the
    // same way.
    const DV vNose = FlatUnit(-pCar->m_Orientation.m_vRight);
    const DV vRight = FlatUnit(pCar->m_Orientation.m_vForward);
    const DV D = FlatUnit(pCar->m_vPathPointAhead - pCar->m_vPathPoint);
    const float e1 = std::clamp(plat::Dot(vRight, D), -0.5f, 0.5f);
    // 1 when the nose follows the path, negative when it points back along it. CheckOpponent times
    // the negative case as reversing.
    pCar->m_fHeadingAgreement = plat::Dot(vNose, D);

    EOrientation pathFrame;
    pathFrame.InitFromForward(&D);
    const DV vPathRight = UnitOrZero(pathFrame.m_vRight);
    const bool bOpponent = pCar->m_iKind == RACE_CAR_OPPONENT;
    DV T = pCar->m_vPathPointAhead;
    if (bOpponent || pCar->m_fTimeSincePhysicsOn >= TRAFFIC_AIM_AFTER) {
        T += vPathRight * static_cast<float>(pCar->m_dAimOffset);
    }
    float e2 = plat::Dot(FlatUnit(T - pCar->m_vPosition), vRight);

    if (bOpponent) {
        // Take e1 = 0.3 and a raw e2 of 0.4 at speed 10. On a straight e2 becomes 0.5 * 0.2 = 0.1
        // and the sum 0.4 is cut to 0.1; with a sharp turn ahead e2 is 0.15 and the sum 0.45 is
        // cut to 0.4. Fast cars on open road thus get small corrections only.
        const bool bCareful = pCar->m_bSharpTurnAhead || pCar->m_dSpeed < 3.0;
        const float L = bCareful ? 0.3f : 0.2f;
        e2 = 0.5f * std::clamp(e2, -L, L);
        const float M = pCar->m_dSpeed < 5.0 || pCar->m_bSharpTurnAhead ? 0.4f : 0.1f;
        pCar->m_fSteering = std::clamp(e1 + e2, -M, M);
    } else {
        e2 = 0.3f * std::clamp(e2, -0.5f, 0.5f);
        pCar->m_fSteering = std::clamp(e1 + e2, -0.5f, 0.5f);
    }
}

bool CRaceCarMgr::OpponentTargetSpeed(strRaceCar *pCar) {
    const float fDist = pCar->m_fPlayerDistance;
    const bool bBeans = g_Player.m_fBeansTime > 0.0f;
    pCar->m_fTargetSpeedTimer -= m_fFrameTime;
    // Pushing the timer below zero makes the choice below run in every frame of the wait, instead
    // of once in three seconds.
    if (bBeans && pCar->m_bPlayerAhead && fDist < 10.0f) {
        pCar->m_fTargetSpeedTimer = -0.1f;
    }
    bool bChanged = false;
    if (pCar->m_fTargetSpeedTimer < 0.0f || pCar->m_dSpeed < STANDING_SPEED) {
        const strTrack &track = CurrentTrack();
        // On track index 10 at difficulty 1 the base is 8 + 1.5 + 2 = 11.5, before the R terms.
        // The distance steps add up: a player 50 ahead gives 3 + 6 more, so 20.5, while a player
        // 130 behind on a plain track gives 1 - 2 - 3, so 7.5.
        double t = 8.0 + R(4.0f) - R(2.0f) + 0.15 * g_TrackList.m_iCurrent +
                   2.0 * CurrentDifficulty();
        if (pCar->m_fRocketTime > 0.1f) {
            t += 6.0;
        }
        if (!pCar->m_bPlayerAhead) {
            t += fDist > 8.0f ? 1.0 : 0.0;
            if (!track.bDuel && !track.bLaps) {
                t -= fDist > 80.0f ? 2.0 : 0.0;
                t -= fDist > 120.0f ? 3.0 : 0.0;
            }
        } else {
            t += fDist > 16.0f ? 3.0 : 0.0;
            t += fDist > 40.0f ? 6.0 : 0.0;
        }
        if (bBeans && pCar->m_bPlayerAhead && fDist < 10.0f) {
            t = 4.0; // it waits behind the player
        }
        pCar->m_dTargetSpeed = t;
        pCar->m_fTargetSpeedTimer = 3.0f;
        bChanged = true;
    }
    // The timer is renewed throughout the bend, so the lowered speed lasts about two seconds after
    // the flag clears, unless the car nearly stands or the beans force a new choice.
    if (pCar->m_bSharpTurnAhead) {
        pCar->m_dTargetSpeed = std::min(pCar->m_dTargetSpeed, 15.0);
        pCar->m_fTargetSpeedTimer = 2.0f;
        bChanged = true;
    }
    return bChanged;
}

// Traffic does not react to the player here: it aims for 9, or at most 4 near a sharp turn. A
// nearly standing car gets 9 again in each frame, before the bend limit is applied.
bool CRaceCarMgr::TrafficTargetSpeed(strRaceCar *pCar) {
    bool bChanged = false;
    pCar->m_fTargetSpeedTimer -= m_fFrameTime;
    if (pCar->m_fTargetSpeedTimer < 0.0f || pCar->m_dSpeed < STANDING_SPEED) {
        pCar->m_dTargetSpeed = 9.0;
        pCar->m_fTargetSpeedTimer = 6.0f;
        bChanged = true;
    }
    if (pCar->m_bSharpTurnAhead) {
        pCar->m_dTargetSpeed = std::min(pCar->m_dTargetSpeed, 4.0);
        pCar->m_fTargetSpeedTimer = 2.0f;
        bChanged = true;
    }
    return bChanged;
}
