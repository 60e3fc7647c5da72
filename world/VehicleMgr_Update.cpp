// The frame of the scripted vehicles: the body on the ground, the wheels, the turret.
#include "world/VehicleMgr.h"

#include <algorithm>
#include <cmath>

#include "render/Camera.h"
#include "render/FXMgr.h"
#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "shell/Numbers.h"
#include "world/Engine.h"
#include "world/HitFilters.h"

namespace {

constexpr float TWO_PI = 6.2831855f;
// The ground is sought from this far above a point down to this far below it.
constexpr float GROUND_PROBE_ABOVE = 64.0f;
constexpr float GROUND_PROBE_BELOW = 1024.0f;
// A body nearer than this to the ground below it is left where its mover put it.
constexpr float GROUND_SNAP = 4.0f;
// A body takes part in collisions while the player's vehicle is within its range and this.
constexpr float COLLISION_MARGIN = 200.0f;
constexpr float MOVING_SPEED = 2.0f; // units per second
constexpr float TURN_EPSILON = 0.001f;
constexpr float TRAIL_SPACING = 12.8f;
constexpr int STEERING_TRAIL_POINT = 5;            // about 64 units back
constexpr float STEERING_RATE = 0.7f * 3.1415927f; // radians per second
constexpr float TURRET_RATE = 0.4f;                // radians per second
// The wheels roll a little faster than their size says, which reads better on screen.
constexpr float ROLL_FACTOR = 3.1415927f * 0.4f;
constexpr float STEERING_SPIN_FACTOR = 0.1f; // extra spin of a steering wheel per radian of turn
// A flatter wheel does not roll: its spin would divide by its radius.
constexpr float MIN_WHEEL_RADIUS = 0.01f;
constexpr float SHAKE_INTERVAL = 0.3f;
constexpr float SHAKE_REACH = 1200.0f;
constexpr float MIN_SHAKE = 0.01f;

// The drivable ground hit on the way from vFrom down to vTo.
bool ProbeGround(const DV &vFrom, const DV &vTo, HOBJECT hBody, DV *pvGround) {
    return FindFilteredHit(vFrom, vTo, HitFilterDrivable, hBody, pvGround);
}

// The ground under the point, or the point itself where there is none.
DV GroundPoint(const DV &vPoint, HOBJECT hBody) {
    DV vGround = vPoint;
    ProbeGround(vPoint + DV(0.0f, GROUND_PROBE_ABOVE, 0.0f),
                vPoint - DV(0.0f, GROUND_PROBE_BELOW, 0.0f), hBody, &vGround);
    return vGround;
}

void DropEffect(const char *szEffect, const DV &vAt, HOBJECT hBody) {
    DV vGround;
    if (ProbeGround(vAt, vAt - DV(0.0f, GROUND_PROBE_BELOW, 0.0f), hBody, &vGround)) {
        g_FXMgr.SpawnByName(szEffect, &vGround, nullptr);
    }
}

// Where the wheel's socket is now, with the body's orientation; false, said on the console, when
// the body has no such socket.
bool FindWheelSocket(HOBJECT hBody, const char *szSocket, DV *pvPos, EOrientation *pOrientation) {
    if (g_Engine.GetSocketDV(hBody, szSocket, pvPos, pOrientation)) {
        return true;
    }
    g_Console.Printf("Socket %s FAILED dla %s", szSocket, hBody->m_pParams->m_szName);
    return false;
}

// The spin after a roll of fStep radians, kept within 0..2 pi.
float AddSpin(float fSpin, float fStep) {
    const float fNew = std::fmod(fSpin + fStep, TWO_PI);
    return fNew < 0.0f ? fNew + TWO_PI : fNew;
}

float RollStep(float fDistance, float fRadius) {
    return fRadius < MIN_WHEEL_RADIUS ? 0.0f : fDistance / (fRadius * ROLL_FACTOR);
}

void DropWheelEffect(const strVehicleWheels &desc, uint32_t i, const DV &vSocket,
                     strVehicleParts *pParts, HOBJECT hBody) {
    if (desc.effects[i][0] && plat::Distance(vSocket, pParts->effectPoints[i]) > desc.spacing[i]) {
        DropEffect(desc.effects[i], vSocket, hBody);
        pParts->effectPoints[i] = vSocket;
    }
}

// The unit vector of v along the ground, or zero when v is vertical or zero.
DV Flat(DV v) {
    v.y = 0.0f;
    return plat::Normalize(v);
}

float AngleBetween(const DV &vA, const DV &vB) {
    return std::acos(std::clamp(plat::Dot(vA, vB), -1.0f, 1.0f));
}

} // namespace

void EVehicleMgr::Update() {
    m_fFrameTime = g_Engine.GetFrameTime();
    for (strVehicle &vehicle : m_Vehicles) {
        if (!vehicle.used) {
            continue;
        }
        UpdateInstance(&vehicle);
        if (vehicle.used && vehicle.turret) {
            UpdateTurret(&vehicle);
        }
    }
    UpdateScreenShake();
}

void EVehicleMgr::UpdateInstance(strVehicle *pVehicle) {
    const HOBJECT hBody = pVehicle->body;
    if (!IsLive(hBody)) {
        ReleaseInstance(pVehicle);
        return;
    }
    const float dt = m_fFrameTime;

    const DV vGround = GroundPoint(hBody->m_vPosition, hBody);
    if (plat::Distance(hBody->m_vPosition, vGround) >= GROUND_SNAP) {
        g_Engine.SetObjectPosition(hBody, &vGround, false);
    }

    const HOBJECT hPlayer = g_pGame->GetPlayerVehicle();
    const bool bNearPlayer =
        IsLive(hPlayer) && plat::Distance(hBody->m_vPosition, hPlayer->m_vPosition) <
                               hBody->m_fRange + COLLISION_MARGIN;
    if (bNearPlayer != ((hBody->m_dwFlags & FLAG_COLLIDES) != 0)) {
        g_Engine.SetObjectFlags(hBody, bNearPlayer ? FLAG_COLLIDES : 0, FLAG_COLLIDES);
    }
    if (pVehicle->fourCorners) {
        Tilt(*pVehicle);
    }

    const float fMoved = plat::Distance(pVehicle->prevPosition, hBody->m_vPosition);
    pVehicle->moving = fMoved > MOVING_SPEED * dt;
    pVehicle->distanceMoved = fMoved;
    const DV &vForward = hBody->m_Orientation.m_vForward;
    if (plat::Distance(vForward, pVehicle->prevForward) <= TURN_EPSILON && !pVehicle->moving) {
        return;
    }

    // A new trail point once the body has gone about TRAIL_SPACING at its present speed.
    pVehicle->trailTimer += dt;
    if (fMoved > 0.0f && dt > 0.0f && TRAIL_SPACING * dt < pVehicle->trailTimer * fMoved) {
        pVehicle->trailTimer = 0.0f;
        std::copy_backward(pVehicle->trail, pVehicle->trail + VEHICLE_TRAIL - 1,
                           pVehicle->trail + VEHICLE_TRAIL);
        pVehicle->trail[0] = hBody->m_vPosition;
    }
    pVehicle->prevPosition = hBody->m_vPosition;
    pVehicle->prevForward = vForward;

    UpdateWheels(pVehicle);
    UpdateLeadWheels(pVehicle);
    PlaceTurretAndCannon(*pVehicle);
}

void EVehicleMgr::Tilt(const strVehicle &vehicle) const {
    DV vCorners[NUM_VEHICLE_CORNERS];
    for (int i = 0; i < NUM_VEHICLE_CORNERS; i++) {
        DV vSocket;
        if (!g_Engine.GetSocketDV(vehicle.body, vehicle.corners[i], &vSocket, nullptr)) {
            return;
        }
        vCorners[i] = GroundPoint(vSocket, vehicle.body);
    }
    const DV vFront = (vCorners[CORNER_FRONT_LEFT] + vCorners[CORNER_FRONT_RIGHT]) * 0.5f;
    const DV vBack = (vCorners[CORNER_BACK_LEFT] + vCorners[CORNER_BACK_RIGHT]) * 0.5f;
    const DV vForward = plat::Normalize(vFront - vBack);
    const DV vRight = plat::Normalize(vCorners[CORNER_FRONT_RIGHT] - vCorners[CORNER_FRONT_LEFT]);
    const DV vUp = plat::Cross(vForward, vRight);
    if (plat::LengthSq(vUp) == 0.0f) {
        return; // corners on one point or one line give no plane to stand on
    }
    EOrientation orientation;
    orientation.SetForwardUp(&vForward, &vUp);
    g_Engine.SetObjectOrientation(vehicle.body, &orientation);
}

void EVehicleMgr::UpdateWheels(strVehicle *pVehicle) const {
    const strVehicleWheels &desc = pVehicle->desc->wheels;
    strVehicleParts &parts = pVehicle->wheels;
    for (uint32_t i = 0; i < desc.count; i++) {
        DV vSocket;
        EOrientation orientation;
        if (!FindWheelSocket(pVehicle->body, desc.sockets[i], &vSocket, &orientation)) {
            continue;
        }
        parts.spin[i] = AddSpin(parts.spin[i], RollStep(pVehicle->distanceMoved, parts.radius[i]));
        orientation.RotateAxis(&orientation.m_vRight, parts.spin[i]);
        g_Engine.SetObjectPositionAndOrientation(parts.objects[i], &vSocket, &orientation, false);
        DropWheelEffect(desc, i, vSocket, &parts, pVehicle->body);
    }
}

// The steering wheels turn towards where the body's trail says it is heading.
void EVehicleMgr::UpdateLeadWheels(strVehicle *pVehicle) {
    const HOBJECT hBody = pVehicle->body;
    const DV vHeading = Flat(hBody->m_Orientation.m_vForward);
    const DV vTrail = Flat(hBody->m_vPosition - pVehicle->trail[STEERING_TRAIL_POINT]);
    float fTurn = 0.0f;
    if (pVehicle->moving && plat::LengthSq(vHeading) > 0.0f && plat::LengthSq(vTrail) > 0.0f) {
        fTurn = AngleBetween(vHeading, vTrail);
        const DV vTrailRight = EOrientation().InitFromForward(&vTrail).m_vRight;
        if (plat::Dot(vTrailRight, vHeading) < 0.0f) {
            fTurn = -fTurn;
        }
    }
    MoveTowards(&pVehicle->steeringAngle, fTurn, STEERING_RATE * m_fFrameTime);

    const strVehicleWheels &desc = pVehicle->desc->leadWheels;
    strVehicleParts &parts = pVehicle->leadWheels;
    for (uint32_t i = 0; i < desc.count; i++) {
        DV vSocket;
        EOrientation orientation;
        if (!FindWheelSocket(hBody, desc.sockets[i], &vSocket, &orientation)) {
            continue;
        }
        orientation.RotateAxis(&orientation.m_vUp, pVehicle->steeringAngle);
        const float fStep = RollStep(pVehicle->distanceMoved, parts.radius[i]) +
                            STEERING_SPIN_FACTOR * std::fabs(fTurn);
        parts.spin[i] = AddSpin(parts.spin[i], std::clamp(fStep, -1.0f, 1.0f));
        orientation.RotateAxis(&orientation.m_vRight, parts.spin[i]);
        g_Engine.SetObjectPositionAndOrientation(parts.objects[i], &vSocket, &orientation, false);
        DropWheelEffect(desc, i, vSocket, &parts, hBody);
    }
}

void EVehicleMgr::PlaceTurretAndCannon(const strVehicle &vehicle) const {
    const strVehicleDesc &desc = *vehicle.desc;
    DV vSocket;
    if (vehicle.turret && FindWheelSocket(vehicle.body, desc.turretSocket, &vSocket, nullptr)) {
        g_Engine.SetObjectPosition(vehicle.turret, &vSocket, false);
    }
    if (!vehicle.cannon) {
        return;
    }
    const HOBJECT hHolder = vehicle.turret ? vehicle.turret : vehicle.body;
    EOrientation orientation;
    if (FindWheelSocket(hHolder, desc.cannonSocket, &vSocket, &orientation)) {
        g_Engine.SetObjectPositionAndOrientation(vehicle.cannon, &vSocket, &orientation, false);
    }
}

// The turret turns about the body's up towards its target, or back to straight ahead.
void EVehicleMgr::UpdateTurret(strVehicle *pVehicle) const {
    const HOBJECT hBody = pVehicle->body;
    EOrientation orientation = hBody->m_Orientation;
    float fDesired = 0.0f;
    const HOBJECT hTarget =
        pVehicle->target[0] ? g_Engine.FindObject(pVehicle->target, false) : nullptr;
    if (hTarget) {
        const DV vForward = Flat(orientation.m_vForward);
        const DV vToTarget = Flat(hTarget->m_vPosition - hBody->m_vPosition);
        if (plat::LengthSq(vForward) > 0.0f && plat::LengthSq(vToTarget) > 0.0f) {
            fDesired = AngleBetween(vForward, vToTarget);
            if (plat::Dot(orientation.m_vRight, vToTarget) < 0.0f) {
                fDesired = -fDesired;
            }
        }
    }
    MoveTowards(&pVehicle->turretAngle, fDesired, TURRET_RATE * m_fFrameTime);
    if (pVehicle->turretAngle != 0.0f) {
        orientation.RotateAxis(&orientation.m_vUp, pVehicle->turretAngle);
    }
    g_Engine.SetObjectOrientation(pVehicle->turret, &orientation);
}

// Nothing shakes with the value yet; it is kept for whoever will.
void EVehicleMgr::UpdateScreenShake() {
    m_fShakeTimer += m_fFrameTime;
    if (m_fShakeTimer < SHAKE_INTERVAL) {
        return;
    }
    m_fShakeTimer = 0.0f;
    m_fScreenShake = 0.0f;
    const DV &vCamera = g_Camera.GetPosition();
    for (const strVehicle &vehicle : m_Vehicles) {
        const float fShake = vehicle.used ? vehicle.desc->shakeScreen : 0.0f;
        if (!vehicle.moving || fShake < MIN_SHAKE || !IsLive(vehicle.body)) {
            continue;
        }
        const float fDistance = plat::Distance(vCamera, vehicle.body->m_vPosition);
        if (fDistance < fShake * SHAKE_REACH) {
            m_fScreenShake = std::max(m_fScreenShake, 1.0f - fShake * (fDistance / SHAKE_REACH));
        }
    }
}
