#include "physics/PhysXEngineMgr.h"

#include "physics/PhysXScene.h"
#include "shell/Console.h"
#include "world/Engine.h"

EPhysXEngineMgr g_PhysXEngineMgr;

bool EPhysXEngineMgr::Init() {
    if (m_bReady) {
        return true;
    }
    if (!SetUpPhysXScene(&m_Scene, &m_Materials)) {
        g_Console.Print("FATAL INTERNAL ERROR in EPhysXEngineMgr::Init(): createScene() failed...");
        return false;
    }
    m_fAccumulator = 0.0f;
    m_bReady = true;
    return true;
}

void EPhysXEngineMgr::Update() {
    UpdateWithFrameTime(g_Engine.GetFrameTime());
}

int EPhysXEngineMgr::UpdateWithFrameTime(float fFrameTime) {
    if (!m_bReady) {
        return 0;
    }
    int iSteps = 0;
    m_fAccumulator += fFrameTime;
    while (m_fAccumulator >= 0.0f) {
        m_Scene.Step(PX_STEP);
        m_fAccumulator -= PX_STEP;
        iSteps++;
    }
    CopyPosesToObjects();
    return iSteps;
}

// Only poses that moved are copied: a copy runs the object's whole transform update, which for
// a large static mesh is far from free.
void EPhysXEngineMgr::CopyPosesToObjects() {
    for (const strPxObjectEntry &entry : m_Entries) {
        if (!entry.m_bUsed || !IsLive(entry.m_hObject) || !entry.m_pActor) {
            continue;
        }
        const plat::PhysicsPose pose = m_Scene.GetPose(entry.m_pActor);
        if (pose.vPosition == entry.m_hObject->m_vPosition &&
            pose.qRotation == entry.m_hObject->m_Orientation.m_Quaternion) {
            continue;
        }
        EOrientation orientation;
        orientation.SetQuaternion(&pose.qRotation);
        g_Engine.SetObjectPositionAndOrientation(entry.m_hObject, &pose.vPosition, &orientation,
                                                 false);
    }
}

void EPhysXEngineMgr::RemoveObject(HOBJECT hObject) {
    for (strPxObjectEntry &entry : m_Entries) {
        if (entry.m_bUsed && entry.m_hObject == hObject) {
            m_Scene.ReleaseActor(entry.m_pActor);
            entry = strPxObjectEntry();
        }
    }
}

void EPhysXEngineMgr::ReleaseAll() {
    for (strPxObjectEntry &entry : m_Entries) {
        if (entry.m_bUsed) {
            m_Scene.ReleaseActor(entry.m_pActor);
            entry = strPxObjectEntry();
        }
    }
}

strPxObjectEntry *EPhysXEngineMgr::ClaimEntry(HOBJECT hObject) {
    for (strPxObjectEntry &entry : m_Entries) {
        if (!entry.m_bUsed) {
            entry.m_bUsed = true;
            entry.m_hObject = hObject;
            entry.m_pActor = nullptr;
            return &entry;
        }
    }
    g_Console.Print("INTERNAL ERROR in EPhysXEngineMgr::AddObject(): no place for more objects...");
    return nullptr;
}

plat::PhysicsActor *EPhysXEngineMgr::CreateBoxActor(const DV *pvPos, const plat::Quat *pqRotation,
                                                    const DV *pvHalfExtents, const DV *pvCentre,
                                                    const DV *pvVelocity, float fMass,
                                                    bool bBounce) {
    if (!m_bReady) {
        return nullptr;
    }
    plat::PhysicsShapeDesc box;
    box.vHalfExtents = *pvHalfExtents;
    box.vLocalPosition = *pvCentre;
    box.fMass = fMass;
    box.iMaterial = bBounce ? m_Materials.iBox : 0;
    plat::PhysicsBodyDesc desc;
    desc.pose = {*pvPos, *pqRotation};
    desc.shapes = {&box, 1};
    desc.vLinearVelocity = *pvVelocity;
    desc.fAngularDamping = PX_BOX_ANGULAR_DAMPING;
    desc.iGroup = PX_GROUP_DEFAULT;
    return m_Scene.CreateBody(desc);
}

void EPhysXEngineMgr::SetActorShapesGroup(plat::PhysicsActor *pActor, int iGroup) {
    m_Scene.SetGroup(pActor, iGroup);
}
