// physics/PhysXTruck.h: a tractor as the physics world sees it: a chassis of two boxes and four
// wheels, each a sphere on its own joint
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/Orientation.h"

namespace plat {
class PhysicsScene;
struct PhysicsActor;
struct PhysicsJoint;
} // namespace plat

// The corners in the order of the wheel arrays below.
enum ETruckWheel { TW_FRONT_RIGHT, TW_FRONT_LEFT, TW_REAR_RIGHT, TW_REAR_LEFT, TW_COUNT };

// The indices of the world's materials in its scene; 0 is the default material.
struct strPxMaterials {
    int iWorld = 0;
    int iGrip = 0;
    int iBouncy = 0;
    int iBox = 0;
    int iWheel = 0;
    int iLowFrictionWheel = 0;
};

// A front assembly's knuckle and hub, and a rear one's hub, are folded into the chassis and the
// sphere: their masses ride on the chassis at the wheel's socket, their inertias on the sphere's
// axes across the axle. One joint per wheel then holds what the chain of joints would.
class EPhysXTruck : plat::NoCopy {
public:
    // The sockets are in the order of ETruckWheel, in world space. The local sockets are not read:
    // every anchor is taken from where the wheel is at build time. False when the chassis could
    // not be made; the truck then has no actors.
    bool create(plat::PhysicsScene *pScene, const strPxMaterials *pMaterials, const DV *pvPos,
                const EOrientation *pBuild, const float fRadii[2], const DV vWorldSockets[4],
                const DV vLocalSockets[4], int iVariant);
    void release();

    void SetControls(float fDrive, float fSteer, float fFrameTime);
    void Push(float fForce);
    void IgnoreChassisPair(plat::PhysicsActor *pActor);
    void IgnoreWheelPairs(plat::PhysicsActor *pActor);

    float GetSpeed() const;
    float GetSteerAngle(int iWheel) const;
    float GetWheelSlide(int iWheel) const;
    plat::PhysicsActor *GetChassis() const { return m_pChassis; }
    plat::PhysicsActor *GetWheel(int iWheel) const { return m_pWheels[iWheel]; }
    plat::PhysicsScene *GetScene() const { return m_pScene; }
    bool HasAllActors() const;

    // Measures the box sizes of the chassis from the sockets.
    static void GetChassisSize(const DV vWorldSockets[4], float *pfWheelbase, float *pfTrack);
    static float ClampSteer(float fSteer, float fSpeed);

    bool m_bHandbrake = false;

private:
    void createWheel(int iWheel, const DV *pvPos, float fRadius, const EOrientation *pBuild,
                     int iMaterial);
    void LockWheel(int iWheel);

    plat::PhysicsScene *m_pScene = nullptr;
    plat::PhysicsActor *m_pChassis = nullptr;
    plat::PhysicsActor *m_pWheels[TW_COUNT] = {};
    plat::PhysicsJoint *m_pJoints[TW_COUNT] = {};
};
