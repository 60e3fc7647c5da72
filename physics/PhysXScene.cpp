/*
 * Creates the physics scene and gives it gravity, materials and group rules. The material indices
 * are handed back in pMaterials, which EPhysXTruck::create reads, so this has to run before a
 * tractor is built.
 */
#include "physics/PhysXScene.h"

#include "physics/PhysXConstants.h"
#include "platform/physics/PhysicsScene.h"

namespace {

plat::PhysicsMaterial Material(const strPxMaterialValues &values) {
    return {values.fDynamic, values.fStatic, values.fRestitution};
}

} // namespace

bool SetUpPhysXScene(plat::PhysicsScene *pScene, strPxMaterials *pMaterials) {
    if (!pScene->Create(DV(0.0f, PX_GRAVITY_Y, 0.0f))) {
        return false;
    }
    // Replaces the values of the default material in place; the other materials get their index
    // from AddMaterial.
    pScene->SetMaterial(0, Material(PX_MAT_DEFAULT));
    pMaterials->iWorld = pScene->AddMaterial(Material(PX_MAT_WORLD));
    pMaterials->iGrip = pScene->AddMaterial(Material(PX_MAT_GRIP));
    pMaterials->iBouncy = pScene->AddMaterial(Material(PX_MAT_BOUNCY));
    pMaterials->iBox = pScene->AddMaterial(Material(PX_MAT_BOX));
    pMaterials->iWheel = pScene->AddMaterial(Material(PX_MAT_WHEEL));
    pMaterials->iLowFrictionWheel = pScene->AddMaterial(Material(PX_MAT_LOW_FRICTION_WHEEL));
    for (int iGroup : {PX_GROUP_DEFAULT, PX_GROUP_WORLD, PX_GROUP_WHEELS}) {
        pScene->SetGroupPairCollides(PX_GROUP_FAR, iGroup, false);
    }
    return true;
}
