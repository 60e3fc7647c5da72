/*
 * Keeps the joints between rigid bodies in one fixed table and gives the bodies pointers into it.
 * AddJoint resolves both objects to bodies through g_RigidBodyMgr, reads the mesh sockets into a
 * local record and copies that into the first free entry. DetachObject is the way back: it frees
 * the entries that name an object and takes them off both bodies' lists, so it has to run while
 * those bodies still exist.
 */
#include "physics/RigidBodyJointsMgr.h"

#include <algorithm>
#include <cmath>

#include "physics/RigidBodyMgr.h"
#include "physics/RigidBodyPhysics.h"
#include "render/MeshSocketsMgr.h"
#include "shell/Console.h"

ERigidBodyJointsMgr g_RigidBodyJointsMgr;

namespace {

bool HasName(const char *szName) {
    return szName && szName[0];
}

// The socket's place in its mesh; zero when it is not named or not found.
void GetSocket(HOBJECT hObject, const char *szSocket, double *pdOut) {
    DV vSocket;
    g_MeshSocketsMgr.GetSocketDV(hObject, szSocket, &vSocket);
    pdOut[0] = vSocket.x;
    pdOut[1] = vSocket.y;
    pdOut[2] = vSocket.z;
}

void GetAxis(HOBJECT hObject, const char *szSocket, double dFallbackZ, double *pdOut) {
    GetSocket(hObject, szSocket, pdOut);
    if (std::sqrt(pdOut[0] * pdOut[0] + pdOut[1] * pdOut[1] + pdOut[2] * pdOut[2]) <
        MIN_JOINT_AXIS_LENGTH) {
        pdOut[0] = 0.0;
        pdOut[1] = 0.0;
        pdOut[2] = dFallbackZ;
    }
}

} // namespace

strRigidBodyJoint *ERigidBodyJointsMgr::AddJoint(HOBJECT hA, const char *szSocketA, HOBJECT hB,
                                                 const char *szSocketB, int32_t iKind,
                                                 double dParameter, const char *szAxisSocketA,
                                                 const char *szAxisSocketB) {
    if (hA == hB) {
        return nullptr;
    }
    strRigidBodyJoint *pJoint = std::ranges::find(m_Joints, false, &strRigidBodyJoint::m_bUsed);
    if (pJoint == std::end(m_Joints)) {
        g_Console.Print("ERROR in ERigidBodyJointsMgr::AddJoint(): MAX_RIGIDBODY_JOINTS exceeded!");
        return nullptr;
    }
    // The joint is put together in a local record, so a refusal further down leaves the table
    // entry free and unchanged.
    strRigidBodyJoint joint;
    joint.m_bUsed = true;
    joint.m_bActive = true;
    joint.m_iKind = iKind;
    joint.m_dParameter = dParameter;
    joint.m_hObjectA = hA;
    joint.m_hObjectB = hB;
    g_RigidBodyMgr.FindBody(hA, &joint.m_pBodyA);
    g_RigidBodyMgr.FindBody(hB, &joint.m_pBodyB);
    if (!joint.m_pBodyA && !joint.m_pBodyB) {
        return nullptr;
    }

    if (HasName(szSocketA)) {
        GetSocket(hA, szSocketA, joint.m_dAnchorA);
    }
    if (HasName(szSocketB)) {
        GetSocket(hB, szSocketB, joint.m_dAnchorB);
    }
    if (HasName(szAxisSocketA)) {
        GetAxis(hA, szAxisSocketA, 1.0, joint.m_dAxisA);
    }
    if (HasName(szAxisSocketB)) {
        GetAxis(hB, szAxisSocketB, -1.0, joint.m_dAxisB);
    }

    *pJoint = joint;
    m_iUsed++;
    // A full list does not take it: the joint then lives in the table alone.
    for (ERigidBodyPhysics *pBody : {joint.m_pBodyA, joint.m_pBodyB}) {
        if (pBody) {
            pBody->AddJoint(pJoint);
        }
    }
    return pJoint;
}

void ERigidBodyJointsMgr::DetachObject(HOBJECT hObject) {
    // Without the null test, a null handle would match a joint that has a null side.
    if (!hObject || m_iUsed == 0) {
        return;
    }
    for (strRigidBodyJoint &joint : m_Joints) {
        if (!joint.m_bUsed || (joint.m_hObjectA != hObject && joint.m_hObjectB != hObject)) {
            continue;
        }
        // Only the mark is cleared. The other fields keep their old values until AddJoint
        // overwrites the entry, so whoever reads the table through GetJoint has to check m_bUsed
        // first.
        joint.m_bUsed = false;
        m_iUsed--;
        for (ERigidBodyPhysics *pBody : {joint.m_pBodyA, joint.m_pBodyB}) {
            if (pBody) {
                pBody->RemoveJoint(&joint);
            }
        }
    }
}

const strRigidBodyJoint *ERigidBodyJointsMgr::GetJoint(int iIndex) const {
    return iIndex >= 0 && iIndex < MAX_RIGIDBODY_JOINTS ? &m_Joints[iIndex] : nullptr;
}
