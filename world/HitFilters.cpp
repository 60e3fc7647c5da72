/*
 * Decides which objects a segment test may hit. A filter takes a candidate and a second handle,
 * which some of them use to exclude an object, and returns true to accept the candidate;
 * FindFilteredHit passes the chosen filter with the segment to g_IntersectSegment and hands back
 * the hit point. The filters that rule out the player's vehicle ask g_pGame, so a game must exist
 * by then, and HitFilterEffect also depends on what g_EffectHitSkips holds at the time.
 */
#include "world/HitFilters.h"

#include "physics/IntersectSegment.h"
#include "shell/GameSeam.h"
#include "world/ActionParams.h"
#include "world/Object.h"

strEffectHitSkips g_EffectHitSkips;

namespace {

constexpr uint32_t KIND_NOT_FOR_ARROWS = 128;
constexpr uint32_t KIND_BIT_NOT_GROUND = 0x8;
constexpr uint32_t KIND_BIT_NOT_DRIVABLE = 0x2000;
constexpr uint32_t FLAG2_GROUND_LIT = 0x20000000;

// Ladders are climbed, never hit.
bool IsLadder(HOBJECT hObject) {
    return hObject->m_pAction && hObject->m_pAction->action_ladder;
}

bool IsUserVehicle(HOBJECT hObject) {
    return hObject == g_pGame->GetPlayerVehicle();
}

bool IsMeshOrSkin(HOBJECT hObject) {
    return hObject->m_Type == OT_MESH || hObject->m_Type == OT_SKINMESH;
}

// Compares the whole value, unlike the KIND_BIT masks: 136, which is 128 + 8, is not kind 128 but
// does have the bit 0x8.
bool IsKind(HOBJECT hObject, uint32_t dwKind) {
    return hObject->m_dwKind == dwKind;
}

} // namespace

bool HitFilterNone(HOBJECT, HOBJECT) {
    return false;
}

// Ignores the second handle, so a caller cannot exclude an object through it.
bool HitFilterNotUser(HOBJECT hCandidate, HOBJECT) {
    return hCandidate && !IsUserVehicle(hCandidate) && !IsKind(hCandidate, KIND_NOT_FOR_ARROWS) &&
           !IsLadder(hCandidate);
}

bool HitFilterVisibleWorld(HOBJECT hCandidate, HOBJECT hExclude) {
    return hCandidate && hCandidate != hExclude && !IsUserVehicle(hCandidate) &&
           (hCandidate->m_dwFlags & FLAG_VISIBLE) && !(hCandidate->m_dwFlags & FLAG_HERO) &&
           !(hCandidate->m_dwFlags2 & FLAG2_GROUND_LIT) && hCandidate->m_bWorldObject;
}

bool HitFilterNoLadder(HOBJECT hCandidate, HOBJECT hExclude) {
    return hCandidate && hCandidate != hExclude && !IsLadder(hCandidate);
}

bool HitFilterMeshes(HOBJECT hCandidate, HOBJECT hExclude) {
    return hCandidate && !IsUserVehicle(hCandidate) && hCandidate != hExclude &&
           IsMeshOrSkin(hCandidate) && !IsLadder(hCandidate);
}

// The base filter runs first and covers the null check of the candidate; m_pParams is then read
// without one and must be set.
bool HitFilterDrivable(HOBJECT hCandidate, HOBJECT hExclude) {
    return HitFilterMeshes(hCandidate, hExclude) && (hCandidate->m_dwFlags & FLAG_COLLIDES) &&
           !hCandidate->m_pParams->m_bScriptedVehicle &&
           !(hCandidate->m_dwKind & (KIND_BIT_NOT_GROUND | KIND_BIT_NOT_DRIVABLE));
}

// Skinned meshes are left out, unlike in HitFilterMeshes.
bool HitFilterGround(HOBJECT hCandidate, HOBJECT hExclude) {
    return hCandidate && !IsUserVehicle(hCandidate) && hCandidate != hExclude &&
           hCandidate->m_Type == OT_MESH && !IsKind(hCandidate, 2) && !IsKind(hCandidate, 32) &&
           !(hCandidate->m_dwKind & KIND_BIT_NOT_GROUND) && !IsLadder(hCandidate);
}

bool SegmentFilterRoadSurface(HOBJECT hCandidate, HOBJECT) {
    return hCandidate && (hCandidate->m_dwFlags & FLAG_PHYSICAL_SURFACES);
}

bool HitFilterPhysical(HOBJECT hCandidate, HOBJECT hExclude) {
    return hCandidate && hCandidate != hExclude && (hCandidate->m_dwFlags & FLAG_PHYSICAL_SURFACES);
}

bool HitFilterNoSwap(HOBJECT hCandidate, HOBJECT hExclude) {
    return hCandidate && hCandidate != hExclude && !hCandidate->m_bHasSubstitution;
}

bool HitFilterEffect(HOBJECT hCandidate, HOBJECT) {
    const strEffectHitSkips &skips = g_EffectHitSkips;
    if (!hCandidate || hCandidate == skips.hSkip || hCandidate == skips.hSkip2) {
        return false;
    }
    // A kind is skipped only while its switch is set; with all switches off, no kind is excluded.
    const bool bSkippedKind =
        (skips.bKind4 && IsKind(hCandidate, 4)) ||
        (skips.bKinds2And32 && (IsKind(hCandidate, 2) || IsKind(hCandidate, 32))) ||
        (skips.bKind16 && IsKind(hCandidate, 16));
    return !bSkippedKind && !IsLadder(hCandidate) && !hCandidate->m_pParams->m_bDead;
}

bool SegmentFilterNoPlayerTractor(HOBJECT hCandidate, HOBJECT hExclude) {
    return hCandidate && hCandidate != hExclude && !hCandidate->m_bPlayerTractor &&
           !IsUserVehicle(hCandidate);
}

// On a miss *pvHit is left untouched, so callers must test the result before using it.
bool FindFilteredHit(const DV &vFrom, const DV &vTo, HitFilter pFilter, HOBJECT hUser, DV *pvHit) {
    const strSegmentQuery query{&vFrom, &vTo, pFilter, hUser, 0, 0, 0.0f, 0};
    strSegmentHit hit;
    if (!g_IntersectSegment.Intersect(&query, &hit)) {
        return false;
    }
    *pvHit = hit.vPoint;
    return true;
}
