// The segment test of effects, which explosions also use to find what shelters an object.
#include "render/FXMgr.h"

#include <cmath>

#include "physics/IntersectSegment.h"
#include "world/HitFilters.h"
#include "world/Object.h"

namespace {

constexpr float MIN_SEGMENT = 1.0f; // in the sum of the coordinates' differences
constexpr float COARSE_SKIN_DISTANCE = 5000.0f;

} // namespace

int EFXMgr::TestSegment(DV *pvFrom, DV *pvTo, HOBJECT hSkip, bool bSkipKind4, HOBJECT hSkip2,
                        bool bSkipKinds2And32, bool bSkipKind16, bool bSeeThrough) {
    if (!pvFrom || !pvTo) {
        return 0;
    }
    const DV vSpan = *pvTo - *pvFrom;
    if (std::fabs(vSpan.x) + std::fabs(vSpan.y) + std::fabs(vSpan.z) < MIN_SEGMENT) {
        return 0;
    }
    g_EffectHitSkips = {hSkip, hSkip2, bSkipKind4, bSkipKinds2And32, bSkipKind16};
    const strSegmentQuery query{pvFrom,      pvTo,  HitFilterEffect,      hSkip,
                                bSeeThrough, false, COARSE_SKIN_DISTANCE, false};
    strSegmentHit hit;
    if (!g_IntersectSegment.Intersect(&query, &hit) || !hit.hObject) {
        return 0;
    }
    *pvFrom = hit.vPoint;
    *pvTo = hit.vNormal;
    return hit.hObject->m_Type == OT_MESH ? 1 : 2;
}
