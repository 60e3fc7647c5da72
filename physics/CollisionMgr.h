// physics/CollisionMgr.h: the collision data of objects and the finders that gather them
#pragma once

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

class ECollisionMgr : plat::NoCopy {
public:
    void AddObject(HOBJECT hObject);
    void RemoveObject(HOBJECT hObject); // accepts one that was never added
    void UpdateObject(HOBJECT hObject); // after it moved
    void ComputeSubsetBounds(HOBJECT hObject);
};

extern ECollisionMgr g_CollisionMgr;
