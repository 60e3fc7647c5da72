#include "characters/SkinMeshMgr.h"

ESkinMeshMgr g_SkinMeshMgr;

void ESkinMeshMgr::Init() {
    // TODO: set up the table of shared models.
}

void ESkinMeshMgr::ReleaseAll() {
    // TODO: free the shared models and their animations.
}
