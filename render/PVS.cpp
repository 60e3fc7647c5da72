#include "render/PVS.h"

EPVS g_PVS;

void EPVS::FindMarker() {
    // TODO: find the object named "pvs".
}

void EPVS::InitIfNeeded() {
    // TODO: load or build the set once the world is drawn.
}

void EPVS::Release() {
    // TODO: free the cells.
}
