// render/MeshSocketsMgr.h: named points of static meshes
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

class EMeshSocketsMgr : plat::NoCopy {
public:
    int LoadAll(); // returns the number of files read
    bool GetSocketWorldDV(HOBJECT hMesh, const char *szSocket, DV *pvPos) const;
};

extern EMeshSocketsMgr g_MeshSocketsMgr;
