// characters/SkinMeshMgr.h: the models that skinned meshes share
#pragma once

#include "platform/os/NoCopy.h"

class ESkinMeshMgr : plat::NoCopy {
public:
    void Init();
    void ReleaseAll();
};

extern ESkinMeshMgr g_SkinMeshMgr;
