#include "physics/RigidBodyMgr.h"

ERigidBodyMgr g_RigidBodyMgr;

void ERigidBodyMgr::Reset() {
    // TODO: release all bodies and load the inertia parameters for a new world.
}

void ERigidBodyMgr::ReleaseAll() {
    // TODO: remove every body.
}

strRigidBodySlot *ERigidBodyMgr::AddObject(HOBJECT) {
    // TODO: build a body from the mesh's rigid-body parameters.
    return nullptr;
}

void ERigidBodyMgr::RemoveBody(strRigidBodySlot *) {
    // TODO: free the body and its construction object.
}

void ERigidBodyMgr::PutForceDV(HOBJECT, const DV *, const DV *) {
    // TODO: wake the body and push it.
}
