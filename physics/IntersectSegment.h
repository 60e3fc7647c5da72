// physics/IntersectSegment.h: tests line segments against meshes and skinned meshes
//
// Meshes, see-through meshes, the hero's stick markers and skinned meshes each have a flat list
// with holes and a moving count. A query tests the meshes first (broad tests, then their
// triangles, nearest box first, stopping once the best hit is nearer than the next box) and then
// the skinned meshes through their hit shapes, and reports the hit nearest to the start.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "characters/SkinMeshCollision.h"
#include "physics/SegmentGrid.h"
#include "platform/os/NoCopy.h"
#include "render/TextureID.h"
#include "shell/DV.h"
#include "world/ObjectHandle.h"

constexpr int MAX_INTERSECT_SEGMENT_OBJECTS = 4096;
constexpr int MAX_INTERSECT_SEGMENT_SKIN_MESHES = 1024;
constexpr int MAX_SEGMENT_NODE_NAME = 128;

// A segment test's request, filled by the caller, who clears every switch it does not set. A
// filter returns true for the objects the segment may hit; the filter that refuses everything
// (HitFilterNone) stands for no filter, and every object is tested without asking it.
struct strSegmentQuery {
    const DV *pvStart;
    const DV *pvEnd;
    bool (*pFilter)(HOBJECT hCandidate, HOBJECT hUser);
    HOBJECT hUser; // handed to the filter
    uint8_t bSeeThroughList;
    uint8_t bCoarseSkinMeshes; // a skinned mesh farther than the distance is hit at its centre
    float fCoarseDistance;
    uint8_t bMarkersOnly; // only the hero's stick markers, and no skinned meshes
};

// Which part of a character a skinned hit found.
enum ESegmentHitKind : int32_t {
    HIT_KIND_TORSO = 0,
    HIT_KIND_HEAD = 1,
    HIT_KIND_LEFT_ARM = 2,
    HIT_KIND_RIGHT_ARM = 3,
    HIT_KIND_LEFT_LEG = 4,
    HIT_KIND_RIGHT_LEG = 5,
};

// The hit nearest to the start. Constructed clear; a query clears the main part itself.
struct strSegmentHit {
    void Clear();

    bool bHit = false;
    DV vPoint{};
    float fDistance = 0.0f; // from the start, in world units
    DV vNormal{};           // unit length
    HOBJECT hObject = nullptr;
    int32_t iFaceIndex = 0;         // mesh hits: the triangle in the object's collision data
    TextureID Texture = NO_TEXTURE; // mesh hits: the texture of the subset holding that face
    DV vStart{}, vEnd{};
    bool bSkinned = false;
    int32_t iKind = HIT_KIND_TORSO;              // skinned hits
    char szNodeName[MAX_SEGMENT_NODE_NAME] = {}; // skinned hits: the bone hit
    strSkinnedHit Skinned; // what the skinned phase found, before it is compared with the meshes
};

// The kind a hit shape's zone name stands for ("glowa", "lewa_reka", "prawa_noga"...).
ESegmentHitKind GetHitKindFromZone(const char *szZone);

// A mesh whose file is the hero's stick marker.
bool IsHeroStickMarker(HOBJECT hObject);

class EIntersectSegment : plat::NoCopy {
public:
    EIntersectSegment();

    void Add(HOBJECT hObject);    // a new mesh or skinned mesh; other types are ignored
    void Remove(HOBJECT hObject); // accepts one that was never added
    void Update(HOBJECT hObject); // after it moved, was posed or its flags changed
    bool Intersect(const strSegmentQuery *pQuery, strSegmentHit *pHit); // true on a hit

    enum EList { LIST_INTERSECT, LIST_SEE_THROUGH, LIST_MARKERS, LIST_SKIN_MESHES, NUM_LISTS };
    int GetCount(EList list) const { return m_Lists[list].iCount; } // entries in use, holes too

    struct strEntry {
        bool bUsed = false;
        HOBJECT hObject = nullptr;
        DV vCentre{};
        float fRadiusSq = 0.0f; // meshes
        float fRadius = 0.0f;   // skinned meshes
        DV vMin{}, vMax{};      // world axis-aligned box
        uint32_t dwFlags = 0;
        uint32_t dwFlags2 = 0;
    };

private:
    struct strList {
        std::vector<strEntry> entries; // made at start, never resized
        int iCount = 0;
        // How many entries each object has, so that registering a new one searches no list.
        std::unordered_map<HOBJECT, int> entriesOf;
    };
    struct strCandidate {
        float fKey;
        HOBJECT hObject;
        bool bDone;
        int iEntry; // equal keys go in list order
    };
    struct strCurrentSegment {
        DV vStart, vEnd, vDirection;
        float fLength;
        DV vMin, vMax;
    };

    // Registration and refresh
    void AddObject(HOBJECT hObject);
    void AddStickMarker(HOBJECT hObject);
    void AddSkinMesh(HOBJECT hObject);
    void UpdateObject(HOBJECT hObject);
    void UpdateStickMarker(HOBJECT hObject);
    void UpdateSkinMesh(HOBJECT hObject);
    bool RefreshMeshEntry(EList list, uint32_t *pdwIndex, HOBJECT hObject, const char *szError);
    void RemoveFromIntersectList(HOBJECT hObject);
    void RemoveFromSeeThroughList(HOBJECT hObject);
    void RemoveStickMarker(HOBJECT hObject);
    void RemoveSkinMesh(HOBJECT hObject);
    void RemoveEntry(EList list, uint32_t dwIndex, HOBJECT hObject);
    void ClearEntriesOf(EList list, HOBJECT hObject);
    int TakeFreeEntry(EList list, int iFirst) const; // the count itself when no hole is free
    void FillMesh(EList list, int iIndex, HOBJECT hObject);
    void FreeEntry(EList list, int iIndex);

    // The query
    void SetCurrentSegment(const DV &vStart, const DV &vEnd);
    void GatherCandidates(const strSegmentQuery &query);
    void ConsiderEntry(const strList &l, int iEntry, const strSegmentQuery &query);
    bool AcceptsBroadly(const strEntry &entry, const strSegmentQuery &query) const;
    void TestCandidatesNearestFirst(strSegmentHit *pHit);
    static bool IsTestedBefore(const strCandidate &a, const strCandidate &b);
    bool BoxEntryParameter(const DV vCorners[8], float *pfKey) const;
    bool IntersectMesh(HOBJECT hObject, strSegmentHit *pHit) const;
    void IntersectSkinMeshes(const strSegmentQuery &query, strSkinnedHit *pPart) const;
    bool TakeSkinnedHit(strSegmentHit *pHit) const;
    bool FinishMeshHit(strSegmentHit *pHit) const;

    strList m_Lists[NUM_LISTS];
    // Where the mesh lists' entries lie, so that a query meets only those near it.
    ESegmentGrid m_Grids[LIST_SKIN_MESHES] = {ESegmentGrid(MAX_INTERSECT_SEGMENT_OBJECTS),
                                              ESegmentGrid(MAX_INTERSECT_SEGMENT_OBJECTS),
                                              ESegmentGrid(MAX_INTERSECT_SEGMENT_OBJECTS)};
    std::vector<strCandidate> m_Candidates; // MAX_INTERSECT_SEGMENT_OBJECTS, made at start
    int m_iCandidates = 0;
    strCurrentSegment m_Segment{};
};

extern EIntersectSegment g_IntersectSegment;
