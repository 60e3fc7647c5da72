// world/VehicleMgr.h: scripted vehicles: meshes given wheels and turrets
#pragma once

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

class EVehicleMgr : plat::NoCopy {
public:
    void OnEnterWorld();
    void Update();
    void ReleaseObject(HOBJECT hBody);
    void ReleaseAll();
    // The named vehicle drives at the object; a null object ends its targeting.
    void SetTarget(const char *szVehicle, HOBJECT hTarget);
};

extern EVehicleMgr g_VehicleMgr;
