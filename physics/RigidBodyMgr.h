// physics/RigidBodyMgr.h: the engine's own rigid bodies
//
// Props with rigid-body parameters get a body (see RigidBodyPhysics.h) in a fixed table of slots.
// A body is made at rest; the first push wakes it and the bodies lying next to it.
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

class ERigidBodyPhysics;

constexpr int MAX_RIGID_BODIES = 1000;

// A push wakes at most this many bodies: the pushed one and its neighbours.
constexpr int MAX_WOKEN_BY_PUSH = 5;
// A neighbour farther than this from a woken body's box stays asleep.
constexpr double MAX_NEIGHBOUR_GAP = 6.0;
// A body at rest whose object has moved farther than this starts over where the object is.
constexpr double MAX_REST_DRIFT = 1.0;

struct strRigidBodySlot {
    bool m_bUsed = false;
    ERigidBodyPhysics *m_pBody = nullptr;
};

class ERigidBodyMgr : plat::NoCopy {
public:
    void Reset(); // world start
    void ReleaseAll();

    strRigidBodySlot *AddObject(HOBJECT hMesh); // null when it gets no body
    void RemoveBody(strRigidBodySlot *pSlot);
    // The object's own slot fields first, then a scan of the bodies. Outputs are null when none.
    bool FindBody(HOBJECT hObject, ERigidBodyPhysics **ppBody);
    bool FindSlot(HOBJECT hObject, strRigidBodySlot **ppSlot);

    void DetachJoints(HOBJECT hObject); // frees every joint that holds the object
    // The point where the force acts comes first.
    void PutForce(HOBJECT hObject, const double pdPoint[3], const double pdForce[3]);
    void PutForceDV(HOBJECT hObject, const DV *pvPoint, const DV *pvForce);
    void WakeNeighbours(HOBJECT hObject);
    // The smallest gap between the two objects' boxes along an axis that is not negative.
    double GetBoxGap(HOBJECT hA, HOBJECT hB) const;

    // Told by the engine for every object that goes: its body goes with it, whether it is the
    // body's world object or its construction object, and no joint keeps the object.
    void OnDeleteObject(HOBJECT hObject);

    int GetCount() const { return m_iCount; }
    const strRigidBodySlot *GetSlot(int iSlot) const; // null outside the table

private:
    strRigidBodySlot *AllocSlot(ERigidBodyPhysics *pBody);
    void AddRequestedJoint(HOBJECT hObject, const ERigidBodyPhysics &body) const;

    bool m_bActive = false;
    int m_iCount = 0; // one past the highest used slot
    strRigidBodySlot m_Slots[MAX_RIGID_BODIES];
};

extern ERigidBodyMgr g_RigidBodyMgr;
