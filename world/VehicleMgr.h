// world/VehicleMgr.h: scripted vehicles: meshes given wheels and turrets
//
// Every file of "scripts\vehicles\" describes one vehicle: the body mesh it dresses up, and the
// parts the body's sockets carry. Keys ignore case; words follow the key.
//
//     vehicle prefabs\demo\cart.x            the body mesh, as world objects name it
//     wheel prefabs\demo\wheel.x wheel_fl    a wheel and its socket on the body
//     fx dust 4                              an effect dropped under that wheel every 4 units
//     lead_wheel prefabs\demo\wheel.x front  a steering wheel, and lead_fx for its effect
//     turret prefabs\demo\turret.x top       the turret, on a socket of the body
//     turret_cannon prefabs\demo\gun.x gun   the cannon, on the turret's socket (or the body's)
//     shake_screen 0.5                       how hard the vehicle shakes the ground
//
// Something else moves the body (a bezier path, an action); the vehicle keeps it on the ground,
// tilts it to the ground under its corner wheels, rolls and steers the wheels, and turns the
// turret towards its target.
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

constexpr int MAX_VEHICLE_DESCS = 64;
constexpr int MAX_VEHICLES = 256;
constexpr int MAX_VEHICLE_WHEELS = 32;
constexpr int VEHICLE_TRAIL = 8;
constexpr int MAX_VEHICLE_LINE = 256;
// Field sizes, terminator included.
constexpr int MAX_VEHICLE_NAME = 256;
constexpr int MAX_VEHICLE_MESH = 256;
constexpr int MAX_VEHICLE_SOCKET = 64;
constexpr int MAX_VEHICLE_EFFECT = 64;
constexpr int MAX_VEHICLE_TARGET = 64;

constexpr const char *VEHICLES_PATTERN = "scripts\\vehicles\\*.txt";

// Wheels that roll, or that steer as well.
struct strVehicleWheels {
    char meshes[MAX_VEHICLE_WHEELS][MAX_VEHICLE_MESH];
    char sockets[MAX_VEHICLE_WHEELS][MAX_VEHICLE_SOCKET];
    char effects[MAX_VEHICLE_WHEELS][MAX_VEHICLE_EFFECT]; // empty for none
    float spacing[MAX_VEHICLE_WHEELS];                    // between two drops of the effect
    uint32_t count;
};

struct strVehicleDesc {
    char name[MAX_VEHICLE_NAME]; // the body's mesh file name
    strVehicleWheels wheels;
    strVehicleWheels leadWheels;
    char turretMesh[MAX_VEHICLE_MESH];
    char turretSocket[MAX_VEHICLE_SOCKET]; // of the body
    char cannonMesh[MAX_VEHICLE_MESH];
    char cannonSocket[MAX_VEHICLE_SOCKET]; // of the turret, or of the body without one
    float shakeScreen;
};

enum EVehicleCorner {
    CORNER_FRONT_LEFT,
    CORNER_FRONT_RIGHT,
    CORNER_BACK_LEFT,
    CORNER_BACK_RIGHT,
    NUM_VEHICLE_CORNERS,
};

// The parts of one kind that a vehicle carries, index for index with its description.
struct strVehicleParts {
    HOBJECT objects[MAX_VEHICLE_WHEELS];
    float spin[MAX_VEHICLE_WHEELS];      // rolling angle, 0..2 pi
    float radius[MAX_VEHICLE_WHEELS];    // half the height of the wheel's mesh
    DV effectPoints[MAX_VEHICLE_WHEELS]; // where each last dropped its effect
};

struct strVehicle {
    bool used;
    HOBJECT body;
    const strVehicleDesc *desc;
    float distanceMoved;     // by the body in the last update
    float turretAngle;       // yaw from the body's forward, radians; positive towards its right
    float trailTimer;        // seconds since the last trail point
    DV trail[VEHICLE_TRAIL]; // body positions about TRAIL_SPACING apart, the newest first
    char target[MAX_VEHICLE_TARGET]; // the object the turret tracks; empty for none
    bool moving;
    float steeringAngle;
    strVehicleParts wheels;
    strVehicleParts leadWheels;
    HOBJECT turret;
    HOBJECT cannon;
    char corners[NUM_VEHICLE_CORNERS][MAX_VEHICLE_SOCKET]; // EVehicleCorner order
    bool fourCorners;                                      // every corner has a wheel
    // Where the body was at the last update that moved it.
    DV prevPosition;
    DV prevForward;
};

class EVehicleMgr : plat::NoCopy {
public:
    // World start: reads every description anew and forgets the vehicles.
    void OnEnterWorld();
    // Into the next free description; false when the file does not open, holds no "vehicle"
    // line, or the table is full.
    bool ReadDescription(const char *szFileName);
    const strVehicleDesc *FindDefinition(const char *szName) const;

    // Makes the object a vehicle when a description names its mesh file.
    void Bind(HOBJECT hBody);
    void Update();

    strVehicle *FindInstance(const char *szBodyName);
    void SetTarget(const char *szVehicle, const char *szTarget); // cut to MAX_VEHICLE_TARGET
    void ClearTarget(const char *szVehicle);

    // Told of every object deleted that is a vehicle's body or one of its parts.
    void ReleaseObject(HOBJECT hObject);
    void ReleaseInstance(strVehicle *pVehicle); // deletes its parts; the body stays
    void ReleaseAll();

    int GetDescriptionCount() const { return m_iDescCount; }
    const strVehicleDesc *GetDescription(int iIndex) const;
    // The strongest shaking the moving vehicles near the camera give, 0..1, refreshed a few
    // times a second. Nothing shakes with it yet.
    float GetScreenShake() const { return m_fScreenShake; }

private:
    strVehicle *FindFreeVehicle();
    void CreateParts(strVehicle *pVehicle);
    void FindCorners(strVehicle *pVehicle) const;
    void UpdateInstance(strVehicle *pVehicle);
    void Tilt(const strVehicle &vehicle) const;
    void UpdateWheels(strVehicle *pVehicle) const;
    void UpdateLeadWheels(strVehicle *pVehicle);
    void PlaceTurretAndCannon(const strVehicle &vehicle) const;
    void UpdateTurret(strVehicle *pVehicle) const;
    void UpdateScreenShake();

    float m_fFrameTime = 0.0f;
    int m_iDescCount = 0;
    strVehicleDesc m_Descs[MAX_VEHICLE_DESCS] = {};
    strVehicle m_Vehicles[MAX_VEHICLES] = {};
    float m_fShakeTimer = 0.0f;
    float m_fScreenShake = 0.0f;
};

extern EVehicleMgr g_VehicleMgr;
