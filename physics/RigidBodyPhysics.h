// physics/RigidBodyPhysics.h: the rigid body of one prop
//
// A body stands on an invisible construction object (a box, cylinder or sphere of the prop's
// size, or a prefab of the prop's own) whose vertices are its mass particles. It keeps the whole
// rigid-body state in doubles; pushes change its momenta, but nothing advances the state in time,
// so the prop stays where the last initialisation put it.
#pragma once

#include <cstdint>
#include <span>

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"
#include "world/RigidBodyParams.h"

struct strFinder;
struct strInertiaRecord;
struct strRigidBodyJoint;
struct strRigidBodySlot;
struct strSound;

constexpr int MAX_JOINTS_IN_BODY = 50;

// A body woken by a push sets off its give-action and sound; once this many have, bodies that
// are not important no longer wake.
constexpr int MAX_WOKEN_NOT_IMPORTANT = 6;

constexpr const char *RIGID_BODY_BOX_PREFAB = "prefabs\\special\\rigidbody_box.x";
constexpr const char *RIGID_BODY_CYLINDER_PREFAB = "prefabs\\special\\rigidbody_cylinder.x";
constexpr const char *RIGID_BODY_SPHERE_PREFAB = "prefabs\\special\\rigidbody_sphere.x";

struct strRigidBodyParticle {
    double m_dWorld[3] = {};
    double m_dLocal[3] = {};
};

class ERigidBodyPhysics : plat::NoCopy {
public:
    ERigidBodyPhysics();
    ~ERigidBodyPhysics();

    bool Create(HOBJECT hObject); // false, with the body released, when the object gets none
    bool Init();                  // starts the state over from where the world object is now
    void SetNewState();
    void AddImpulse(const double pdPoint[3], const double pdForce[3]);
    void Wake();
    void Release();

    bool IsCreated() const { return m_bCreated; }
    bool IsAwake() const { return m_bAwake; }
    void PutToRest() { m_bAwake = false; }

    // Each null while the body is not created.
    strFinder *GetFinder() const;
    HOBJECT GetWorldObject() const;
    HOBJECT GetConstructionObject() const;

    // Joints: the list is kept packed at the front. A full list does not take the joint.
    bool AddJoint(strRigidBodyJoint *pJoint);
    void RemoveJoint(const strRigidBodyJoint *pJoint);
    std::span<strRigidBodyJoint *const> GetJoints() const;

    // The count of woken bodies is kept for the whole run, so that a level cannot wake more than
    // a few unimportant props in a row; tests start it over.
    static int GetWokenCount() { return s_iWokenCount; }
    static void ResetWokenCount() { s_iWokenCount = 0; }

    strRigidBodySlot *m_pSlot = nullptr;

    // The state, all in body space unless named world
    const strRigidBodyParams &GetParams() const { return m_Params; }
    double m_dMass = 0.0;
    double m_dIbody[3][3] = {};
    double m_dIbodyInv[3][3] = {};
    double m_dPosition[3] = {};
    double m_dQuaternion[4] = {0.0, 0.0, 0.0, 1.0}; // x, y, z, w
    double m_dP[3] = {};                            // linear momentum
    double m_dL[3] = {};                            // angular momentum
    double m_dR[3][3] = {};
    double m_dIinv[3][3] = {}; // world inverse inertia
    double m_dVelocity[3] = {};
    double m_dOmega[3] = {};
    double m_dSize[3] = {1.0, 1.0, 1.0}; // the scale of the construction object
    double m_dLocalMin[3] = {};
    double m_dLocalMax[3] = {};

    std::span<const strRigidBodyParticle> GetParticles() const {
        return {m_pParticles, m_uParticleCount};
    }
    std::span<const uint32_t> GetIndices() const { return {m_pIndices, 3 * m_uFaceCount}; }
    strSound *GetCollisionSound() const { return m_pCollisionSound; }

private:
    bool CreateConstructionObject(const char *szPrefab);
    void TakeParticles(const char *szPrefab);
    void TakeAllVertices();
    void ComputeInertia(const char *szPrefab);
    void CreateCollisionSound();
    void PlaceFinder();
    void ReportInwardFaces() const;
    void FreeArrays();

    static int s_iWokenCount;

    bool m_bCreated = false;
    strRigidBodyParams m_Params;
    HOBJECT m_hWorldObject = nullptr;
    HOBJECT m_hConstructionObject = nullptr;
    strInertiaRecord *m_pInertia = nullptr;
    bool m_bAwake = false;
    strSound *m_pCollisionSound = nullptr;
    strRigidBodyJoint *m_pJoints[MAX_JOINTS_IN_BODY] = {};

    uint32_t m_uParticleCount = 0;
    strRigidBodyParticle *m_pParticles = nullptr;
    uint32_t m_uFaceCount = 0;
    uint32_t *m_pIndices = nullptr;
    strFinder *m_pFinder = nullptr;
};
