#include "render/MeshSocketsMgr.h"

EMeshSocketsMgr g_MeshSocketsMgr;

int EMeshSocketsMgr::LoadAll() {
    // TODO: read the socket files.
    return 0;
}

bool EMeshSocketsMgr::GetSocketWorldDV(HOBJECT, const char *, DV *) const {
    // TODO: look the socket up and transform it into the world.
    return false;
}
