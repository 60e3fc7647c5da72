// physics/PhysXConstants.h: every value of the tractor world in one table. The physics layer's
// own tuning values are in platform/physics/PhysicsTuning.h.
#pragma once

#include <cstdint>

#include "shell/DV.h"

// The world
constexpr float PX_GRAVITY_Y = -24.0f;
constexpr float PX_STEP = 1.0f / 60.0f;
constexpr double PX_GROUP_UPDATE_PERIOD = 1.0; // seconds
constexpr double PX_GROUP_NEAR_MARGIN = 80.0;
constexpr double PX_GROUP_NEAR_EXTRA = 3.0; // added to the object's range

constexpr int MAX_PX_OBJECTS = 1000;
constexpr int MAX_PX_TRUCKS = 100;

// Collision groups
constexpr int PX_GROUP_DEFAULT = 0;
constexpr int PX_GROUP_FAR = 1; // no contact with groups 0, 2 and 3
constexpr int PX_GROUP_WORLD = 2;
constexpr int PX_GROUP_WHEELS = 3;

// Object flags that make a world mesh physical, and what each chooses
constexpr uint32_t PX_FLAG_ROAD = 0x04000000;   // the chassis ignores it
constexpr uint32_t PX_FLAG_GRIP = 0x08000000;   // grip material; the chassis ignores it
constexpr uint32_t PX_FLAG_BOUNCY = 0x10000000; // bouncy material; the wheels ignore it
constexpr uint32_t PX_FLAG_PHYSICAL = 0x1C000000;
constexpr uint32_t PX_FLAG_CHASSIS_IGNORES = 0x0C000000;

// Materials: dynamic friction, static friction, restitution
struct strPxMaterialValues {
    float fDynamic;
    float fStatic;
    float fRestitution;
};
constexpr strPxMaterialValues PX_MAT_DEFAULT = {1.0f, 2.0f, 0.0f};
constexpr strPxMaterialValues PX_MAT_WORLD = {1.0f, 2.4f, 0.0f};
constexpr strPxMaterialValues PX_MAT_GRIP = {0.8f, 1.8f, 0.0f};
constexpr strPxMaterialValues PX_MAT_BOUNCY = {0.0f, 0.0f, 0.9f};
constexpr strPxMaterialValues PX_MAT_BOX = {0.0f, 0.0f, 0.6f};
constexpr strPxMaterialValues PX_MAT_WHEEL = {1.0f, 2.0f, 0.0f};
constexpr strPxMaterialValues PX_MAT_LOW_FRICTION_WHEEL = {0.12f, 0.12f, 0.0f};

// Box actors
constexpr float PX_BOX_DEFAULT_MASS = 200.0f;
constexpr float PX_BOX_ANGULAR_DAMPING = 0.5f;
constexpr float PX_CONTACT_BOX_GROWTH = 1.25f;

// The tractor's chassis
constexpr float PX_WHEELBASE_MIN = 0.34f;
constexpr float PX_WHEELBASE_CUT = 0.33f;
constexpr float PX_TRACK_MIN = 0.46f;
constexpr float PX_TRACK_CUT = 0.45f;
constexpr float PX_CHASSIS_UPPER_HALF_Y = 0.21f;
constexpr float PX_CHASSIS_UPPER_Y = 0.6f;
constexpr float PX_CHASSIS_UPPER_MASS = 1800.0f;
constexpr float PX_CHASSIS_LOWER_HALF_Y = 0.51f;
constexpr float PX_CHASSIS_LOWER_Y = 0.25f;
constexpr float PX_CHASSIS_MASS = 800.0f;
constexpr float PX_TRACTOR_ANGULAR_DAMPING = 0.05f;
constexpr float PX_VEHICLE_ABOVE_CHASSIS = 0.12f;

// The wheel assemblies
constexpr float PX_KNUCKLE_MASS = 2400.0f;
constexpr float PX_HUB_MASS = 1500.0f;
constexpr float PX_PART_INERTIA = 300.0f; // of a knuckle and of a hub, on each axis
constexpr float PX_WHEEL_MASS = 1200.0f;
constexpr float PX_WHEEL_TRAVEL = 0.013f;
constexpr float PX_WHEEL_MAX_SPIN = 1000.0f;
constexpr float PX_DEFAULT_WHEEL_RADIUS = 0.3f;

// Controls
constexpr float PX_STEER_LIMIT = 0.75f;
constexpr float PX_STEER_LIMIT_SLOW = 0.49f;
constexpr float PX_STEER_SLOW_SPEED = 5.0f;
constexpr float PX_STEER_SPRING = 50000.0f;
constexpr float PX_STEER_DAMPER = 100.0f;
constexpr float PX_MOTOR_TARGET = 500.0f;
constexpr float PX_DRIVE_TO_MOTOR_FORCE = 0.0001f;
constexpr float PX_HANDBRAKE_SHOVE_SPEED = 9.5f;
constexpr float PX_HANDBRAKE_SHOVE_STEER = 0.04f;
constexpr float PX_HANDBRAKE_SHOVE_FORCE = 9.5e7f;
constexpr float PX_REAR_PUSH_FORCE = -20000.0f;

// Body lean
constexpr double PX_LEAN_LIMIT = 0.2;
constexpr double PX_LEAN_DECAY = 1.03; // per second

// Tuning levels
constexpr int PX_TUNING_DEFAULT = 1;
constexpr int PX_TUNING_MAX = 3;
