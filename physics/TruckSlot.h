// physics/TruckSlot.h: a tractor of the physics world: its objects, its simulated parts and what
// the game reads of it
#pragma once

#include "physics/PhysXConstants.h"
#include "shell/DV.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"

class EPhysXTruck;

// The wheel corners in the order of the wheel objects and points.
enum ETruckCorner { TC_FRONT_LEFT, TC_FRONT_RIGHT, TC_REAR_LEFT, TC_REAR_RIGHT, TC_COUNT };

struct strTruckSlot {
    void Reset() { *this = strTruckSlot(); }

    bool m_bUsed = false;
    bool m_bPhysicsOn = false;
    EPhysXTruck *m_pTruck = nullptr; // null while suspended
    HOBJECT m_hVehicle = nullptr;
    float m_fFrontRadius = PX_DEFAULT_WHEEL_RADIUS;
    float m_fRearRadius = PX_DEFAULT_WHEEL_RADIUS;
    HOBJECT m_hWheels[TC_COUNT] = {};
    DV m_vWheelPoints[TC_COUNT]; // under each wheel, for the ground effects
    double m_dLean = 0.0;
    double m_dSteer = 0.0;
    double m_dSpeed = 0.0;
    double m_dPrevSpeed = 0.0;
    EOrientation m_ChassisOrientation;
    EOrientation m_BodyOrientation; // with the lean
    EOrientation m_PrevBodyOrientation;
    double m_dSpeedChanges[3] = {}; // newest first
    int m_iTuningA = PX_TUNING_DEFAULT;
    int m_iTuningB = PX_TUNING_DEFAULT;
    double m_dRearPush = 0.0;

    // Where the wheel sockets are in the vehicle's frame, taken when it was first built.
    DV m_vSocketOffsets[TC_COUNT];
    bool m_bReportedBroken = false; // its "nie trailer" line has been printed
};
