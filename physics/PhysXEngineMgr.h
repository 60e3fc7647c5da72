// physics/PhysXEngineMgr.h: the rigid-body world of the tractors and of the objects that fly
#pragma once

#include "physics/CookedMesh.h"
#include "physics/PhysXConstants.h"
#include "physics/PhysXTruck.h"
#include "physics/TruckSlot.h"
#include "platform/os/NoCopy.h"
#include "platform/physics/PhysicsScene.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

// An engine object made an actor. Used from the moment it is claimed, also when the actor could
// not be made.
struct strPxObjectEntry {
    bool m_bUsed = false;
    HOBJECT m_hObject = nullptr;
    plat::PhysicsActor *m_pActor = nullptr;
};

// What a caller of AddObject asks of a flying box; without it, a still box of the default mass.
struct strBoxActorParams {
    DV m_vVelocity;
    float m_fMass = PX_BOX_DEFAULT_MASS;
    float m_fExtraHeight = 0.0f; // added to the box's half height
    bool m_bBounce = false;      // the box material, which bounces, in place of the default
};

class EPhysXEngineMgr : plat::NoCopy {
public:
    bool Init(); // once; every operation does nothing until it succeeded
    bool IsReady() const { return m_bReady; }

    void Update(); // at most once a frame, on the engine's frame time
    // The fixed steps that fFrameTime adds up to, then the poses copied to the objects. Returns
    // the number of steps taken.
    int UpdateWithFrameTime(float fFrameTime);

    void RemoveObject(HOBJECT hObject);
    void ReleaseAll();

    // Null when the scene refuses the box (a size or a mass that is not usable).
    plat::PhysicsActor *CreateBoxActor(const DV *pvPos, const plat::Quat *pqRotation,
                                       const DV *pvHalfExtents, const DV *pvCentre,
                                       const DV *pvVelocity, float fMass, bool bBounce);
    // Box actors sized from the object's collision record, and static actors of every world
    // mesh flagged as physical.
    void AddObject(HOBJECT hObject, const strBoxActorParams *pParams);
    void AddWorldObjects();
    strPxObjectEntry *AddMeshObject(HOBJECT hObject);
    // The collision boxes of two meshes, each grown by 1.25 about its centre, overlap; the
    // midpoint of their positions is written then.
    bool TestContact(HOBJECT hA, HOBJECT hB, DV *pvMidpoint) const;

    // A static actor of a world mesh object from its mesh's faces, through the cooked-mesh cache;
    // the flags choose its material and which tractor parts pass through it. Null with a
    // console line when the faces give no mesh or no entry is free.
    strPxObjectEntry *AddMeshObjectFrom(HOBJECT hObject, const char *szMeshFile,
                                        const strCookSource &source);
    // The lowest free entry, claimed for the object; null with the message when none is free.
    strPxObjectEntry *ClaimEntry(HOBJECT hObject);
    void SetActorShapesGroup(plat::PhysicsActor *pActor, int iGroup);

    // Tractors. Every operation but AddTruck ignores a null slot, and a query then gives 0.
    strTruckSlot *AddTruck(HOBJECT hVehicle); // null without its four wheel sockets
    // AddTruck once the sockets are read: in the world, in the order of ETruckCorner.
    strTruckSlot *AddTruckWithSockets(HOBJECT hVehicle, const DV vWorldSockets[TC_COUNT]);
    void RemoveTruck(strTruckSlot *pSlot);
    void SuspendTruckPhysics(strTruckSlot *pSlot);
    void ResumeTruckPhysics(strTruckSlot *pSlot, const DV *pvUnused);
    void SetTruckDrive(strTruckSlot *pSlot, float fDrive, float fSteer);
    void PushTruck(strTruckSlot *pSlot, float fForce);
    void SetTruckHandbrake(strTruckSlot *pSlot, bool bOn);
    void SetTruckTuning(strTruckSlot *pSlot, int iA, int iB);
    void PushRearWheels(strTruckSlot *pSlot, double dAmount);
    float GetTruckSpeed(const strTruckSlot *pSlot) const;
    void GetTruckOrientation(const strTruckSlot *pSlot, EOrientation *pOut) const;
    void GetTruckWheelsCentre(const strTruckSlot *pSlot, DV *pvOut) const;
    void SnapWheelsToSockets(strTruckSlot *pSlot);
    void SetWheelMaterial(strTruckSlot *pSlot);
    void UpdateBodyLean(strTruckSlot *pSlot, const EOrientation *pChassis, EOrientation *pOut,
                        float fFrameTime);
    void UpdateActorGroups(double dFrameTime, double dPeriod, double dMargin);
    strTruckSlot *GetTruckSlot(int iIndex) { return &m_Trucks[iIndex]; }

    plat::PhysicsScene *GetScene() { return &m_Scene; }
    const strPxMaterials &GetMaterials() const { return m_Materials; }
    float GetAccumulator() const { return m_fAccumulator; }
    strPxObjectEntry *GetEntry(int iIndex) { return &m_Entries[iIndex]; }

private:
    void CopyPosesToObjects();
    void UpdateTrucks(float fFrameTime);
    bool UpdateTruck(strTruckSlot *pSlot, float fFrameTime);
    bool BuildTruck(strTruckSlot *pSlot);
    bool LoadTruckWheels(strTruckSlot *pSlot);
    void DeleteTruckWheels(strTruckSlot *pSlot);
    void ReleaseTruck(strTruckSlot *pSlot);
    void ForgetTruckObject(HOBJECT hObject);
    void ApplyWorldIgnorePairs(EPhysXTruck *pTruck);
    DV GetWorldSocket(const strTruckSlot *pSlot, int iCorner) const;
    bool IsNearSomeTruck(const DV &vPos, double dReach) const;

    plat::PhysicsScene m_Scene;
    strPxMaterials m_Materials;
    bool m_bReady = false;
    strPxObjectEntry m_Entries[MAX_PX_OBJECTS];
    strTruckSlot m_Trucks[MAX_PX_TRUCKS];
    float m_fAccumulator = 0.0f;
    double m_dGroupCountdown = 0.0;
};

extern EPhysXEngineMgr g_PhysXEngineMgr;
