// render/MeshMgr.h: the geometry that static meshes share
#pragma once

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

class EMeshMgr : plat::NoCopy {
public:
    void PrepareLODs(HOBJECT hMesh);
    void ReleaseAll();
};

extern EMeshMgr g_MeshMgr;
