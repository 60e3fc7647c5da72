#include "physics/IntersectSegment.h"

EIntersectSegment g_IntersectSegment;

void EIntersectSegment::Add(HOBJECT) {
    // TODO: enter the object into the query lists that its flags allow.
}

void EIntersectSegment::Remove(HOBJECT) {
    // TODO: free the object's entries in the query lists.
}

void EIntersectSegment::Update(HOBJECT) {
    // TODO: refresh the object's entries in the query lists.
}

bool EIntersectSegment::Intersect(const strSegmentQuery *, strSegmentHit *) {
    // TODO: test the segment against the objects in the query lists.
    return false;
}
