// world/WorldMgr.h: reads a world file into the object table and the environment
#pragma once

#include "platform/os/NoCopy.h"

class EWorldMgr : plat::NoCopy {
public:
    // True once the file has been read, whatever its lines did. False, with nothing created, when
    // it is missing or empty.
    bool LoadWorld(const char *szFileName);
};

extern EWorldMgr g_WorldMgr;
