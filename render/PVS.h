// render/PVS.h: which objects can be seen from each cell of the world
#pragma once

#include "platform/os/NoCopy.h"

class EPVS : plat::NoCopy {
public:
    void FindMarker();
    void InitIfNeeded();
    void Release();
};

extern EPVS g_PVS;
