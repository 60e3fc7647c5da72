// platform/physics/PhysicsScene.h: one rigid-body world: materials, collision groups, static
// triangle meshes, dynamic bodies of boxes and spheres, and the joints that hold a wheel
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/d3dx/Quaternion.h"
#include "platform/d3dx/Vector.h"
#include "platform/os/NoCopy.h"

namespace plat {

// The pose of an actor's own frame. A body's centre of mass may lie elsewhere in that frame: every
// pose, force point and joint anchor here is of the actor frame, never of the centre of mass.
struct PhysicsPose {
    Vec3 vPosition;
    Quat qRotation;
};

// Friction and restitution of two touching actors are the means of their two materials.
struct PhysicsMaterial {
    float fDynamicFriction = 1.0f;
    float fStaticFriction = 1.0f;
    float fRestitution = 0.0f;
};

constexpr int MAX_PHYSICS_MATERIALS = 16;
constexpr int MAX_PHYSICS_GROUPS = 32;

enum class PhysicsShapeKind : uint8_t { Box, Sphere };

struct PhysicsShapeDesc {
    PhysicsShapeKind kind = PhysicsShapeKind::Box;
    Vec3 vHalfExtents;    // box
    float fRadius = 0.0f; // sphere
    Vec3 vLocalPosition;  // in the actor frame
    float fMass = -1.0f;  // below 0: fDensity x the volume
    float fDensity = 1.0f;
    int iMaterial = 0;
};

// The mass of a shapeless part that moves with the body, such as a hub, at its place.
struct PhysicsPointMass {
    Vec3 vLocalPosition;
    float fMass = 0.0f;
};

struct PhysicsBodyDesc {
    PhysicsPose pose;
    std::span<const PhysicsShapeDesc> shapes;
    float fShapesMass = 0.0f; // when above 0, the shapes' masses are scaled to sum to it
    std::span<const PhysicsPointMass> pointMasses;
    Vec3 vExtraInertia; // added to the inertia about the actor frame's own axes
    Vec3 vLinearVelocity;
    // Both are the fraction of velocity lost per second at small values (1 - e^-d a second).
    float fLinearDamping = 0.0f;
    float fAngularDamping = 0.0f;
    float fMaxAngularVelocity = -1.0f; // below 0: the default of PHYSICS_DEFAULT_MAX_SPIN
    bool bCanSleep = true;
    int iGroup = 0;
};

constexpr float PHYSICS_DEFAULT_MAX_SPIN = 7.0f; // radians per second

// A wheel on a chassis: it spins freely about its axle, slides along the up axis within a travel
// and, when steerable, turns about the up axis on a spring; every other motion is locked.
struct PhysicsWheelJointDesc {
    struct PhysicsActor *pChassis = nullptr;
    struct PhysicsActor *pWheel = nullptr;
    Vec3 vAnchor; // in the world, where the wheel sits
    Vec3 vAxle;   // unit, in the world
    Vec3 vUp;     // unit, in the world
    float fTravel = 0.0f;
    bool bSteerable = false;
};

struct PhysicsActor;
struct PhysicsJoint;

// Actors and joints are owned by their scene; releasing the scene releases them all.
class PhysicsScene : NoCopy {
public:
    PhysicsScene();
    ~PhysicsScene();

    bool Create(const Vec3 &vGravity);
    // Every actor, joint, material and group rule goes, and so does all that the solver and the
    // pair search kept from earlier steps; Create makes a world as fresh as the first.
    void Release();
    bool IsCreated() const { return m_pWorld != nullptr; }
    void Step(float fSeconds); // exactly one step of that length

    // Material 0 exists from the start; the result is the new index, -1 when the table is full.
    int AddMaterial(const PhysicsMaterial &material);
    void SetMaterial(int iIndex, const PhysicsMaterial &material);
    void SetGroupPairCollides(int iGroupA, int iGroupB, bool bCollides);

    // Null when the mesh is empty, has an index past its vertices or a point that is not finite.
    PhysicsActor *CreateStaticMesh(std::span<const Vec3> vertices,
                                   std::span<const uint32_t> indices, const PhysicsPose &pose,
                                   int iMaterial, int iGroup);
    // Null when a shape or a mass is not usable (not finite, not above 0).
    PhysicsActor *CreateBody(const PhysicsBodyDesc &desc);
    void ReleaseActor(PhysicsActor *pActor);

    PhysicsJoint *CreateWheelJoint(const PhysicsWheelJointDesc &desc);
    void ReleaseJoint(PhysicsJoint *pJoint);
    // The spin of the wheel about its axle and its turn about the up axis, relative to the
    // chassis; positive turns the way the engine's rotations about that axis do.
    void SetWheelMotor(PhysicsJoint *pJoint, float fTargetVelocity, float fMaxTorque);
    void SetWheelSteerSpring(PhysicsJoint *pJoint, float fStiffness, float fDamping, float fTarget);
    // A locked wheel keeps the angle about its axle that it had when locked, through every step
    // until it is let go, whatever its motor does.
    void SetWheelSpinLocked(PhysicsJoint *pJoint, bool bLocked);
    float GetWheelSteerAngle(const PhysicsJoint *pJoint) const;
    float GetWheelSlide(const PhysicsJoint *pJoint) const; // along the up axis

    PhysicsPose GetPose(const PhysicsActor *pActor) const;
    Vec3 GetLinearVelocity(const PhysicsActor *pActor) const;
    Vec3 GetAngularVelocity(const PhysicsActor *pActor) const;
    void SetAngularVelocity(PhysicsActor *pActor, const Vec3 &vVelocity);
    // Forces last until the next step and wake the actor. Not finite ones are refused (false).
    bool AddLocalForce(PhysicsActor *pActor, const Vec3 &vForce);
    bool AddLocalForceAtLocalPos(PhysicsActor *pActor, const Vec3 &vForce, const Vec3 &vPos);
    void SetMaxAngularVelocity(PhysicsActor *pActor, float fMax); // below 0: the default
    bool IsSleeping(const PhysicsActor *pActor) const;
    bool IsDynamic(const PhysicsActor *pActor) const;
    float GetMass(const PhysicsActor *pActor) const;

    void SetGroup(PhysicsActor *pActor, int iGroup);
    int GetGroup(const PhysicsActor *pActor) const;
    void SetShapeMaterial(PhysicsActor *pActor, int iMaterial); // every shape of the actor
    void IgnorePair(PhysicsActor *pA, PhysicsActor *pB);
    bool IsPairIgnored(const PhysicsActor *pA, const PhysicsActor *pB) const;

    int CountActors() const;

private:
    struct World;
    std::unique_ptr<World> m_pWorld;
};

} // namespace plat
