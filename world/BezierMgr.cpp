#include "world/BezierMgr.h"

EBezierMgr g_BezierMgr;

bool EBezierMgr::LoadFile(const char *) {
    // TODO: read, link and sample the nodes.
    return false;
}

void EBezierMgr::Clear() {
    // TODO: free the nodes.
}

strBezierNode *EBezierMgr::FindNode(const char *) const {
    // TODO: search the nodes.
    return nullptr;
}

void EBezierMgr::OnEnterNode(HOBJECT, strBezierNode *) {
    // TODO: put the mover on the node and fire the node's events.
}
