// platform/physics/PhysicsTuning.h: the few values of the physics layer itself, which the engine
// never passes. Each says what it stands for; README.md beside it gives the reasons.
#pragma once

namespace plat {

// The contact skin of triangle meshes.
constexpr float PHYSICS_MESH_MARGIN = 0.02f;

// Solver passes for contacts, and for each wheel joint on its own: a wheel hangs on a chassis
// ten times heavier, and the joints must hold without drifting.
constexpr int PHYSICS_SOLVER_ITERATIONS = 10;
constexpr int PHYSICS_JOINT_ITERATIONS = 20;

// Applied to the mean of the two static frictions.
constexpr float PHYSICS_FRICTION_SCALE = 1.0f;

// A body below both speeds for this long goes to sleep.
constexpr float PHYSICS_SLEEP_TIME = 0.4f;
constexpr float PHYSICS_SLEEP_LINEAR = 0.15f;  // units per second
constexpr float PHYSICS_SLEEP_ANGULAR = 0.14f; // radians per second

} // namespace plat
