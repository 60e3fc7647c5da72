/*
 * Gives props their rigid bodies and owns them in a fixed table of slots, from AllocSlot until
 * RemoveBody deletes them. Lookups go from an object, be it the world object or the construction
 * object, to a slot and from there to the body. A push runs through PutForce, which wakes the
 * body, then its neighbours, and applies the impulse last. Removal has its order too: joints
 * first, then the body, then the fields of the world object. ReleaseAll does nothing until Reset
 * has run once, because Reset sets m_bActive.
 */
#include "physics/RigidBodyMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "characters/SkinMesh.h"
#include "physics/CollisionMgr.h"
#include "physics/RigidBodyJointsMgr.h"
#include "physics/RigidBodyParametersMgr.h"
#include "physics/RigidBodyPhysics.h"
#include "shell/Console.h"
#include "world/Engine.h"

ERigidBodyMgr g_RigidBodyMgr;

namespace {

constexpr double JOINT_PARAMETER = 10.0;

bool IsFinite3(const double *pdV) {
    return std::isfinite(pdV[0]) && std::isfinite(pdV[1]) && std::isfinite(pdV[2]);
}

} // namespace

// The random generator is not seeded here: it is seeded once at start, so that a run repeats.
void ERigidBodyMgr::Reset() {
    // On the first call m_bActive is still false and this returns at once. Later it empties the
    // slots and the inertia records before Init reads the files again.
    ReleaseAll();
    m_iCount = 0;
    g_RigidBodyParametersMgr.Init();
    m_bActive = true;
}

void ERigidBodyMgr::ReleaseAll() {
    if (!m_bActive) {
        return;
    }
    // RemoveBody lowers m_iCount while this loop runs, but only past free slots at the top, so no
    // used slot falls out of the range.
    for (int i = 0; i < m_iCount; i++) {
        if (m_Slots[i].m_bUsed) {
            RemoveBody(&m_Slots[i]);
        }
    }
    g_RigidBodyParametersMgr.Clear();
}

strRigidBodySlot *ERigidBodyMgr::AddObject(HOBJECT hMesh) {
    if (!IsLive(hMesh) || !hMesh->GetMesh()) {
        return nullptr;
    }
    strRigidBodyParams params;
    g_Engine.GetRigidBodyParams(hMesh, &params);
    if (params.rigid_body_physics_general.iShape == RIGID_BODY_NONE) {
        return nullptr;
    }

    // A body leaves collision to its construction object; a prop that gets none stays in it.
    const uint32_t dwCollides = hMesh->m_dwFlags & FLAG_COLLIDES;
    auto *pBody = new ERigidBodyPhysics;
    strRigidBodySlot *pSlot = pBody->Create(hMesh) ? AllocSlot(pBody) : nullptr;
    if (!pSlot) {
        delete pBody;
        // dwCollides was read before Create, so this puts the collision flag back as it was, set
        // or clear. A failed Create and a full table both end here, and the body is deleted
        // because no slot took it over.
        g_Engine.SetObjectFlags(hMesh, dwCollides, FLAG_COLLIDES);
        return nullptr;
    }
    const HOBJECT hConstruction = pBody->GetConstructionObject();
    hConstruction->m_pRigidBody = nullptr;
    hConstruction->m_pConstructionBody = pSlot;
    hMesh->m_pConstructionBody = nullptr;

    // Comes last because AddJoint looks this body up through FindBody, which needs the slot marked
    // as used and its m_pBody set.
    AddRequestedJoint(hMesh, *pBody);
    return pSlot;
}

strRigidBodySlot *ERigidBodyMgr::AllocSlot(ERigidBodyPhysics *pBody) {
    const auto itFree = std::ranges::find(m_Slots, false, &strRigidBodySlot::m_bUsed);
    if (itFree == std::end(m_Slots)) {
        return nullptr;
    }
    strRigidBodySlot &slot = *itFree;
    slot = strRigidBodySlot();
    slot.m_bUsed = true;
    slot.m_pBody = pBody;
    pBody->m_pSlot = &slot;
    pBody->PutToRest();
    // The count grows only when the slot lies past it: with a count of 7, reusing slot 2 leaves it
    // at 7, while taking slot 7 makes it 8.
    m_iCount = std::max(m_iCount, static_cast<int>(&slot - m_Slots) + 1);
    return &slot;
}

void ERigidBodyMgr::AddRequestedJoint(HOBJECT hObject, const ERigidBodyPhysics &body) const {
    const strRigidBodyParams &params = body.GetParams();
    if (!params.rigid_body_physics_joint_general.bOn) {
        return;
    }
    const HOBJECT hTarget = g_Engine.FindObject(params.rigid_body_physics_joint_to_object, false);
    if (hTarget) {
        // Each socket name goes in twice, for the anchor and for the axis. A socket 0.05 from its
        // mesh's origin keeps that anchor, while its axis turns into (0, 0, 1) on this side or (0,
        // 0, -1) on the target's.
        g_RigidBodyJointsMgr.AddJoint(hObject, params.rigid_body_physics_joint_my_socket, hTarget,
                                      params.rigid_body_physics_joint_object_socket, 0,
                                      JOINT_PARAMETER, params.rigid_body_physics_joint_my_socket,
                                      params.rigid_body_physics_joint_object_socket);
    }
}

void ERigidBodyMgr::RemoveBody(strRigidBodySlot *pSlot) {
    if (!pSlot || !pSlot->m_bUsed) {
        return;
    }
    if (ERigidBodyPhysics *pBody = pSlot->m_pBody) {
        const HOBJECT hWorld = pBody->GetWorldObject();
        // The joints go before the body because DetachObject calls RemoveJoint on the bodies at
        // both ends, this one included. hWorld is read beforehand, since it is still needed after
        // the body is deleted.
        g_RigidBodyJointsMgr.DetachObject(hWorld);
        pBody->Release();
        delete pBody;
        if (hWorld) {
            hWorld->m_pRigidBody = nullptr;
            hWorld->m_pConstructionBody = nullptr;
        }
    }
    *pSlot = strRigidBodySlot();
    // Free slots below the removed one are skipped as well: with slots 0, 1 and 4 used the count
    // is 5, and removing slot 4 brings it down to 2.
    while (m_iCount > 0 && !m_Slots[m_iCount - 1].m_bUsed) {
        m_iCount--;
    }
}

bool ERigidBodyMgr::FindSlot(HOBJECT hObject, strRigidBodySlot **ppSlot) {
    *ppSlot = nullptr;
    if (!hObject) {
        return false;
    }
    // A field counts only while its slot is used and holds a body. Otherwise the scan below
    // decides, which also finds a body whose world object has no field set yet.
    for (strRigidBodySlot *pField : {hObject->m_pConstructionBody, hObject->m_pRigidBody}) {
        if (pField && pField->m_bUsed && pField->m_pBody) {
            *ppSlot = pField;
            return true;
        }
    }
    for (int i = 0; i < m_iCount; i++) {
        strRigidBodySlot &slot = m_Slots[i];
        if (slot.m_bUsed && slot.m_pBody &&
            (slot.m_pBody->GetConstructionObject() == hObject ||
             slot.m_pBody->GetWorldObject() == hObject)) {
            *ppSlot = &slot;
            return true;
        }
    }
    return false;
}

bool ERigidBodyMgr::FindBody(HOBJECT hObject, ERigidBodyPhysics **ppBody) {
    *ppBody = nullptr;
    strRigidBodySlot *pSlot = nullptr;
    if (!FindSlot(hObject, &pSlot)) {
        return false;
    }
    *ppBody = pSlot->m_pBody;
    return true;
}

void ERigidBodyMgr::DetachJoints(HOBJECT hObject) {
    g_RigidBodyJointsMgr.DetachObject(hObject);
}

void ERigidBodyMgr::PutForce(HOBJECT hObject, const double pdPoint[3], const double pdForce[3]) {
    ERigidBodyPhysics *pBody = nullptr;
    if (!hObject || !pdPoint || !pdForce || !FindBody(hObject, &pBody)) {
        return;
    }
    if (!IsFinite3(pdPoint) || !IsFinite3(pdForce)) {
        g_Console.Printf("ERROR in ERigidBodyMgr::PutForce(): a push of %s that is no number",
                         hObject->m_pParams->m_szName);
        return;
    }
    if (!pBody->IsAwake()) {
        DV vPos;
        g_Engine.GetObjectPosition(hObject, &vPos);
        const double dDrift[3] = {vPos.x - pBody->m_dPosition[0], vPos.y - pBody->m_dPosition[1],
                                  vPos.z - pBody->m_dPosition[2]};
        // The distance counts, not the single axes: a move of 0.8 along both x and y is about 1.13
        // and starts the body over, while 0.7 along both is about 0.99 and does not.
        if (std::sqrt(dDrift[0] * dDrift[0] + dDrift[1] * dDrift[1] + dDrift[2] * dDrift[2]) >
            MAX_REST_DRIFT) {
            pBody->Init(); // starts over awake where the object is now, with no action or sound
        }
    }
    pBody->Wake();
    WakeNeighbours(hObject);
    pBody->AddImpulse(pdPoint, pdForce);
}

void ERigidBodyMgr::PutForceDV(HOBJECT hObject, const DV *pvPoint, const DV *pvForce) {
    if (!pvPoint || !pvForce) {
        return;
    }
    const double dPoint[3] = {pvPoint->x, pvPoint->y, pvPoint->z};
    const double dForce[3] = {pvForce->x, pvForce->y, pvForce->z};
    PutForce(hObject, dPoint, dForce);
}

void ERigidBodyMgr::WakeNeighbours(HOBJECT hObject) {
    ERigidBodyPhysics *pFirst = nullptr;
    if (!FindBody(hObject, &pFirst)) {
        return;
    }
    // The list grows while the loop walks it, so neighbours of neighbours are reached too until
    // the limit is met. The reference taken below is to the body, not to the vector's element, so
    // push_back may move the elements without harm to it.
    std::vector<ERigidBodyPhysics *> woken = {pFirst};
    for (size_t i = 0; i < woken.size() && i < MAX_WOKEN_BY_PUSH; i++) {
        const ERigidBodyPhysics &body = *woken[i];
        const strFinder *pFinder = body.GetFinder();
        const int iTouches = g_CollisionMgr.CountTouches(pFinder);
        for (int t = 0; t < iTouches; t++) {
            const HOBJECT hTouch = g_CollisionMgr.GetTouch(pFinder, t);
            ERigidBodyPhysics *pNeighbour = nullptr;
            if (FindBody(hTouch, &pNeighbour) &&
                std::ranges::find(woken, pNeighbour) == woken.end() &&
                woken.size() < MAX_WOKEN_BY_PUSH &&
                GetBoxGap(body.GetConstructionObject(), hTouch) < MAX_NEIGHBOUR_GAP) {
                woken.push_back(pNeighbour);
            }
            // Rag dolls wake on a touch alone: neither the gap test nor the limit on bodies
            // applies to them.
            if (ESkinMesh *pSkinMesh = IsLive(hTouch) ? hTouch->GetSkinMesh() : nullptr) {
                pSkinMesh->WakeRagDoll();
            }
        }
    }
    // Starts at 1 because the pushed body is left to the caller; PutForce wakes it itself.
    for (size_t i = 1; i < woken.size(); i++) {
        woken[i]->Wake();
    }
}

double ERigidBodyMgr::GetBoxGap(HOBJECT hA, HOBJECT hB) const {
    const strCollisionObject *pA = g_CollisionMgr.GetRecord(hA);
    const strCollisionObject *pB = g_CollisionMgr.GetRecord(hB);
    if (!pA || !pB) {
        return std::numeric_limits<double>::max(); // nothing to measure is never near
    }
    double dGap = std::numeric_limits<double>::max();
    for (int a = 0; a < 3; a++) {
        for (const double dAxisGap :
             {static_cast<double>(pB->m_vWorldMin[a] - pA->m_vWorldMax[a]),
              static_cast<double>(pA->m_vWorldMin[a] - pB->m_vWorldMax[a])}) {
            // An axis on which the boxes overlap gives two negative numbers and does not count.
            // Boxes from 0 to 10 and from 12 to 20 on x give 2 and -20, so 2 is kept. If no axis
            // gives a gap the boxes overlap on all three, and the result is 0.
            if (dAxisGap >= 0.0) {
                dGap = std::min(dGap, dAxisGap);
            }
        }
    }
    return dGap == std::numeric_limits<double>::max() ? 0.0 : dGap;
}

void ERigidBodyMgr::OnDeleteObject(HOBJECT hObject) {
    strRigidBodySlot *pSlot = nullptr;
    if (FindSlot(hObject, &pSlot)) {
        RemoveBody(pSlot);
    }
    // Needed even after RemoveBody, which detaches the body's world object: the object that goes
    // may be the construction object, or the side of a joint that has no body.
    g_RigidBodyJointsMgr.DetachObject(hObject);
}

const strRigidBodySlot *ERigidBodyMgr::GetSlot(int iSlot) const {
    return iSlot >= 0 && iSlot < MAX_RIGID_BODIES ? &m_Slots[iSlot] : nullptr;
}
