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
};

extern EVehicleMgr g_VehicleMgr;
