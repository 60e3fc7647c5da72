// game/GroundProbe.h: where a segment first meets what the game stands things on
#pragma once

#include "shell/DV.h"
#include "world/HitFilters.h"
#include "world/ObjectHandle.h"

// Skinned meshes farther than this are met at their centres, which is all a ground probe needs.
constexpr float GROUND_PROBE_COARSE_DISTANCE = 5000.0f;

// The first point from vFrom to vTo on an object the filter accepts (hUser goes to the filter);
// false, with *pvHit left alone, when there is none.
bool ProbeSegment(const DV &vFrom, const DV &vTo, HitFilter pFilter, HOBJECT hUser, DV *pvHit);
