#include "render/MeshMgr.h"

EMeshMgr g_MeshMgr;

void EMeshMgr::PrepareLODs(HOBJECT) {
    // TODO: load or generate the levels of detail.
}

void EMeshMgr::ReleaseAll() {
    // TODO: free the geometry of every mesh file.
}
