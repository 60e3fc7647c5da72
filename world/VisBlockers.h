// world/VisBlockers.h: triangles that hide the characters behind them
#pragma once

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

class EVisBlockers : plat::NoCopy {
public:
    void Reset();
    bool AddBlocker(HOBJECT hMesh);
};

extern EVisBlockers g_VisBlockers;
