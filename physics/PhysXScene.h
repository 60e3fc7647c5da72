// physics/PhysXScene.h: the settings every scene of the tractor world is made with
#pragma once

#include "physics/PhysXTruck.h"

// Gravity, the materials in their order and the group pairs that never touch. False, with
// nothing set up, when the scene cannot be created.
bool SetUpPhysXScene(plat::PhysicsScene *pScene, strPxMaterials *pMaterials);
