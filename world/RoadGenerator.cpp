#include "world/RoadGenerator.h"

ERoadGenerator g_RoadGenerator;

void ERoadGenerator::Init() {
    // TODO: reset the prefab lists and collect the objects that carry one.
}

void ERoadGenerator::GenerujPlotki() {
    // TODO: delete the old fences and lay new ones along every road.
}
