/*
 * Turns a filtered segment query into a plain point; *pvHit is written last, so it may be the
 * start point itself.
 */
#include "game/GroundProbe.h"

#include "physics/IntersectSegment.h"

bool ProbeSegment(const DV &vFrom, const DV &vTo, HitFilter pFilter, HOBJECT hUser, DV *pvHit) {
    const strSegmentQuery query{&vFrom, &vTo, pFilter, hUser, 0, 1, GROUND_PROBE_COARSE_DISTANCE, 0};
    strSegmentHit hit;
    if (!g_IntersectSegment.Intersect(&query, &hit)) {
        return false;
    }
    *pvHit = hit.vPoint;
    return true;
}
