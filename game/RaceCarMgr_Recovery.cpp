// Keeping the cars in play: an opponent that reverses, lies on its roof, stands or has left the
// road blinks back onto the road; traffic knocked out of sight or left far behind is teleported.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/MainGame.h"
#include "game/Player.h"
#include "game/RaceCarMgr.h"
#include "game/RaceCarShared.h"
#include "physics/PhysXEngineMgr.h"
#include "shell/Console.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/Object.h"
#include "world/ObjectFlags.h"

namespace {

// Notices cars that can no longer race and puts them back. CheckOpponent times bad states and
// calls StartBlinking, which suspends the truck and moves the car to a place on its path;
// UpdateBlinking then toggles its visibility until IsBlinkBlocked finds room, and gives it back to
// physics. For traffic, CheckTrafficDistance suspends, teleports and resumes within one call. Both
// ways rewrite m_dDistance along with the pose, because projection and steering go on from that
// value.
constexpr float NEAR_PLAYER = 10.0f; // a car this close to the player is held by the player
constexpr float REVERSING_LIMIT = 0.5f, UPSIDE_DOWN_LIMIT = 0.5f, STANDING_LIMIT = 2.0f;
constexpr float STANDING_SPEED = 0.15f;
constexpr float ROAD_ABOVE = 10.0f, ROAD_DEPTH = 640.0f, ON_ROAD = 1.0f;

constexpr double BLINK_FORWARD = 8.0;
constexpr double BLINK_FORWARD_ROOM = 10.0; // behind the player by at least this much
constexpr int BLINK_BACK_STEPS = 64;
constexpr float BLINK_CLEARANCE = 12.0f;
constexpr float BLINK_MIN_TIME = 0.5f, BLINK_TOGGLE = 0.15f;
constexpr float BLINK_RAISE = 0.2f;

constexpr float TELEPORT_DISTANCE = 180.0f, TELEPORT_DRAWN_DISTANCE = 360.0f;
constexpr float TELEPORT_AFTER_PLACED = 3.0f;
constexpr double TELEPORT_OFFSET = 180.0, TELEPORT_STEP = 20.0, TELEPORT_SPACING = 15.0;
constexpr int TELEPORT_TRIES = 18;
constexpr float TELEPORT_PLAYER_CLEARANCE = 60.0f;
constexpr int TELEPORT_BACK_STEPS = 64;
constexpr double TELEPORT_BACK_STEP = 2.0;
constexpr float TELEPORT_PROBE_DEPTH = 64.0f;

const char *NameOf(const strRaceCar *pCar) {
    return IsLive(pCar->m_hVehicle) ? pCar->m_hVehicle->m_pParams->m_szName : "";
}

DV PathPoint(const strRaceCar *pCar, double dDistance) {
    DV vPoint{};
    g_BezierMgr.GetPointAtDistance(pCar->m_szPath, dDistance, &vPoint, nullptr);
    return vPoint;
}

bool IsDrawn(HOBJECT hObject) {
    return IsLive(hObject) && hObject->m_bInView;
}

} // namespace

void CRaceCarMgr::CheckOpponent(strRaceCar *pCar) {
    if (!g_MainGame.m_bStarted || !IsLive(pCar->m_hVehicle)) {
        return;
    }
    // Within 10 units of the player, reversing and standing are not held against the car. Lying on
    // the roof and having no road below count at any distance.
    const bool bFar = pCar->m_fPlayerDistance > NEAR_PLAYER;
    const bool bSpinning = pCar->m_hVehicle->m_fSpinAngle > 0.0f;
    bool bCounted = false;

    // A single frame with the nose along the path clears the time, so only half a second of
    // unbroken reversing leads to blinking.
    if (pCar->m_fHeadingAgreement < 0.0f && bFar && !bSpinning) {
        pCar->m_fReversingTime += m_fFrameTime;
        bCounted = true;
    } else {
        pCar->m_fReversingTime = 0.0f;
    }
    if (pCar->m_fReversingTime > REVERSING_LIMIT) {
        pCar->m_fReversingTime = 0.0f;
        g_Console.Print2(NameOf(pCar), " za dlugo do tylu - wlaczam migotanie!");
        StartBlinking(pCar);
        return;
    }

    // The up axis points below the horizon once the car has rolled by more than 90 degrees.
    if (plat::Dot(pCar->m_Orientation.m_vUp, plat::AXIS_Y) < 0.0f) {
        pCar->m_fUpsideDownTime += m_fFrameTime;
        bCounted = true;
    } else {
        pCar->m_fUpsideDownTime = 0.0f;
    }
    if (pCar->m_fUpsideDownTime > UPSIDE_DOWN_LIMIT) {
        pCar->m_fUpsideDownTime = 0.0f;
        g_Console.Print2(NameOf(pCar), " do gory nogami - wlaczam migotanie!");
        StartBlinking(pCar);
        return;
    }

    // While the countdown runs the time is cleared in each frame, so cars waiting at the start
    // never reach the two-second limit.
    if (g_Player.m_iCountdown > -1) {
        pCar->m_fStandingTime = 0.0f;
    }
    pCar->m_fStandingTime = pCar->m_dSpeed < STANDING_SPEED ? pCar->m_fStandingTime + m_fFrameTime
                                                            : 0.0f;
    if (bFar && pCar->m_fStandingTime > STANDING_LIMIT) {
        pCar->m_fStandingTime = 0.0f;
        g_Console.Print2(NameOf(pCar), " za dlugo stoi - wlaczam migotanie!");
        StartBlinking(pCar);
        return;
    }

    DV vVehicle{};
    g_Engine.GetObjectPosition(pCar->m_hVehicle, &vVehicle);
    DV vRoad{};
    // The probe starts 10 units above the car, so a car that has sunk a little into the road still
    // finds it, and it reaches 640 below. A miss starts the blinking at once, with no time limit.
    if (!DropToRoad(vVehicle + DV(0.0f, ROAD_ABOVE, 0.0f), ROAD_ABOVE + ROAD_DEPTH, &vRoad,
                    nullptr)) {
        g_Console.Print2(NameOf(pCar), " nie nad droga - wlaczam migotanie!");
        StartBlinking(pCar);
        return;
    }
    // Remembers the distance only while the car is within one unit of the road and neither
    // reversing nor upside down. StartBlinking returns to this value, so a bad one would put the
    // car back into trouble.
    if (plat::Distance(vRoad, vVehicle) < ON_ROAD && !bCounted) {
        pCar->m_dLastGoodDistance = pCar->m_dDistance;
    }
}

void CRaceCarMgr::StartBlinking(strRaceCar *pCar) {
    pCar->m_bBlinking = true;
    pCar->m_bBlinkPhase = false;
    // UpdateBlinking compares this with 0.5 s, so the shortest blink is 0.5 plus the value R(0.5f)
    // returned here.
    pCar->m_fBlinkTime = -R(0.5f);
    pCar->m_fBlinkToggleTimer = 0.0f;
    pCar->m_dSpeed = 0.0;
    pCar->m_fHeadingAgreement = 1.0f;
    pCar->m_fReversingTime = pCar->m_fStandingTime = 0.0f;

    double dDistance = pCar->m_dLastGoodDistance;
    g_Console.Print2(NameOf(pCar), " - wylaczam fizyke");
    // Suspends the truck directly and leaves m_bPhysicsOn as it was; UpdateBlinking clears the
    // flag before it resumes.
    g_PhysXEngineMgr.SuspendTruckPhysics(pCar->m_pTruck);
    // Moves past the trouble spot when there is room. From 200, with the player at 215, the car
    // goes to 208; with the player at 205 it stays at 200. It is therefore never moved ahead of
    // the player's progress.
    if (dDistance + BLINK_FORWARD < pCar->m_dPathLength &&
        dDistance + BLINK_FORWARD_ROOM < g_Player.m_dPathProgress) {
        dDistance += BLINK_FORWARD;
    }
    const double x = FindBlinkPlace(pCar, dDistance);
    g_Console.Printf("Wlaczam migotanie dla %s, przesuwam go w tyl o %i", NameOf(pCar),
                     static_cast<int>(dDistance - x));
    pCar->m_dDistance = x;

    DV vPoint = PathPoint(pCar, x);
    DV vDirection{};
    g_BezierMgr.GetPointAtDistance(pCar->m_szPath, x, nullptr, &vDirection);
    const EOrientation orientation = TractorFacing(vDirection);
    DropToRoad(vPoint, ROAD_DEPTH, &vPoint, nullptr);
    // The small raise keeps the car just above the road surface when physics takes it back.
    pCar->m_vPosition = vPoint + DV(0.0f, BLINK_RAISE, 0.0f);
    pCar->m_Orientation = orientation;
    g_Engine.SetObjectPositionAndOrientation(pCar->m_hVehicle, &pCar->m_vPosition, &orientation,
                                             false);
}

// Back along the path from dDistance to a point away from the player and from the other cars.
double CRaceCarMgr::FindBlinkPlace(const strRaceCar *pCar, double dDistance) const {
    double x = dDistance;
    for (int iStep = 0; iStep < BLINK_BACK_STEPS; iStep++) {
        const DV P = PathPoint(pCar, x);
        // Next to the player the search steps back one unit without looking at the other cars;
        // they are checked once the player is far enough away.
        if (plat::Distance(P, g_Player.m_vPosition) < BLINK_CLEARANCE) {
            x -= 1.0;
            continue;
        }
        const bool bCarNear = std::any_of(std::begin(m_Cars), std::end(m_Cars), [&](auto &other) {
            return other.m_bUsed && other.m_iSlot != pCar->m_iSlot && IsLive(other.m_hVehicle) &&
                   plat::Distance(other.m_hVehicle->m_vPosition, P) < BLINK_CLEARANCE;
        });
        // Stops at the first free point, or near the path's start even if a car is close. After 64
        // steps the last point is used, and IsBlinkBlocked then keeps the car blinking until there
        // is room.
        if (!bCarNear || x - 2.0 < 0.0) {
            break;
        }
        x -= 1.0;
    }
    return x;
}

void CRaceCarMgr::UpdateBlinking(strRaceCar *pCar) {
    if (!IsLive(pCar->m_hVehicle)) {
        return;
    }
    pCar->m_fBlinkTime += m_fFrameTime;
    pCar->m_fBlinkToggleTimer += m_fFrameTime;
    // Keeps the values that CheckOpponent judges in a good state, so that the car does not start
    // to blink again as soon as it is released.
    pCar->m_fHeadingAgreement = 1.0f;
    pCar->m_fReversingTime = pCar->m_fStandingTime = 0.0f;
    pCar->m_dSpeed = 0.0;

    if (pCar->m_fBlinkTime > BLINK_MIN_TIME && !IsBlinkBlocked(pCar)) {
        pCar->m_bBlinking = false;
        // The blink may end in its hidden phase, so the parts are always shown again.
        ShowCar(pCar, true);
        g_PhysXEngineMgr.SnapWheelsToSockets(pCar->m_pTruck);
        g_Console.Print2(NameOf(pCar), " wylaczam migotanie i przywracam fizyke");
        // Without this, ResumeOpponentPhysics could take the physics for running and return early,
        // leaving the truck suspended.
        pCar->m_bPhysicsOn = false;
        ResumeOpponentPhysics(pCar);
        return;
    }
    UpdateDriverRig(pCar);
    if (pCar->m_fBlinkToggleTimer < BLINK_TOGGLE) {
        g_PhysXEngineMgr.SnapWheelsToSockets(pCar->m_pTruck);
        return;
    }
    pCar->m_fBlinkToggleTimer = 0.0f;
    // The phase starts as false, so the first toggle after 0.15 s shows the car and the next one
    // hides it.
    pCar->m_bBlinkPhase = !pCar->m_bBlinkPhase;
    ShowCar(pCar, pCar->m_bBlinkPhase);
    g_PhysXEngineMgr.SnapWheelsToSockets(pCar->m_pTruck);
    pCar->m_fStandingTime = 0.0f;
}

bool CRaceCarMgr::IsBlinkBlocked(const strRaceCar *pCar) const {
    const HOBJECT hVehicle = pCar->m_hVehicle;
    if (g_PhysXEngineMgr.TestContact(hVehicle, g_Player.m_hVehicle, nullptr) ||
        plat::Distance(hVehicle->m_vPosition, g_Player.m_vPosition) < NEAR_PLAYER) {
        return true;
    }
    for (const strRaceCar &other : m_Cars) {
        if (!other.m_bUsed || &other == pCar || !IsLive(other.m_hVehicle)) {
            continue;
        }
        // Traffic counts only with its physics on, and opponents only when they are not blinking.
        // Two opponents blinking on the same spot therefore do not block each other for ever: one
        // is released, and the other waits for it to leave.
        const bool bObstacle = other.m_iKind == RACE_CAR_TRAFFIC ? other.m_bPhysicsOn
                                                                 : !other.m_bBlinking;
        if (bObstacle &&
            (g_PhysXEngineMgr.TestContact(hVehicle, other.m_hVehicle, nullptr) ||
             plat::Distance(hVehicle->m_vPosition, other.m_hVehicle->m_vPosition) <
                 BLINK_CLEARANCE)) {
            return true;
        }
    }
    return false;
}

void CRaceCarMgr::ShowCar(const strRaceCar *pCar, bool bVisible) const {
    for (const HOBJECT hObject :
         {pCar->m_hVehicle, pCar->m_hFarmer, pCar->m_hSteeringWheel, pCar->m_hHat}) {
        if (IsLive(hObject)) {
            g_Engine.SetObjectFlags(hObject, bVisible ? FLAG_VISIBLE : 0u, FLAG_VISIBLE);
        }
    }
}

// The distance is stored before the kind is checked, so a call for an opponent still refreshes its
// m_fPlayerDistance.
void CRaceCarMgr::CheckTrafficDistance(strRaceCar *pCar) {
    if (!IsLive(pCar->m_hVehicle)) {
        return;
    }
    DV vVehicle{};
    g_Engine.GetObjectPosition(pCar->m_hVehicle, &vVehicle);
    pCar->m_fPlayerDistance = plat::Distance(vVehicle, g_Player.m_vPosition);
    if (pCar->m_iKind != RACE_CAR_TRAFFIC) {
        return;
    }
    const bool bDrawn = IsDrawn(pCar->m_hVehicle);
    const float fDistance = pCar->m_fPlayerDistance;
    const bool bKnockedAway = pCar->m_bKnocked && !bDrawn;
    // Three seconds after placement, a car 200 away is moved only if it is not drawn, and one 400
    // away is moved even when drawn. A knocked car out of view is moved at any distance and
    // without the wait.
    const bool bLeftBehind = fDistance >= TELEPORT_DISTANCE &&
                             pCar->m_fTimeSincePlaced >= TELEPORT_AFTER_PLACED &&
                             !(fDistance < TELEPORT_DRAWN_DISTANCE && bDrawn);
    if (bKnockedAway || bLeftBehind) {
        // Physics must be off while the car is moved; PlaceOnGround also reads the flag that this
        // clears.
        SuspendPhysics(pCar);
        TeleportTraffic(pCar);
        ResumeTrafficPhysics(pCar);
    }
}

void CRaceCarMgr::TeleportTraffic(strRaceCar *pCar) {
    if (pCar->m_iKind != RACE_CAR_TRAFFIC) {
        return;
    }
    m_fTimeSinceTeleport = 0.0f;
    // FindTeleportSpot limits its start to this length, so it has to be up to date first.
    pCar->m_dPathLength = g_BezierMgr.GetPathLength(pCar->m_szPath);
    double dSpot = 0.0;
    const bool bFound = FindTeleportSpot(pCar, &dSpot);
    // Both are reset even when no spot is found. The car then stays where it is, and because of
    // the three-second wait it is not tried again as left behind in the next frame.
    pCar->m_bKnocked = false;
    pCar->m_fTimeSincePlaced = 0.0f;
    if (!bFound) {
        return;
    }
    // The free spot may still lie close to the player, since the search steps towards him and can
    // go past him. Moves back 2 units at a time until he is 60 away, at most 64 times.
    for (int i = 0; i < TELEPORT_BACK_STEPS; i++) {
        const float fToPlayer = plat::Distance(PathPoint(pCar, dSpot), g_Player.m_vPosition);
        if (fToPlayer >= TELEPORT_PLAYER_CLEARANCE) {
            break;
        }
        g_Console.PrintFloat("Odsuwam Car0 - chcial sie wteleportowac w poblizu gracza o ",
                             fToPlayer);
        dSpot -= TELEPORT_BACK_STEP;
    }
    pCar->m_dDistance = dSpot;

    DV vPoint{}, vDirection{};
    g_BezierMgr.GetPointAtDistance(pCar->m_szPath, dSpot, &vPoint, &vDirection);
    vDirection = UnitOrZero(vDirection);
    DropToRoad(vPoint, TELEPORT_PROBE_DEPTH, &vPoint, nullptr);
    pCar->m_vPosition = vPoint;
    pCar->m_vForward = vDirection;
    // Set before PlaceOnGround, which blends from the vehicle's current position during a race.
    // Without this the car would end up between its old place and the new one; the orientation is
    // set early for the same reason.
    g_Engine.SetObjectPosition(pCar->m_hVehicle, &vPoint, false);
    float fColour[3];
    RandomPaint(fColour);
    pCar->m_hVehicle->m_vPaintColor = DV(fColour[0], fColour[1], fColour[2]);

    const EOrientation orientation = TractorFacing(vDirection);
    g_Engine.SetObjectOrientation(pCar->m_hVehicle, &orientation);
    pCar->m_Orientation = orientation;
    PlaceOnGround(pCar, vPoint, orientation);
}

// A spot 180 along the car's path from the player's projection, on the side the car is on, clear
// of the other cars of that path; false after 18 tries.
bool CRaceCarMgr::FindTeleportSpot(const strRaceCar *pCar, double *pdSpot) const {
    DV vNearest{};
    double t = 0.0;
    g_BezierMgr.FindNearestPoint(pCar->m_szPath, &g_Player.m_vPosition, &vNearest, &t);
    const double dLength = pCar->m_dPathLength;
    double e = 0.0, dStep = 0.0;
    // With the player's projection at 500, a car at 700 starts from 320 and tries 340, 360 and so
    // on, while a car at 300 starts from 680 and tries 660, 640. The start is kept within the
    // path's ends.
    if (t < pCar->m_dDistance) {
        e = std::max(0.0, t - TELEPORT_OFFSET);
        dStep = TELEPORT_STEP;
    } else {
        e = std::min(dLength, t + TELEPORT_OFFSET);
        dStep = -TELEPORT_STEP;
    }
    for (int iTry = 0; iTry < TELEPORT_TRIES; iTry++) {
        const bool bTaken = std::any_of(std::begin(m_Cars), std::end(m_Cars), [&](auto &other) {
            // Distances can be compared only between cars on the same path, so cars with another
            // m_bPlayersPath value are passed over.
            return other.m_bUsed && &other != pCar && other.m_bPlayersPath == pCar->m_bPlayersPath &&
                   std::fabs(other.m_dDistance - e) < TELEPORT_SPACING;
        });
        if (!bTaken) {
            *pdSpot = e;
            return true;
        }
        e += dStep;
    }
    // The caller's spot is left untouched here, so it must check the result before using it.
    return false;
}
