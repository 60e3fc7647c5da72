/*
 * Turns plain world objects into vehicles and takes them apart again. At world start the
 * description table is filled; Bind then looks up a body's mesh file there, takes a free slot of
 * m_Vehicles, creates the parts and picks the corner sockets. A slot points into the description
 * table, so the vehicles have to be released before the table is read anew. Two marks on an
 * object's parameters, one for bodies and one for parts, keep Bind from taking the same object
 * twice or making a vehicle of a wheel.
 */
#include "world/VehicleMgr.h"

#include <cmath>
#include <string>

#include "platform/os/File.h"
#include "render/Mesh.h"
#include "shell/Console.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "world/Engine.h"

EVehicleMgr g_VehicleMgr;

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr uint32_t PART_FLAGS = FLAG_MOVABLE | FLAG_VISIBLE;
constexpr uint32_t KIND_VEHICLE_PART = 0x2000; // the ground probes of vehicles pass through it
// Far above any world, so that the first update sees the body move.
constexpr float UNSEEN_HEIGHT = 9999999.0f;

// Returns null after a console message when the object cannot be created, and callers store that
// null as a missing part. The part mark makes Bind pass over the object even if some description
// names its mesh.
HOBJECT CreatePart(const char *szMesh, const DV &vAt, const char *szFailure) {
    const HOBJECT hPart = g_Engine.CreateObject(OT_MESH, szMesh, PART_FLAGS, 0, &vAt, nullptr);
    if (!hPart) {
        g_Console.Print2(szFailure, szMesh);
        return nullptr;
    }
    g_Engine.SetObjectKind(hPart, KIND_VEHICLE_PART, 0xffffffff);
    hPart->m_pParams->m_bVehiclePart = true;
    return hPart;
}

void CreateWheels(const strVehicleWheels &desc, strVehicleParts *pParts, const DV &vAt,
                  const char *szFailure) {
    // A wheel that fails leaves a null at its own index instead of moving the later ones up,
    // because the sockets and effects are found by the same index in the description.
    for (uint32_t i = 0; i < desc.count; i++) {
        const HOBJECT hWheel = CreatePart(desc.meshes[i], vAt, szFailure);
        pParts->objects[i] = hWheel;
        if (!hWheel) {
            continue;
        }
        pParts->spin[i] = RandomFloat(TWO_PI);
        const EMesh *pMesh = hWheel->GetMesh();
        // The absolute value keeps the radius from going negative: a height of 1.5 or -1.5 gives
        // 0.75. A wheel without a mesh gets 0, so a division by the radius must allow for that.
        pParts->radius[i] = pMesh ? std::fabs(pMesh->GetHeight()) * 0.5f : 0.0f;
    }
}

// Deletes the part and forgets it first, so that the deletion finds no vehicle holding it.
void DeletePart(HOBJECT *phPart) {
    const HOBJECT hPart = *phPart;
    *phPart = nullptr;
    if (IsLive(hPart)) {
        hPart->m_pParams->m_bVehiclePart = false;
        g_Engine.DeleteObject(hPart);
    }
}

// Only clears the slots that hold the object and deletes nothing, since ReleaseObject calls it for
// an object that is already on its way out.
void ForgetPart(strVehicle *pVehicle, HOBJECT hPart) {
    for (HOBJECT &hWheel : pVehicle->wheels.objects) {
        hWheel = hWheel == hPart ? nullptr : hWheel;
    }
    for (HOBJECT &hWheel : pVehicle->leadWheels.objects) {
        hWheel = hWheel == hPart ? nullptr : hWheel;
    }
    pVehicle->turret = pVehicle->turret == hPart ? nullptr : pVehicle->turret;
    pVehicle->cannon = pVehicle->cannon == hPart ? nullptr : pVehicle->cannon;
}

} // namespace

void EVehicleMgr::OnEnterWorld() {
    g_Console.Print("Vehicle.OnEnterWorld()");
    // Comes before the reading, which overwrites the descriptions that the old vehicles point to.
    ReleaseAll();
    m_iDescCount = 0;
    m_fShakeTimer = 0.0f;
    m_fScreenShake = 0.0f;
    const std::string sFolder = VEHICLES_PATTERN;
    // The pattern up to and including its last backslash, "scripts\vehicles\", which is put before
    // each file name found.
    const std::string sPrefix = sFolder.substr(0, sFolder.rfind('\\') + 1);
    for (const plat::DirectoryEntry &entry : plat::FindFiles(VEHICLES_PATTERN)) {
        // Counts the descriptions accepted, not the files seen: a file that ReadDescription
        // refuses takes no entry.
        if (m_iDescCount == MAX_VEHICLE_DESCS) {
            break;
        }
        if (!entry.bDirectory && entry.sName[0] != '.') {
            ReadDescription((sPrefix + entry.sName).c_str());
        }
    }
}

strVehicle *EVehicleMgr::FindFreeVehicle() {
    for (strVehicle &vehicle : m_Vehicles) {
        if (!vehicle.used) {
            return &vehicle;
        }
    }
    return nullptr;
}

void EVehicleMgr::Bind(HOBJECT hBody) {
    if (!IsLive(hBody) || hBody->m_pParams->m_bScriptedVehicle ||
        hBody->m_pParams->m_bVehiclePart) {
        return;
    }
    const strVehicleDesc *pDesc = FindDefinition(hBody->m_pParams->m_szFileName);
    if (!pDesc) {
        return;
    }
    // Looked for only once a description matches, so a full table is reported just for objects
    // that would have become vehicles.
    strVehicle *pVehicle = FindFreeVehicle();
    if (!pVehicle) {
        g_Console.Print("MAX_VEHICLES exceeded!");
        return;
    }

    g_Engine.SetObjectFlags(hBody, FLAG_MOVABLE, FLAG_MOVABLE);
    *pVehicle = {};
    pVehicle->used = true;
    pVehicle->body = hBody;
    pVehicle->desc = pDesc;
    // Both calls read the body and the description from the slot, so those are set first.
    CreateParts(pVehicle);
    FindCorners(pVehicle);

    // The trail starts where the body stands, so that the steering does not turn towards the
    // origin of the world until the body has left a trail of its own.
    for (DV &vPoint : pVehicle->trail) {
        vPoint = hBody->m_vPosition;
    }
    pVehicle->prevPosition = hBody->m_vPosition;
    pVehicle->prevPosition.y = UNSEEN_HEIGHT;
    pVehicle->prevForward = hBody->m_Orientation.m_vForward;
    // From here on a second Bind of this body does nothing, until ReleaseInstance clears the mark.
    hBody->m_pParams->m_bScriptedVehicle = true;
}

void EVehicleMgr::CreateParts(strVehicle *pVehicle) {
    // All parts start at the body's own position, not at their sockets. One that cannot be created
    // stays null and the vehicle is kept without it.
    const strVehicleDesc &desc = *pVehicle->desc;
    const DV vAt = pVehicle->body->m_vPosition;
    CreateWheels(desc.wheels, &pVehicle->wheels, vAt, "Failed wheel ");
    CreateWheels(desc.leadWheels, &pVehicle->leadWheels, vAt, "Failed lead wheel ");
    if (desc.turretMesh[0]) {
        pVehicle->turret = CreatePart(desc.turretMesh, vAt, "Failed turret ");
    }
    if (desc.cannonMesh[0]) {
        pVehicle->cannon = CreatePart(desc.cannonMesh, vAt, "Failed turret ");
    }
}

// Each corner takes the wheel socket farthest from the body's position of those that lie
// towards that corner along both the forward and the right axis.
void EVehicleMgr::FindCorners(strVehicle *pVehicle) const {
    const HOBJECT hBody = pVehicle->body;
    const DV vPos = hBody->m_vPosition;
    const DV vForward = hBody->m_Orientation.m_vForward;
    const DV vRight = hBody->m_Orientation.m_vRight;
    const struct {
        EVehicleCorner corner;
        DV vA, vB;
    } CORNERS[] = {{CORNER_FRONT_RIGHT, vForward, vRight},
                   {CORNER_FRONT_LEFT, vForward, -vRight},
                   {CORNER_BACK_RIGHT, -vForward, vRight},
                   {CORNER_BACK_LEFT, -vForward, -vRight}};
    const strVehicleDesc &desc = *pVehicle->desc;

    // One corner left without a socket turns this false for good.
    pVehicle->fourCorners = true;
    for (const auto &corner : CORNERS) {
        char *szCorner = pVehicle->corners[corner.corner];
        float fBest = 0.0f;
        szCorner[0] = '\0';
        // Both kinds of wheel compete for a corner. Of two sockets equally far away the first one
        // met stays, so ordinary wheels come before lead wheels.
        for (const strVehicleWheels *pWheels : {&desc.wheels, &desc.leadWheels}) {
            for (uint32_t i = 0; i < pWheels->count; i++) {
                DV vSocket;
                if (!g_Engine.GetSocketDV(hBody, pWheels->sockets[i], &vSocket, nullptr)) {
                    continue;
                }
                const float fReach = plat::Distance(vPos, vSocket);
                // A socket lies towards the corner if a step of one axis from the body's position
                // brings it no farther away. With axes of length 1 that means at least half a unit
                // along each. For the front right corner, a socket 2 ahead and 1 to the right is
                // 2.24 away, and 1.41 and 2 after the steps, so it counts. At 2 ahead and 0.3 to
                // the right the step to the right gives 2.12 against 2.02, so it does not.
                if (plat::Distance(vPos + corner.vA, vSocket) <= fReach &&
                    plat::Distance(vPos + corner.vB, vSocket) <= fReach &&
                    (!szCorner[0] || fReach > fBest)) {
                    fBest = fReach;
                    CopyCut(std::span(szCorner, MAX_VEHICLE_SOCKET), pWheels->sockets[i]);
                }
            }
        }
        pVehicle->fourCorners = pVehicle->fourCorners && szCorner[0];
    }
}

// Names are compared without regard to case, and the first match in slot order wins when several
// bodies share a name. A slot whose body is no longer live is passed over.
strVehicle *EVehicleMgr::FindInstance(const char *szBodyName) {
    if (!szBodyName) {
        return nullptr;
    }
    for (strVehicle &vehicle : m_Vehicles) {
        if (vehicle.used && IsLive(vehicle.body) &&
            CompareNoCase(vehicle.body->m_pParams->m_szName, szBodyName) == 0) {
            return &vehicle;
        }
    }
    return nullptr;
}

void EVehicleMgr::SetTarget(const char *szVehicle, const char *szTarget) {
    strVehicle *pVehicle = FindInstance(szVehicle);
    if (!pVehicle) {
        g_Console.Print3("Vehicle ", szVehicle ? szVehicle : "", " not found!");
        return;
    }
    CopyToField("vehicle target", pVehicle->target, ViewOf(szTarget));
}

void EVehicleMgr::ClearTarget(const char *szVehicle) {
    // An empty target stands for none, and an unknown vehicle is reported as in SetTarget.
    SetTarget(szVehicle, "");
}

void EVehicleMgr::ReleaseObject(HOBJECT hObject) {
    if (!hObject) {
        return;
    }
    for (strVehicle &vehicle : m_Vehicles) {
        if (!vehicle.used) {
            continue;
        }
        // The body's deletion ends the whole vehicle, while that of a part only empties its slot
        // and the vehicle goes on without it.
        if (vehicle.body == hObject) {
            ReleaseInstance(&vehicle);
        } else {
            ForgetPart(&vehicle, hObject);
        }
    }
}

// Does nothing for null or a free slot, so ReleaseAll can pass each slot as it is. The slot is
// wiped last, because the handles in it are needed until then.
void EVehicleMgr::ReleaseInstance(strVehicle *pVehicle) {
    if (!pVehicle || !pVehicle->used) {
        return;
    }
    for (HOBJECT &hWheel : pVehicle->wheels.objects) {
        DeletePart(&hWheel);
    }
    for (HOBJECT &hWheel : pVehicle->leadWheels.objects) {
        DeletePart(&hWheel);
    }
    DeletePart(&pVehicle->turret);
    DeletePart(&pVehicle->cannon);
    // A body that outlives its vehicle loses the mark, so that Bind can take it again.
    if (IsLive(pVehicle->body)) {
        pVehicle->body->m_pParams->m_bScriptedVehicle = false;
    }
    *pVehicle = {};
}

void EVehicleMgr::ReleaseAll() {
    for (strVehicle &vehicle : m_Vehicles) {
        ReleaseInstance(&vehicle);
    }
}
