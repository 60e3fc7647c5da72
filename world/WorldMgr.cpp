#include "world/WorldMgr.h"

EWorldMgr g_WorldMgr;

bool EWorldMgr::LoadWorld(const char *) {
    // TODO: read the file's lines.
    return false;
}
