#include "physics/CollisionMgr.h"

ECollisionMgr g_CollisionMgr;

void ECollisionMgr::AddObject(HOBJECT) {
    // TODO: build the object's collision record.
}

void ECollisionMgr::RemoveObject(HOBJECT) {
    // TODO: unlink the object from its finders and free its record.
}

void ECollisionMgr::UpdateObject(HOBJECT) {
    // TODO: refresh the world-space data and the finder links.
}

void ECollisionMgr::ComputeSubsetBounds(HOBJECT) {
    // TODO: compute the box of each subset of the mesh.
}
