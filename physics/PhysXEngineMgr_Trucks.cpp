// The tractors of the physics world: their slots, controls, and the per-frame placing of the
// vehicle and wheel objects with the body's lean.
#include <algorithm>
#include <cmath>

#include "physics/PhysXEngineMgr.h"
#include "render/Mesh.h"
#include "shell/Console.h"
#include "world/Engine.h"

namespace {

// Ties one corner of the tractor to its socket name on the vehicle model, its wheel model and its
// index in the arrays of EPhysXTruck.
struct strCornerInfo {
    const char *szSocket;
    const char *szPrefab;
    ETruckWheel wheel;
    bool bFront;
};

// The rows follow the order of the slot's own arrays, which is not that of ETruckWheel: row 0 is
// wheel 1, row 1 is wheel 0, row 2 is wheel 3 and row 3 is wheel 2. Code that goes from m_hWheels
// or m_vSocketOffsets to the truck's wheels must pass through the wheel field, or left and right
// change places.
constexpr strCornerInfo CORNERS[TC_COUNT] = {
    {"kolo_lp", "prefabs\\traktory\\kolo_przod_lewe_nocenter.x", TW_FRONT_LEFT, true},
    {"kolo_pp", "prefabs\\traktory\\kolo_przod_prawe_nocenter.x", TW_FRONT_RIGHT, true},
    {"kolo_lt", "prefabs\\traktory\\kolo_tyl_lewe_nocenter.x", TW_REAR_LEFT, false},
    {"kolo_pt", "prefabs\\traktory\\kolo_tyl_prawe_nocenter.x", TW_REAR_RIGHT, false},
};

constexpr uint32_t WHEEL_FLAGS = 0x1000089;
constexpr uint32_t WHEEL_FLAGS2 = 0x20;

// Into the frame whose rows are right, up and forward, and out of it again.
DV IntoFrame(const EOrientation &o, const DV &v) {
    // The result holds the distance along right in x, along up in y and along forward in z.
    // OutOfFrame undoes this only while the three rows are unit length and at right angles.
    return {plat::Dot(v, o.m_vRight), plat::Dot(v, o.m_vUp), plat::Dot(v, o.m_vForward)};
}

DV OutOfFrame(const EOrientation &o, const DV &v) {
    return o.m_vRight * v.x + o.m_vUp * v.y + o.m_vForward * v.z;
}

// Turns a physics rotation into the one to show. A spinning vehicle gets its spin angle multiplied
// in as yaw; this changes the returned orientation only, so the physics body keeps its own
// heading.
EOrientation WithSpin(const plat::Quat &q, const strObject &vehicle) {
    EOrientation o;
    o.SetQuaternion(&q);
    if (vehicle.m_bSpinning) {
        EOrientation spin;
        spin.InitFromYawPitchRoll(vehicle.m_fSpinAngle, 0.0f, 0.0f);
        o.Multiply(&spin.m_Quaternion);
    }
    return o;
}

// A wheel's file is centred on its axle, so the top of its box is its radius. One with no height
// would give a sphere of none, which the world refuses: it rolls on the default radius instead.
float GetWheelRadius(const EMesh &wheel) {
    const float fRadius = std::fabs(wheel.GetBoundsMax().y);
    // Written as a negated comparison so that a NaN height, which fails every comparison, also
    // falls to the default radius; isfinite then catches infinity.
    if (!(fRadius > 0.0f) || !std::isfinite(fRadius)) {
        g_Console.Printf("ERROR in EPhysXEngineMgr::LoadTruckWheels(): wheel <%s> has no height",
                         wheel.GetFileName());
        return PX_DEFAULT_WHEEL_RADIUS;
    }
    return fRadius;
}

strTruckSlot *ClaimTruckSlot(strTruckSlot (&slots)[MAX_PX_TRUCKS], HOBJECT hVehicle) {
    for (strTruckSlot &slot : slots) {
        if (!slot.m_bUsed) {
            // Reset comes before the slot is marked as used, since RemoveTruck frees a slot with
            // the same call and a later Reset would undo the claim.
            slot.Reset();
            slot.m_bUsed = true;
            slot.m_hVehicle = hVehicle;
            return &slot;
        }
    }
    g_Console.Print("INTERNAL ERROR in EPhysXEngineMgr::AddTruck(): no place for more objects...");
    return nullptr;
}

} // namespace

// Reads all four sockets before a slot is claimed, so a model that lacks one leaves nothing to
// undo.
strTruckSlot *EPhysXEngineMgr::AddTruck(HOBJECT hVehicle) {
    if (!IsLive(hVehicle)) {
        return nullptr;
    }
    DV vSockets[TC_COUNT];
    for (int i = 0; i < TC_COUNT; i++) {
        if (!g_Engine.GetSocketDV(hVehicle, CORNERS[i].szSocket, &vSockets[i], nullptr)) {
            // Without its sockets the wheels would have no place: no tractor at all.
            g_Console.Printf("ERROR in EPhysXEngineMgr::AddTruck(): no wheel socket <%s>",
                             CORNERS[i].szSocket);
            return nullptr;
        }
    }
    return AddTruckWithSockets(hVehicle, vSockets);
}

// Loading the wheels gives the radii and the loop gives the socket offsets. BuildTruck reads both,
// so it has to come last.
strTruckSlot *EPhysXEngineMgr::AddTruckWithSockets(HOBJECT hVehicle,
                                                   const DV vWorldSockets[TC_COUNT]) {
    if (!IsLive(hVehicle)) {
        return nullptr;
    }
    strTruckSlot *pSlot = ClaimTruckSlot(m_Trucks, hVehicle);
    if (!pSlot) {
        return nullptr;
    }
    LoadTruckWheels(pSlot);
    for (int i = 0; i < TC_COUNT; i++) {
        // Stored in the vehicle's own frame so that GetWorldSocket can find the socket again
        // wherever the vehicle goes. With the vehicle unturned at (10, 0, 5), a socket at (11, 1,
        // 7) gives the offset (1, 1, 2).
        pSlot->m_vSocketOffsets[i] =
            IntoFrame(hVehicle->m_Orientation, vWorldSockets[i] - hVehicle->m_vPosition);
    }
    BuildTruck(pSlot);
    return pSlot;
}

// Adds the four wheel objects and measures their radii. It is all or nothing: when one object or a
// needed mesh is missing, the wheels added so far are deleted again and the result is false.
bool EPhysXEngineMgr::LoadTruckWheels(strTruckSlot *pSlot) {
    for (int i = 0; i < TC_COUNT; i++) {
        strObjectDesc desc;
        desc.m_Type = OT_MESH;
        desc.m_dwFlags = WHEEL_FLAGS;
        desc.m_dwFlags2 = WHEEL_FLAGS2;
        snprintf(desc.m_szFileName, sizeof(desc.m_szFileName), "%s", CORNERS[i].szPrefab);
        pSlot->m_hWheels[i] = g_Engine.AddObject(&desc);
        if (!pSlot->m_hWheels[i]) {
            DeleteTruckWheels(pSlot);
            return false;
        }
    }
    // Every tractor's wheels, the opponents' too, wear the player's paint.
    if (const HOBJECT hPlayer = g_Engine.FindObject("PlayerTruck", false)) {
        for (const HOBJECT hWheel : pSlot->m_hWheels) {
            hWheel->m_bPainted = true;
            hWheel->m_vPaintColor = hPlayer->m_vPaintColor;
        }
    }
    // One wheel per axle is measured, the left one, and its radius serves for the right one too.
    const EMesh *pFront = pSlot->m_hWheels[TC_FRONT_LEFT]->GetMesh();
    const EMesh *pRear = pSlot->m_hWheels[TC_REAR_LEFT]->GetMesh();
    if (!pFront || !pRear) {
        DeleteTruckWheels(pSlot);
        return false;
    }
    pSlot->m_fFrontRadius = GetWheelRadius(*pFront);
    pSlot->m_fRearRadius = GetWheelRadius(*pRear);
    return true;
}

// Each handle is cleared as its object goes, so a half-filled set is fine and a second call
// deletes nothing twice.
void EPhysXEngineMgr::DeleteTruckWheels(strTruckSlot *pSlot) {
    for (HOBJECT &hWheel : pSlot->m_hWheels) {
        if (hWheel) {
            g_Engine.DeleteObject(hWheel);
            hWheel = nullptr;
        }
    }
}

// Uses the pose the vehicle object has at the moment of the call, so a caller that moves the
// vehicle must do so first. The vehicle is not checked here; it must be live.
DV EPhysXEngineMgr::GetWorldSocket(const strTruckSlot *pSlot, int iCorner) const {
    const strObject &vehicle = *pSlot->m_hVehicle;
    return vehicle.m_vPosition +
           OutOfFrame(vehicle.m_Orientation, pSlot->m_vSocketOffsets[iCorner]);
}

// Builds the bodies where the vehicle stands now, which serves both a new tractor and one resumed
// after a suspension. When create fails, m_pTruck still points to a truck without actors;
// UpdateTruck then returns false for it and UpdateTrucks reports it once.
bool EPhysXEngineMgr::BuildTruck(strTruckSlot *pSlot) {
    DV vPos;
    EOrientation build;
    g_Engine.GetObjectPosition(pSlot->m_hVehicle, &vPos);
    g_Engine.GetObjectOrientation(pSlot->m_hVehicle, &build);
    DV vWorld[TW_COUNT];
    DV vLocal[TW_COUNT];
    for (int i = 0; i < TC_COUNT; i++) {
        // Moves from corner order to ETruckWheel order, as create expects: corner 0 lands in entry
        // 1.
        vWorld[CORNERS[i].wheel] = GetWorldSocket(pSlot, i);
        const DV &o = pSlot->m_vSocketOffsets[i];
        vLocal[CORNERS[i].wheel] = DV(o.x, o.z, o.y);
    }
    // Front first, since create takes entry 0 for the front wheels and entry 1 for the rear.
    const float fRadii[2] = {pSlot->m_fFrontRadius, pSlot->m_fRearRadius};
    pSlot->m_pTruck = new EPhysXTruck;
    const bool bBuilt =
        pSlot->m_pTruck->create(&m_Scene, &m_Materials, &vPos, &build, fRadii, vWorld, vLocal, 0);
    pSlot->m_bPhysicsOn = true;
    pSlot->m_bReportedBroken = false;
    // The ignored pairs name this truck's actors, so a rebuilt tractor needs them set again.
    ApplyWorldIgnorePairs(pSlot->m_pTruck);
    return bBuilt;
}

// The bodies must be released before the delete: EPhysXTruck has no destructor that would take
// them out of the scene.
void EPhysXEngineMgr::ReleaseTruck(strTruckSlot *pSlot) {
    if (pSlot->m_pTruck) {
        pSlot->m_pTruck->release();
        delete pSlot->m_pTruck;
        pSlot->m_pTruck = nullptr;
    }
}

// A deleted vehicle or wheel leaves its slot at once, so that the next object in its place in the
// engine's table is never driven or deleted as a part of the tractor. The tractor's bodies stay
// until RemoveTruck or the world's end.
void EPhysXEngineMgr::ForgetTruckObject(HOBJECT hObject) {
    for (strTruckSlot &slot : m_Trucks) {
        if (!slot.m_bUsed) {
            continue;
        }
        if (slot.m_hVehicle == hObject) {
            // The slot stays marked as used, so ClaimTruckSlot cannot hand it out while its bodies
            // are still in the scene.
            slot.m_hVehicle = nullptr;
        }
        for (HOBJECT &hWheel : slot.m_hWheels) {
            if (hWheel == hObject) {
                hWheel = nullptr;
            }
        }
    }
}

// Covers the objects registered when the truck is built. The two flags are tested separately, so
// an object with both is ignored by the chassis and by the wheels.
void EPhysXEngineMgr::ApplyWorldIgnorePairs(EPhysXTruck *pTruck) {
    for (const strPxObjectEntry &entry : m_Entries) {
        if (!entry.m_bUsed || !IsLive(entry.m_hObject) || !entry.m_pActor) {
            continue;
        }
        const uint32_t dwFlags = entry.m_hObject->m_dwFlags;
        if (dwFlags & PX_FLAG_CHASSIS_IGNORES) {
            pTruck->IgnoreChassisPair(entry.m_pActor);
        }
        if (dwFlags & PX_FLAG_BOUNCY) {
            pTruck->IgnoreWheelPairs(entry.m_pActor);
        }
    }
}

void EPhysXEngineMgr::RemoveTruck(strTruckSlot *pSlot) {
    if (!pSlot) {
        return;
    }
    DeleteTruckWheels(pSlot);
    ReleaseTruck(pSlot);
    // Last, because the two calls above still need the slot's handles and its truck pointer.
    pSlot->Reset();
}

// Drops the bodies but keeps the slot, its wheel objects, radii and socket offsets, which is all
// that ResumeTruckPhysics needs to build the tractor again.
void EPhysXEngineMgr::SuspendTruckPhysics(strTruckSlot *pSlot) {
    if (!pSlot) {
        return;
    }
    pSlot->m_bPhysicsOn = false;
    ReleaseTruck(pSlot);
}

// The second argument is ignored; the tractor is rebuilt at the pose of its vehicle object. With
// no live vehicle m_bPhysicsOn stays false, so a later call can try again.
void EPhysXEngineMgr::ResumeTruckPhysics(strTruckSlot *pSlot, const DV *) {
    if (!pSlot || pSlot->m_bPhysicsOn) {
        return;
    }
    if (pSlot->m_pTruck) {
        g_Console.Print(" ");
        g_Console.Print("INTERNAL ERROR in ResumeTruckPhysics(): pTruck is not null???");
        g_Console.Print(" ");
        return;
    }
    if (IsLive(pSlot->m_hVehicle)) {
        BuildTruck(pSlot);
    }
}

void EPhysXEngineMgr::SetTruckDrive(strTruckSlot *pSlot, float fDrive, float fSteer) {
    if (!pSlot) {
        return;
    }
    if (!std::isfinite(fDrive) || !std::isfinite(fSteer)) {
        g_Console.Print("ERROR in EPhysXEngineMgr::SetTruckDrive(): the controls are not numbers");
        return;
    }
    // Kept as given, even while the physics is suspended, for UpdateBodyLean to read. SetControls
    // limits only its own copy.
    pSlot->m_dSteer = fSteer;
    if (pSlot->m_pTruck) {
        pSlot->m_pTruck->SetControls(fDrive, fSteer, g_Engine.GetFrameTime());
    }
}

void EPhysXEngineMgr::PushTruck(strTruckSlot *pSlot, float fForce) {
    if (!std::isfinite(fForce)) {
        g_Console.Print("ERROR in EPhysXEngineMgr::PushTruck(): the force is not a number");
        return;
    }
    if (pSlot && pSlot->m_pTruck) {
        pSlot->m_pTruck->Push(fForce);
    }
}

void EPhysXEngineMgr::SetTruckHandbrake(strTruckSlot *pSlot, bool bOn) {
    if (pSlot && pSlot->m_pTruck) {
        pSlot->m_pTruck->m_bHandbrake = bOn;
    }
}

void EPhysXEngineMgr::SetTruckTuning(strTruckSlot *pSlot, int iA, int iB) {
    if (pSlot) {
        // Stored upside down: an argument of 0 gives PX_TUNING_MAX and one of PX_TUNING_MAX gives
        // 0, with values outside held to the ends. A larger stored value makes UpdateBodyLean tilt
        // the body more.
        pSlot->m_iTuningA = std::clamp(PX_TUNING_MAX - iA, 0, PX_TUNING_MAX);
        pSlot->m_iTuningB = std::clamp(PX_TUNING_MAX - iB, 0, PX_TUNING_MAX);
    }
}

void EPhysXEngineMgr::PushRearWheels(strTruckSlot *pSlot, double dAmount) {
    if (!std::isfinite(dAmount)) {
        g_Console.Print("ERROR in EPhysXEngineMgr::PushRearWheels(): the amount is not a number");
        return;
    }
    if (!pSlot || !pSlot->m_pTruck || !pSlot->m_pTruck->GetChassis()) {
        return;
    }
    pSlot->m_dRearPush = dAmount;
    const float f = static_cast<float>(dAmount * PX_REAR_PUSH_FORCE);
    // In each sphere's own frame, which turns with the wheel.
    for (int iWheel : {TW_REAR_LEFT, TW_REAR_RIGHT}) {
        // The x part has no sign while the z part keeps that of the amount, so opposite amounts
        // push the same way along x and opposite ways along z. The empty DV applies the force at
        // the sphere's centre.
        m_Scene.AddLocalForceAtLocalPos(pSlot->m_pTruck->GetWheel(iWheel),
                                        DV(std::fabs(f), 0.0f, f), DV());
    }
}

float EPhysXEngineMgr::GetTruckSpeed(const strTruckSlot *pSlot) const {
    return pSlot && pSlot->m_pTruck ? pSlot->m_pTruck->GetSpeed() : 0.0f;
}

// Gives the leaning body orientation of the last UpdateTruck, not that of the chassis.
void EPhysXEngineMgr::GetTruckOrientation(const strTruckSlot *pSlot, EOrientation *pOut) const {
    if (pSlot && pOut) {
        *pOut = pSlot->m_BodyOrientation;
    }
}

// Works from the physics spheres, not the drawn wheel objects, and leaves the output untouched
// when there is no truck.
void EPhysXEngineMgr::GetTruckWheelsCentre(const strTruckSlot *pSlot, DV *pvOut) const {
    if (!pSlot || !pSlot->m_pTruck || !pvOut) {
        return;
    }
    DV vSum;
    for (int i = 0; i < TW_COUNT; i++) {
        if (const plat::PhysicsActor *pWheel = pSlot->m_pTruck->GetWheel(i)) {
            vSum += m_Scene.GetPose(pWheel).vPosition;
        }
    }
    *pvOut = vSum / 4.0f;
}

// Puts the wheel objects on their sockets from the vehicle's pose alone, so it also works while
// the physics is suspended.
void EPhysXEngineMgr::SnapWheelsToSockets(strTruckSlot *pSlot) {
    if (!pSlot || !IsLive(pSlot->m_hVehicle)) {
        return;
    }
    const strObject &vehicle = *pSlot->m_hVehicle;
    for (int i = 0; i < TC_COUNT; i++) {
        const HOBJECT hWheel = pSlot->m_hWheels[i];
        if (!IsLive(hWheel)) {
            continue;
        }
        const DV vSocket = GetWorldSocket(pSlot, i);
        g_Engine.SetObjectPositionAndOrientation(hWheel, &vSocket, &vehicle.m_Orientation, false);
        // Only the visible bit is taken from the vehicle, so the wheels show and hide with it and
        // keep their other flags.
        const uint32_t dwFlags =
            (hWheel->m_dwFlags & ~FLAG_VISIBLE) | (vehicle.m_dwFlags & FLAG_VISIBLE);
        g_Engine.SetObjectFlags(hWheel, dwFlags, ALL_BITS);
    }
}

// Gives the four spheres the low-friction material. A rebuild undoes this, as create makes its
// wheels with iWheel.
void EPhysXEngineMgr::SetWheelMaterial(strTruckSlot *pSlot) {
    if (!pSlot || !pSlot->m_pTruck) {
        return;
    }
    for (int iWheel : {TW_REAR_RIGHT, TW_REAR_LEFT, TW_FRONT_RIGHT, TW_FRONT_LEFT}) {
        plat::PhysicsActor *pSphere = pSlot->m_pTruck->GetWheel(iWheel);
        if (!pSphere) {
            return;
        }
        m_Scene.SetShapeMaterial(pSphere, m_Materials.iLowFrictionWheel);
    }
}

// Works out the body's tilt on top of the chassis pose. The tractor's length lies along the right
// row and its axles along the forward row, so tilting up towards forward is a sideways roll in a
// turn, and turning about forward is a pitch from speeding up or braking. UpdateTruck must have
// set m_dSpeed and m_dPrevSpeed first.
void EPhysXEngineMgr::UpdateBodyLean(strTruckSlot *pSlot, const EOrientation *pChassis,
                                     EOrientation *pOut, float fFrameTime) {
    // Scales the pitch: tuning 0 gives 0.05, 4 gives 0.525 and 8 gives 1.0.
    const double dK1 = 0.95 * std::max(pSlot->m_iTuningA / 8.0, 0.0) + 0.05;
    // Scales the roll: tuning 0 gives 0.005, 18 gives 0.5025, and 36 or more gives 1.0.
    const double dK2 = 0.995 * std::min(pSlot->m_iTuningB / 36.0, 1.0) + 0.005;
    const double dSpeed = pSlot->m_dSpeed;
    // Steering causes no roll up to speed 8, and its effect stops growing at 28. There a steer of
    // 1 makes dQ -0.48 * 20 / 120 = -0.08.
    const double dM = std::clamp(dSpeed - 8.0, 0.0, 20.0);
    const double dQ = -0.48 * pSlot->m_dSteer * dM / 120.0;
    const DV vUp = pChassis->m_vUp + pChassis->m_vForward * static_cast<float>(dQ * dK2);

    double *pChanges = pSlot->m_dSpeedChanges;
    // Shifted from the oldest end, or the newest value would overwrite the others. The mean of
    // three frames softens a sudden jump: speeds 10, 10, 10, 13 give changes 3, 0, 0 and an
    // average of 1.
    pChanges[2] = pChanges[1];
    pChanges[1] = pChanges[0];
    pChanges[0] = dSpeed - pSlot->m_dPrevSpeed;
    const double dAverage = (pChanges[0] + pChanges[1] + pChanges[2]) / 3.0;

    const double dN = std::clamp(dSpeed - 5.5, 0.0, 17.0);
    // At speed 16 dN is 10.5, so an average change of 1 adds 0.3 to the lean. At or below 5.5
    // nothing is added.
    double dLean =
        std::clamp(pSlot->m_dLean + dN * dAverage / 10.5 * 0.3, -PX_LEAN_LIMIT, PX_LEAN_LIMIT);
    const double dDecay = PX_LEAN_DECAY * fFrameTime;
    // The lean falls back towards zero from either side and stops there: 0.1 with a decay of 0.3
    // ends at 0, not at -0.2.
    dLean = dLean > 0.0 ? std::max(dLean - dDecay, 0.0) : std::min(dLean + dDecay, 0.0);
    pSlot->m_dLean = dLean;

    // Up has moved within the plane of up and forward, so forward is made anew from right and up
    // to stay square to both.
    const DV vForward = plat::Cross(pChassis->m_vRight, vUp);
    pOut->SetForwardUp(&vForward, &vUp);
    // A copy, because RotateAxis changes pOut, and the axis must not change under it.
    const DV vAxis = pOut->m_vForward;
    pOut->RotateAxis(&vAxis, static_cast<float>(dLean * -0.015 * dK1));
}

void EPhysXEngineMgr::UpdateTrucks(float fFrameTime) {
    for (strTruckSlot &slot : m_Trucks) {
        // A suspended tractor has no truck and is skipped without a report.
        if (!slot.m_bUsed || !IsLive(slot.m_hVehicle) || !slot.m_pTruck) {
            continue;
        }
        // A broken tractor is passed over; the others and the group update go on.
        if (!UpdateTruck(&slot, fFrameTime) && !slot.m_bReportedBroken) {
            g_Console.Print(" ERROR nie trailer");
            slot.m_bReportedBroken = true;
        }
    }
}

// Copies the physics result to the drawn objects. The vehicle goes first, because the wheel loop
// takes its sockets from the vehicle's new pose.
bool EPhysXEngineMgr::UpdateTruck(strTruckSlot *pSlot, float fFrameTime) {
    const EPhysXTruck &truck = *pSlot->m_pTruck;
    if (!truck.HasAllActors()) {
        return false;
    }
    // Saved before the new speed is read, as UpdateBodyLean works from the difference of the two.
    pSlot->m_dPrevSpeed = pSlot->m_dSpeed;
    pSlot->m_dSpeed = truck.GetSpeed();

    const strObject &vehicle = *pSlot->m_hVehicle;
    const plat::PhysicsPose chassis = m_Scene.GetPose(truck.GetChassis());
    // Raised along the world's Y, not the chassis's own up, so the offset stays vertical on a
    // slope.
    const DV vVehicle = chassis.vPosition + DV(0.0f, PX_VEHICLE_ABOVE_CHASSIS, 0.0f);
    g_Engine.SetObjectPosition(pSlot->m_hVehicle, &vVehicle, false);
    pSlot->m_ChassisOrientation = WithSpin(chassis.qRotation, vehicle);
    g_Engine.SetObjectOrientation(pSlot->m_hVehicle, &pSlot->m_ChassisOrientation);

    EOrientation body;
    // The lean goes to the slot, where GetTruckOrientation reads it; the vehicle object keeps the
    // plain chassis orientation.
    UpdateBodyLean(pSlot, &pSlot->m_ChassisOrientation, &body, fFrameTime);
    pSlot->m_PrevBodyOrientation = pSlot->m_BodyOrientation;
    pSlot->m_BodyOrientation = body;

    for (int i = 0; i < TC_COUNT; i++) {
        const plat::PhysicsPose sphere = m_Scene.GetPose(truck.GetWheel(CORNERS[i].wheel));
        const DV vSocket = GetWorldSocket(pSlot, i);
        const float fRadius = CORNERS[i].bFront ? pSlot->m_fFrontRadius : pSlot->m_fRearRadius;
        // Measured down from the socket, not from the sphere, so the joint's travel does not show
        // here: a socket at height 1.5 with radius 0.5 gives 1.0.
        pSlot->m_vWheelPoints[i] = vSocket - DV(0.0f, fRadius, 0.0f);
        if (IsLive(pSlot->m_hWheels[i])) {
            // A spin turns the drawn vehicle but not its bodies, so the wheels then follow the
            // turned sockets instead of the spheres.
            const DV vAt = vehicle.m_bSpinning ? vSocket : sphere.vPosition;
            const EOrientation wheel = WithSpin(sphere.qRotation, vehicle);
            g_Engine.SetObjectPositionAndOrientation(pSlot->m_hWheels[i], &vAt, &wheel, false);
        }
    }
    return true;
}
