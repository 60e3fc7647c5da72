// tests/support/CollisionBox.h: collision records for meshes whose files hold no geometry
#pragma once

#include "world/ObjectHandle.h"

// Gives the mesh object a record of a cube with the half size around its origin, placed where
// the object stands. False when the collision manager refuses it.
bool GiveCubeRecord(HOBJECT hMesh, float fHalfSize);
