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

void ERigidBodyMgr::DetachJoints(HOBJECT) {
    // TODO: free every joint that holds the object's body.
}

void ERigidBodyMgr::PutForce(HOBJECT, const double *, const double *) {
    // TODO: wake the body and push it.
}

void ERigidBodyMgr::PutForceDV(HOBJECT hObject, const DV *pvPoint, const DV *pvForce) {
    const double dPoint[3] = {pvPoint->x, pvPoint->y, pvPoint->z};
    const double dForce[3] = {pvForce->x, pvForce->y, pvForce->z};
    PutForce(hObject, dPoint, dForce);
}
