#include "world/VehicleMgr.h"

EVehicleMgr g_VehicleMgr;

void EVehicleMgr::OnEnterWorld() {
    // TODO: read the vehicle descriptions.
}

void EVehicleMgr::Update() {
    // TODO: move the vehicles' parts.
}

void EVehicleMgr::ReleaseObject(HOBJECT) {
    // TODO: delete the parts of the vehicle built on this body.
}

void EVehicleMgr::ReleaseAll() {
    // TODO: release every vehicle.
}

void EVehicleMgr::SetTarget(const char *, HOBJECT) {
    // TODO: give the vehicle its target once vehicles drive.
}
