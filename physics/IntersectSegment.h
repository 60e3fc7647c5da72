// physics/IntersectSegment.h: tests line segments against meshes and skinned meshes
#pragma once

#include "platform/os/NoCopy.h"
#include "render/TextureID.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

// A segment test's request. A filter returns true for the objects the segment may hit; the filter
// that refuses everything (HitFilterNone) stands for no filter, and every object is tested.
struct strSegmentQuery {
    const DV *pvStart;
    const DV *pvEnd;
    bool (*pFilter)(HOBJECT hCandidate, HOBJECT hUser);
    HOBJECT hUser; // handed to the filter
    uint8_t bSeeThroughList;
    uint8_t bCoarseSkinMeshes; // a skinned mesh farther than the distance is hit at its position
    float fCoarseDistance;
    uint8_t bSkinMeshList;
};

// The hit nearest to the start.
struct strSegmentHit {
    bool bHit = false;
    DV vPoint{};
    float fDistance = 0.0f;
    DV vNormal{};
    HOBJECT hObject = nullptr;
    TextureID Texture = NO_TEXTURE;
};

class EIntersectSegment : plat::NoCopy {
public:
    void Add(HOBJECT hObject);
    void Remove(HOBJECT hObject); // accepts one that was never added
    void Update(HOBJECT hObject); // after it moved or its flags changed
    bool Intersect(const strSegmentQuery *pQuery, strSegmentHit *pHit); // true on a hit
};

extern EIntersectSegment g_IntersectSegment;
