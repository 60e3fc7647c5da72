#include "world/VisBlockers.h"

EVisBlockers g_VisBlockers;

void EVisBlockers::Reset() {
    // TODO: free every blocker.
}

bool EVisBlockers::AddBlocker(HOBJECT hMesh) {
    // TODO: keep the mesh's first two triangles.
    return hMesh != nullptr;
}
