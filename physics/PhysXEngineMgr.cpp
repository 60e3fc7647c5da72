/*
 * Steps a rigid-body scene at a fixed rate and carries the resulting poses back to the engine's
 * objects. Objects enter as boxes through AddObject or as static meshes through AddMeshObject, and
 * both record the actor in m_Entries, the table that pose copying, regrouping and release walk. An
 * update runs the steps that are due, copies the poses, updates the trucks and then regroups
 * actors by their distance from them. Init has to succeed before actors can be made, and
 * RemoveObject has to be called for an object that goes away: a dead handle is skipped, but its
 * entry stays taken.
 */
#include "physics/PhysXEngineMgr.h"

#include <algorithm>
#include <cmath>

#include "physics/CollisionMgr.h"
#include "physics/PhysXScene.h"
#include "render/Mesh.h"
#include "shell/Console.h"
#include "shell/Geometry.h"
#include "world/Engine.h"

EPhysXEngineMgr g_PhysXEngineMgr;

// A repeated call after success changes nothing; after a failure it tries again, because m_bReady
// is set only at the end.
bool EPhysXEngineMgr::Init() {
    if (m_bReady) {
        return true;
    }
    if (!SetUpPhysXScene(&m_Scene, &m_Materials)) {
        g_Console.Print("FATAL INTERNAL ERROR in EPhysXEngineMgr::Init(): createScene() failed...");
        return false;
    }
    m_fAccumulator = 0.0f;
    m_bReady = true;
    return true;
}

void EPhysXEngineMgr::Update() {
    UpdateWithFrameTime(g_Engine.GetFrameTime());
}

int EPhysXEngineMgr::UpdateWithFrameTime(float fFrameTime) {
    if (!m_bReady) {
        return 0;
    }
    int iSteps = 0;
    m_fAccumulator += fFrameTime;
    // Runs until the accumulator is negative, so the scene stays up to one step ahead of the frame
    // time. From 0, a frame of 0.020 s takes two steps and leaves about -0.013; a next frame of
    // 0.010 s leaves about -0.003 and takes none.
    while (m_fAccumulator >= 0.0f) {
        m_Scene.Step(PX_STEP);
        m_fAccumulator -= PX_STEP;
        iSteps++;
    }
    // Runs even when no step was taken, and before the regrouping, which measures from the
    // objects' positions.
    CopyPosesToObjects();
    UpdateTrucks(fFrameTime);
    UpdateActorGroups(fFrameTime, PX_GROUP_UPDATE_PERIOD, PX_GROUP_NEAR_MARGIN);
    return iSteps;
}

// Only poses that moved are copied: a copy runs the object's whole transform update, which for
// a large static mesh is far from free.
void EPhysXEngineMgr::CopyPosesToObjects() {
    for (const strPxObjectEntry &entry : m_Entries) {
        if (!entry.m_bUsed || !IsLive(entry.m_hObject) || !entry.m_pActor) {
            continue;
        }
        const plat::PhysicsPose pose = m_Scene.GetPose(entry.m_pActor);
        // The comparison is exact and the actor wins: an object moved by other code is put back to
        // its actor's pose here.
        if (pose.vPosition == entry.m_hObject->m_vPosition &&
            pose.qRotation == entry.m_hObject->m_Orientation.m_Quaternion) {
            continue;
        }
        EOrientation orientation;
        orientation.SetQuaternion(&pose.qRotation);
        g_Engine.SetObjectPositionAndOrientation(entry.m_hObject, &pose.vPosition, &orientation,
                                                 false);
    }
}

void EPhysXEngineMgr::RemoveObject(HOBJECT hObject) {
    // The loop goes on after a match because ClaimEntry lets one object hold several entries.
    for (strPxObjectEntry &entry : m_Entries) {
        if (entry.m_bUsed && entry.m_hObject == hObject) {
            m_Scene.ReleaseActor(entry.m_pActor);
            entry = strPxObjectEntry();
        }
    }
    ForgetTruckObject(hObject);
}

void EPhysXEngineMgr::ReleaseAll() {
    for (strPxObjectEntry &entry : m_Entries) {
        if (entry.m_bUsed) {
            m_Scene.ReleaseActor(entry.m_pActor);
            entry = strPxObjectEntry();
        }
    }
    for (strTruckSlot &slot : m_Trucks) {
        if (slot.m_bUsed) {
            DeleteTruckWheels(&slot);
            ReleaseTruck(&slot);
            slot.Reset();
        }
    }
    // The next world starts afresh, so that its race does not depend on the last one: the scene
    // too, which keeps what its pair search and solver learned in every step.
    m_fAccumulator = 0.0f;
    // Zero makes the next update regroup at once instead of waiting out the old period.
    m_dGroupCountdown = 0.0;
    m_Scene.Release();
    // A manager that was never ready stays so. If the new scene fails, clearing m_bReady makes the
    // creating and stepping methods return early until Init succeeds.
    if (m_bReady && !SetUpPhysXScene(&m_Scene, &m_Materials)) {
        g_Console.Print("FATAL INTERNAL ERROR in EPhysXEngineMgr::Init(): createScene() failed...");
        m_bReady = false;
    }
}

// Objects far from every tractor leave the contact work. Only a sleeping body is moved out: an
// awake one would fall through the ground it no longer touches.
void EPhysXEngineMgr::UpdateActorGroups(double dFrameTime, double dPeriod, double dMargin) {
    m_dGroupCountdown -= dFrameTime;
    if (m_dGroupCountdown > 0.0) {
        return;
    }
    // The countdown restarts from the full period and drops any overshoot, so a long frame still
    // causes a single regrouping.
    m_dGroupCountdown = dPeriod;
    for (const strPxObjectEntry &entry : m_Entries) {
        if (!entry.m_bUsed || !IsLive(entry.m_hObject) || !entry.m_pActor) {
            continue;
        }
        const HOBJECT hObject = entry.m_hObject;
        const double dRange = std::max(static_cast<double>(hObject->m_fRange), 0.0);
        // With a range of 50 and a margin of 80 the reach is 50 + 3 + 80 = 133; a negative range
        // counts as 0 and gives 83.
        if (IsNearSomeTruck(hObject->m_vPosition, dRange + PX_GROUP_NEAR_EXTRA + dMargin)) {
            SetActorShapesGroup(entry.m_pActor, PX_GROUP_DEFAULT);
        } else if ((hObject->m_dwFlags & PX_FLAG_PHYSICAL) == 0 &&
                   (m_Scene.IsSleeping(entry.m_pActor) || !m_Scene.IsDynamic(entry.m_pActor))) {
            // A static actor may go too, since it cannot fall. Awake bodies and objects flagged as
            // physical keep the group they have.
            SetActorShapesGroup(entry.m_pActor, PX_GROUP_FAR);
        }
    }
}

bool EPhysXEngineMgr::IsNearSomeTruck(const DV &vPos, double dReach) const {
    for (const strTruckSlot &slot : m_Trucks) {
        if (!slot.m_bUsed || !slot.m_pTruck || !IsLive(slot.m_hVehicle)) {
            continue;
        }
        const DV &v = slot.m_hVehicle->m_vPosition;
        // The sum of the axis distances, not the straight line: offsets of 50, 0 and 40 count as
        // 90, outside a reach of 83 although the line is about 64 long.
        const double dManhattan = std::fabs(double{v.x} - vPos.x) +
                                  std::fabs(double{v.y} - vPos.y) + std::fabs(double{v.z} - vPos.z);
        if (dManhattan < dReach) {
            return true;
        }
    }
    return false;
}

// Does not look for an entry the object already has. The pointer stays valid because the table is
// a fixed array, but RemoveObject and ReleaseAll clear what it points to.
strPxObjectEntry *EPhysXEngineMgr::ClaimEntry(HOBJECT hObject) {
    for (strPxObjectEntry &entry : m_Entries) {
        if (!entry.m_bUsed) {
            entry.m_bUsed = true;
            entry.m_hObject = hObject;
            entry.m_pActor = nullptr;
            return &entry;
        }
    }
    g_Console.Print("INTERNAL ERROR in EPhysXEngineMgr::AddObject(): no place for more objects...");
    return nullptr;
}

// The actor is not entered in m_Entries here. AddObject does that itself; any other caller has to
// keep the pointer, and gets no pose copying or removal by object.
plat::PhysicsActor *EPhysXEngineMgr::CreateBoxActor(const DV *pvPos, const plat::Quat *pqRotation,
                                                    const DV *pvHalfExtents, const DV *pvCentre,
                                                    const DV *pvVelocity, float fMass,
                                                    bool bBounce) {
    if (!m_bReady) {
        return nullptr;
    }
    plat::PhysicsShapeDesc box;
    box.vHalfExtents = *pvHalfExtents;
    box.vLocalPosition = *pvCentre;
    box.fMass = fMass;
    box.iMaterial = bBounce ? m_Materials.iBox : 0;
    plat::PhysicsBodyDesc desc;
    desc.pose = {*pvPos, *pqRotation};
    desc.shapes = {&box, 1};
    desc.vLinearVelocity = *pvVelocity;
    desc.fAngularDamping = PX_BOX_ANGULAR_DAMPING;
    desc.iGroup = PX_GROUP_DEFAULT;
    return m_Scene.CreateBody(desc);
}

void EPhysXEngineMgr::SetActorShapesGroup(plat::PhysicsActor *pActor, int iGroup) {
    m_Scene.SetGroup(pActor, iGroup);
}

strPxObjectEntry *EPhysXEngineMgr::AddMeshObjectFrom(HOBJECT hObject, const char *szMeshFile,
                                                     const strCookSource &source) {
    if (!m_bReady || !IsLive(hObject) || !szMeshFile) {
        return nullptr;
    }
    strCookedMesh mesh;
    // Cooking comes before the claim, so a mesh that fails takes up no entry.
    if (LoadOrCookMesh(szMeshFile, source, &mesh) == ECookedFrom::Failed) {
        g_Console.Print("ERROR: createTriangleMesh() failed...");
        return nullptr;
    }
    const uint32_t dwFlags = hObject->m_dwFlags;
    int iMaterial = m_Materials.iWorld;
    // Grip wins when an object carries both the grip and the bouncy flag.
    if (dwFlags & PX_FLAG_GRIP) {
        iMaterial = m_Materials.iGrip;
    } else if (dwFlags & PX_FLAG_BOUNCY) {
        iMaterial = m_Materials.iBouncy;
    }
    strPxObjectEntry *pEntry = ClaimEntry(hObject);
    if (!pEntry) {
        return nullptr;
    }
    // The object's scale is not applied: one cooked mesh serves every object of the file.
    const plat::PhysicsPose pose = {hObject->m_vPosition, hObject->m_Orientation.m_Quaternion};
    pEntry->m_pActor =
        m_Scene.CreateStaticMesh(mesh.vertices, mesh.triangles, pose, iMaterial, PX_GROUP_WORLD);
    if (!pEntry->m_pActor) {
        g_Console.Print("ERROR in EPhysXEngineMgr::AddObject(): physics not created!");
        // The entry stays claimed without an actor, so callers have to check m_pActor as well as
        // the returned pointer.
        return pEntry;
    }
    // Pairs are set for the trucks that exist now. A road or grip mesh lets the chassis through, a
    // bouncy one the wheels, and a mesh with both kinds of flag lets both through.
    for (strTruckSlot &slot : m_Trucks) {
        if (!slot.m_bUsed || !slot.m_pTruck) {
            continue;
        }
        if (dwFlags & PX_FLAG_CHASSIS_IGNORES) {
            slot.m_pTruck->IgnoreChassisPair(pEntry->m_pActor);
        }
        if (dwFlags & PX_FLAG_BOUNCY) {
            slot.m_pTruck->IgnoreWheelPairs(pEntry->m_pActor);
        }
    }
    return pEntry;
}

void EPhysXEngineMgr::AddObject(HOBJECT hObject, const strBoxActorParams *pParams) {
    if (!m_bReady || !IsLive(hObject) || hObject->m_Type != OT_MESH) {
        return;
    }
    strPxObjectEntry *pEntry = ClaimEntry(hObject);
    if (!pEntry) {
        return;
    }
    const strBoxActorParams params = pParams ? *pParams : strBoxActorParams();
    // Without a collision record no box is made, yet the entry remains claimed until RemoveObject
    // or ReleaseAll.
    const strCollisionObject *pRecord = g_CollisionMgr.GetRecord(hObject);
    if (pRecord) {
        // The object's scale is not applied, as for world meshes.
        DV vHalf = (pRecord->m_vLocalMax - pRecord->m_vLocalMin) * 0.5f;
        // The centre is not raised, so the box grows at both ends: local y from 0 to 2 with an
        // extra height of 0.5 becomes -0.5 to 2.5.
        vHalf.y += params.m_fExtraHeight;
        const DV vCentre = (pRecord->m_vLocalMax + pRecord->m_vLocalMin) * 0.5f;
        pEntry->m_pActor =
            CreateBoxActor(&hObject->m_vPosition, &hObject->m_Orientation.m_Quaternion, &vHalf,
                           &vCentre, &params.m_vVelocity, params.m_fMass, params.m_bBounce);
    }
    if (!pEntry->m_pActor) {
        g_Console.Print("ERROR in EPhysXEngineMgr::AddObject(): physics not created!");
    }
}

void EPhysXEngineMgr::AddWorldObjects() {
    if (!m_bReady) {
        return;
    }
    for (strObject &object : g_Engine.GetSlots(0, MAX_OBJECTS)) {
        // Any one of the three flags in the mask is enough. Objects that already have an actor are
        // not skipped, so a second pass over the same world would add another for each.
        if (object.m_bUsed && (object.m_dwFlags & PX_FLAG_PHYSICAL)) {
            AddMeshObject(&object);
        }
    }
}

strPxObjectEntry *EPhysXEngineMgr::AddMeshObject(HOBJECT hObject) {
    if (!m_bReady || !IsLive(hObject) || !hObject->GetMesh()) {
        return nullptr;
    }
    const strCollisionObject *pRecord = g_CollisionMgr.GetRecord(hObject);
    if (!pRecord) {
        return nullptr;
    }
    return AddMeshObjectFrom(hObject, hObject->GetMesh()->GetFileName(),
                             {pRecord->CM_vVerticesLocal, pRecord->CM_dwFaces});
}

// Works from the collision records alone, so it needs neither Init nor an actor. The midpoint is
// left untouched when the result is false.
bool EPhysXEngineMgr::TestContact(HOBJECT hA, HOBJECT hB, DV *pvMidpoint) const {
    if (!IsLive(hA) || !IsLive(hB) || hA->m_Type != OT_MESH || hB->m_Type != OT_MESH) {
        return false;
    }
    const strCollisionObject *pA = g_CollisionMgr.GetRecord(hA);
    const strCollisionObject *pB = g_CollisionMgr.GetRecord(hB);
    if (!pA || !pB) {
        return false;
    }
    // The centre is the mean of the eight corners, and each corner moves away from it: one at
    // distance 2 ends at 2.5.
    auto grow = [](const strCollisionObject &r, DV vCorners[BOX_CORNERS]) {
        DV vCentre;
        for (const DV &c : r.m_vCorners) {
            vCentre += c / 8.0f;
        }
        for (int i = 0; i < BOX_CORNERS; i++) {
            vCorners[i] = vCentre + (r.m_vCorners[i] - vCentre) * PX_CONTACT_BOX_GROWTH;
        }
    };
    DV vCornersA[BOX_CORNERS], vCornersB[BOX_CORNERS];
    grow(*pA, vCornersA);
    grow(*pB, vCornersB);
    if (!IntersectBoxes(vCornersA, vCornersB)) {
        return false;
    }
    if (pvMidpoint) {
        *pvMidpoint = (hA->m_vPosition + hB->m_vPosition) * 0.5f;
    }
    return true;
}
