// physics/RigidBodyMgr.h: the engine's own rigid bodies
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

struct strRigidBodySlot;

class ERigidBodyMgr : plat::NoCopy {
public:
    void Reset();
    void ReleaseAll();

    strRigidBodySlot *AddObject(HOBJECT hMesh); // null when it gets no body
    void RemoveBody(strRigidBodySlot *pSlot);
    void DetachJoints(HOBJECT hObject); // takes the object's body off every joint
    // The point where the force acts comes first.
    void PutForce(HOBJECT hObject, const double pdPoint[3], const double pdForce[3]);
    void PutForceDV(HOBJECT hObject, const DV *pvPoint, const DV *pvForce);
};

extern ERigidBodyMgr g_RigidBodyMgr;
