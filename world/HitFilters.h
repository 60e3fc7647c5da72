// world/HitFilters.h: which objects a segment query may hit, one rule for each kind of caller
#pragma once

#include "shell/DV.h"
#include "world/ObjectHandle.h"

// True when the candidate may be hit; the second object is the query's user object. Every filter
// refuses a null candidate. HitFilterNone refuses everything: a query that names it as its filter
// tests every object without asking.
using HitFilter = bool (*)(HOBJECT hCandidate, HOBJECT hExclude);

bool HitFilterNone(HOBJECT hCandidate, HOBJECT hExclude);
bool HitFilterNotUser(HOBJECT hCandidate, HOBJECT hExclude);
bool HitFilterVisibleWorld(HOBJECT hCandidate, HOBJECT hExclude);
bool HitFilterNoLadder(HOBJECT hCandidate, HOBJECT hExclude);
bool HitFilterMeshes(HOBJECT hCandidate, HOBJECT hExclude);
bool HitFilterDrivable(HOBJECT hCandidate, HOBJECT hExclude);
bool HitFilterGround(HOBJECT hCandidate, HOBJECT hExclude);
bool HitFilterPhysical(HOBJECT hCandidate, HOBJECT hExclude);
bool HitFilterNoSwap(HOBJECT hCandidate, HOBJECT hExclude);
bool HitFilterEffect(HOBJECT hCandidate, HOBJECT hExclude);
// Only the road: an object with one of the road-surface flags that the physics world gives its
// road, grip and bouncy materials.
bool SegmentFilterRoadSurface(HOBJECT hCandidate, HOBJECT hExclude);

// Anything but the excluded object and the player's tractor, so that things can stand on the cars.
bool SegmentFilterNoPlayerTractor(HOBJECT hCandidate, HOBJECT hExclude);

// What an effect's segment test leaves out, set by the test before it asks HitFilterEffect.
struct strEffectHitSkips {
    HOBJECT hSkip = nullptr;
    HOBJECT hSkip2 = nullptr;
    bool bKind4 = false;
    bool bKinds2And32 = false;
    bool bKind16 = false;
};
extern strEffectHitSkips g_EffectHitSkips;

// Where the segment from vFrom to vTo first meets an object the filter accepts, with every list
// switch of the query off; false, leaving the point alone, when it meets none.
bool FindFilteredHit(const DV &vFrom, const DV &vTo, HitFilter pFilter, HOBJECT hUser, DV *pvHit);
