// physics/RigidBodyJointsMgr.h: joints between two rigid bodies, placed at sockets of their meshes
//
// A joint carries its geometry and an active mark; nothing solves it. It lives until either of its
// objects is detached, which happens when the object dies, runs an action that detaches it, loses
// its body or is deleted.
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

class ERigidBodyPhysics;

constexpr int MAX_RIGIDBODY_JOINTS = 1000;

// The axis socket of a side that lies closer than this to its mesh's origin gives no direction.
constexpr double MIN_JOINT_AXIS_LENGTH = 0.1;

struct strRigidBodyJoint {
    bool m_bUsed = false;
    bool m_bActive = false; // set on creation and whenever one of its bodies wakes
    int32_t m_iKind = 0;
    double m_dParameter = 0.0;
    double m_dAnchorA[3] = {};
    double m_dAnchorB[3] = {};
    double m_dAxisA[3] = {};
    double m_dAxisB[3] = {};
    ERigidBodyPhysics *m_pBodyA = nullptr; // either may be null, never both
    ERigidBodyPhysics *m_pBodyB = nullptr;
    HOBJECT m_hObjectA = nullptr;
    HOBJECT m_hObjectB = nullptr;
};

class ERigidBodyJointsMgr : plat::NoCopy {
public:
    // Null or empty socket names leave that anchor or axis at zero. Null when refused: the same
    // object twice, no body on either side, or the table full.
    strRigidBodyJoint *AddJoint(HOBJECT hA, const char *szSocketA, HOBJECT hB,
                                const char *szSocketB, int32_t iKind, double dParameter,
                                const char *szAxisSocketA, const char *szAxisSocketB);
    // Frees every joint of the object and takes it off both bodies' lists.
    void DetachObject(HOBJECT hObject);

    const strRigidBodyJoint *GetJoint(int iIndex) const; // null outside the table
    int CountUsed() const { return m_iUsed; }

private:
    strRigidBodyJoint m_Joints[MAX_RIGIDBODY_JOINTS];
    int m_iUsed = 0; // so that deleting an object where there are no joints looks at none
};

extern ERigidBodyJointsMgr g_RigidBodyJointsMgr;
