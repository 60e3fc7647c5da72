// platform/physics/PhysicsTuning.h: the few values of the physics layer itself, which the engine
// never passes. Each says what it stands for; README.md beside it gives the reasons.
#pragma once

namespace plat {

// The contact skin of triangle meshes.
constexpr float PHYSICS_MESH_MARGIN = 0.02f;

// Solver passes for contacts and joints alike: a wheel hangs on a chassis ten times heavier, and
// the joints must hold without drifting. A joint solved in passes after the contacts stopped
// would undo their friction a little every step, and a braked tractor would creep.
constexpr int PHYSICS_SOLVER_ITERATIONS = 20;

// Applied to the mean of the two static frictions.
constexpr float PHYSICS_FRICTION_SCALE = 1.0f;

// A body below both speeds for this long goes to sleep.
constexpr float PHYSICS_SLEEP_TIME = 0.4f;
constexpr float PHYSICS_SLEEP_LINEAR = 0.15f;  // units per second
constexpr float PHYSICS_SLEEP_ANGULAR = 0.14f; // radians per second

} // namespace plat
