// world/RoadGenerator.h: lines the roads with fences
#pragma once

#include "platform/os/NoCopy.h"

class ERoadGenerator : plat::NoCopy {
public:
    void Init();
    void GenerujPlotki();
};

extern ERoadGenerator g_RoadGenerator;
