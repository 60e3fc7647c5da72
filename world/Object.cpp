#include "world/Object.h"

#include "characters/SkinMesh.h"
#include "render/Mesh.h"
#include "world/ActionParams.h"
#include "world/BezierMover.h"
#include "world/BezierMoving.h"
#include "world/Blinking.h"
#include "world/DeathParams.h"
#include "world/FenceList.h"
#include "world/LightControl.h"
#include "world/TexturePaint.h"

// Defined here, where everything an object owns is complete, so that the header needs none of it.
strObject::strObject() = default;
strObject &strObject::operator=(strObject &&) noexcept = default;
strObject::~strObject() = default;
