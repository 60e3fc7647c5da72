/*
 * Finds what a segment hits first among registered world meshes, hero stick markers and skinned
 * characters. Add enters an object in fixed-size lists, Update refreshes its entry and Remove
 * frees it; the object itself stores its index, and a grid for each mesh list narrows the search.
 * Intersect stores the segment, queues the boxes it enters, tests their triangles nearest first,
 * then tries the characters and keeps the nearer hit. Segment and queue are members shared by
 * these steps, so a filter called during a query must not start another on the same instance.
 */
#include "physics/IntersectSegment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "characters/SkinMesh.h"
#include "physics/CollisionMgr.h"
#include "platform/os/Ascii.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "shell/Console.h"
#include "shell/Geometry.h"
#include "world/HitFilters.h"
#include "world/Object.h"

EIntersectSegment g_IntersectSegment;

namespace {

constexpr const char *HERO_STICK_MARKER = "prefabs\\special\\hero_stick.x";

// Two crossings of a box closer than this are one crossing of an edge or a corner.
constexpr float SAME_CROSSING = 0.001f;

// What a coarse hit on a distant character reports: its centre, as if the torso was hit.
constexpr const char *COARSE_NODE = "Bip01";
constexpr const char *COARSE_ZONE = "tulow";

// Indexed by EList, so the order here has to follow that enum.
constexpr int LIST_CAPACITY[EIntersectSegment::NUM_LISTS] = {
    MAX_INTERSECT_SEGMENT_OBJECTS, MAX_INTERSECT_SEGMENT_OBJECTS, MAX_INTERSECT_SEGMENT_OBJECTS,
    MAX_INTERSECT_SEGMENT_SKIN_MESHES};

// A box's faces: a corner, two neighbours whose edges give the outward normal of a box that is
// not mirrored, and the corner across the box that tells a mirrored one.
struct strBoxFace {
    int iOrigin, iU, iV, iOpposite;
};
// Both tables rely on the corner order of GetWorldCorners: 0 to 3 go round one face, 4 to 7 round
// the one across from it, and corner i is joined to corner i + 4.
constexpr strBoxFace BOX_FACES[6] = {{0, 3, 1, 4}, {4, 5, 7, 0}, {0, 1, 4, 3},
                                     {3, 7, 2, 0}, {0, 4, 3, 1}, {1, 2, 5, 0}};
constexpr int BOX_TRIANGLES[12][3] = {{0, 1, 2}, {2, 3, 0}, {5, 4, 7}, {7, 6, 5},
                                      {4, 0, 3}, {3, 7, 4}, {1, 5, 6}, {6, 2, 1},
                                      {3, 2, 6}, {6, 7, 3}, {4, 5, 1}, {1, 0, 4}};

bool IsFinite(const DV &v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Ordinary queries skip the first, see-through ones the second; with both it is in no list.
bool IsNeverQueried(uint32_t dwFlags, uint32_t dwFlags2) {
    return (dwFlags2 & FLAG2_NEVER_INTERSECT) ||
           ((dwFlags & FLAG_NO_INTERSECT) && (dwFlags2 & FLAG2_SEE_THROUGH));
}

bool FilterAccepts(const strSegmentQuery &query, HOBJECT hObject) {
    return !query.pFilter || query.pFilter == HitFilterNone || query.pFilter(hObject, query.hUser);
}

// A longer name is cut to N - 1 characters and still terminated; null gives an empty text.
template <size_t N>
void CopyName(char (&szTo)[N], const char *szFrom) {
    std::snprintf(szTo, N, "%s", szFrom ? szFrom : "");
}

void GetCornerBounds(const DV vCorners[BOX_CORNERS], DV *pvMin, DV *pvMax) {
    *pvMin = *pvMax = vCorners[0];
    for (int i = 1; i < BOX_CORNERS; i++) {
        *pvMin = plat::Minimize(*pvMin, vCorners[i]);
        *pvMax = plat::Maximize(*pvMax, vCorners[i]);
    }
}

// The sphere is centred on the object's origin and reaches every corner of its placed box, so it
// holds every vertex whatever the mesh's own radius says.
void FillMeshEntry(HOBJECT hObject, EIntersectSegment::strEntry *pEntry) {
    // The origin need not be the middle of the box. With the origin at one corner of a 3 x 4 x 12
    // box, the farthest corner gives fRadiusSq 9 + 16 + 144 = 169 and a radius of 13. The caller
    // must have made sure that the object has a mesh.
    const DV *pvCorners = hObject->GetMesh()->GetWorldCorners();
    pEntry->bUsed = true;
    pEntry->hObject = hObject;
    pEntry->vCentre = hObject->m_vPosition;
    pEntry->fRadiusSq = 0.0f;
    for (int i = 0; i < BOX_CORNERS; i++) {
        pEntry->fRadiusSq =
            std::max(pEntry->fRadiusSq, plat::DistanceSq(pEntry->vCentre, pvCorners[i]));
    }
    pEntry->fRadius = std::sqrt(pEntry->fRadiusSq);
    GetCornerBounds(pvCorners, &pEntry->vMin, &pEntry->vMax);
    pEntry->dwFlags = hObject->m_dwFlags;
    pEntry->dwFlags2 = hObject->m_dwFlags2;
}

// The bounds are those of the posed hit shapes; the sphere is the one around them.
void FillSkinMeshEntry(HOBJECT hObject, EIntersectSegment::strEntry *pEntry) {
    hObject->GetSkinMesh()->GetBounds(&pEntry->vMin, &pEntry->vMax);
    pEntry->bUsed = true;
    pEntry->hObject = hObject;
    pEntry->vCentre = (pEntry->vMin + pEntry->vMax) * 0.5f;
    pEntry->fRadius = plat::Distance(pEntry->vMin, pEntry->vMax) * 0.5f;
    pEntry->fRadiusSq = pEntry->fRadius * pEntry->fRadius;
    // These are copies. IntersectSkinMeshes filters on them, so a flag changed on a character
    // counts only after its next Update.
    pEntry->dwFlags = hObject->m_dwFlags;
    pEntry->dwFlags2 = hObject->m_dwFlags2;
}

bool HasCreatedMesh(HOBJECT hObject) {
    return hObject->m_Type == OT_MESH && hObject->GetMesh() && hObject->GetMesh()->IsCreated();
}

} // namespace

// Skinned outlives the clear. Intersect resets it only once the segment has proved usable, so
// after an earlier return of false it still holds what was there before the call.
void strSegmentHit::Clear() {
    const strSkinnedHit skinned = Skinned;
    *this = strSegmentHit();
    Skinned = skinned;
}

// The first letter picks the side and a letter at a fixed place picks the limb: index 5 after 'l',
// index 6 after 'p'. The length is tested first so that the index stays inside the text. Case
// matters, and whatever fits no pattern, such as "tulow" or an empty or null zone, counts as the
// torso.
ESegmentHitKind GetHitKindFromZone(const char *szZone) {
    const size_t uLength = szZone ? std::strlen(szZone) : 0;
    if (uLength == 0) {
        return HIT_KIND_TORSO;
    }
    if (szZone[0] == 'g') {
        return HIT_KIND_HEAD;
    }
    if (szZone[0] == 'l' && uLength > 5) {
        return szZone[5] == 'r'   ? HIT_KIND_LEFT_ARM
               : szZone[5] == 'n' ? HIT_KIND_LEFT_LEG
                                  : HIT_KIND_TORSO;
    }
    if (szZone[0] == 'p' && uLength > 6) {
        return szZone[6] == 'r'   ? HIT_KIND_RIGHT_ARM
               : szZone[6] == 'n' ? HIT_KIND_RIGHT_LEG
                                  : HIT_KIND_TORSO;
    }
    return HIT_KIND_TORSO;
}

// The whole stored path must match, letter case aside; the bare file name is not enough.
bool IsHeroStickMarker(HOBJECT hObject) {
    return hObject && hObject->m_Type == OT_MESH && hObject->GetMesh() &&
           plat::CompareNoCase(hObject->GetMesh()->GetFileName(), HERO_STICK_MARKER) == 0;
}

// The lists get their full size here and are not resized later; iCount is what grows and shrinks.
// The candidate array has a slot for every entry a mesh list can hold, so ConsiderEntry needs no
// limit check as long as an entry is considered once per query.
EIntersectSegment::EIntersectSegment() : m_Candidates(MAX_INTERSECT_SEGMENT_OBJECTS) {
    for (int i = 0; i < NUM_LISTS; i++) {
        m_Lists[i].entries.resize(LIST_CAPACITY[i]);
    }
}

// ---- Registration

void EIntersectSegment::Add(HOBJECT hObject) {
    if (!hObject || !hObject->Object) {
        return;
    }
    if (hObject->m_Type == OT_MESH) {
        AddObject(hObject);
    } else if (hObject->m_Type == OT_SKINMESH) {
        AddSkinMesh(hObject);
    }
}

// Old entries are freed first, so adding an object again gives no duplicates. A mesh enters the
// ordinary list, the see-through list or both, according to the skip flags it lacks, while a
// marker goes into the marker list alone.
void EIntersectSegment::AddObject(HOBJECT hObject) {
    if (IsHeroStickMarker(hObject)) {
        ClearEntriesOf(LIST_MARKERS, hObject);
        AddStickMarker(hObject);
        return;
    }
    ClearEntriesOf(LIST_INTERSECT, hObject);
    ClearEntriesOf(LIST_SEE_THROUGH, hObject);
    if (!HasCreatedMesh(hObject) || IsNeverQueried(hObject->m_dwFlags, hObject->m_dwFlags2)) {
        return;
    }
    // iCount is one past the last used slot, so an object is refused once the last slot is taken,
    // whatever holes lie below it. Both lists are checked before either is changed, so a lack of
    // room never leaves an object in just one of them.
    if (m_Lists[LIST_INTERSECT].iCount > MAX_INTERSECT_SEGMENT_OBJECTS - 1) {
        g_Console.Print("ERROR: EIntersectSegment::AddObject() ---> "
                        "m_Max_Intersect>=MAX_INTERSECT_SEGMENT_OBJECTS");
        return;
    }
    if (m_Lists[LIST_SEE_THROUGH].iCount > MAX_INTERSECT_SEGMENT_OBJECTS - 1) {
        g_Console.Print("ERROR: EIntersectSegment::AddObject() ---> "
                        "m_Max_CanSeeThru>=MAX_INTERSECT_SEGMENT_OBJECTS");
        return;
    }
    // With iCount 3 and slot 1 free, the object gets index 1 and the count stays 3; without a hole
    // it gets index 3 and the count becomes 4. The checks above keep that index inside the list.
    auto enter = [&](EList list, uint32_t *pdwIndex) {
        strList &l = m_Lists[list];
        const int iIndex = TakeFreeEntry(list, 0);
        FillMesh(list, iIndex, hObject);
        l.iCount = std::max(l.iCount, iIndex + 1);
        *pdwIndex = static_cast<uint32_t>(iIndex);
    };
    if (!(hObject->m_dwFlags & FLAG_NO_INTERSECT)) {
        enter(LIST_INTERSECT, &hObject->m_dwIntersectIndex);
    }
    if (!(hObject->m_dwFlags2 & FLAG2_SEE_THROUGH)) {
        enter(LIST_SEE_THROUGH, &hObject->m_dwSeeThroughIndex);
    }
}

// The marker list has the size of the others and is as full when they are.
void EIntersectSegment::AddStickMarker(HOBJECT hObject) {
    strList &l = m_Lists[LIST_MARKERS];
    const int iIndex = TakeFreeEntry(LIST_MARKERS, 0);
    // TakeFreeEntry returns the count when there is no hole, so this is true only when all slots
    // are in use.
    if (iIndex >= MAX_INTERSECT_SEGMENT_OBJECTS) {
        g_Console.Print("ERROR: EIntersectSegment::AddStickMarker() ---> "
                        "m_Max_Markers>=MAX_INTERSECT_SEGMENT_OBJECTS");
        return;
    }
    FillMesh(LIST_MARKERS, iIndex, hObject);
    l.iCount = std::max(l.iCount, iIndex + 1);
    hObject->m_dwMarkerIndex = static_cast<uint32_t>(iIndex);
}

// Entry 0 is reused only once the list has emptied: the search for a hole starts at 1.
void EIntersectSegment::AddSkinMesh(HOBJECT hObject) {
    const ESkinMesh *pSkinMesh = hObject->GetSkinMesh();
    // FLAG_NO_INTERSECT and FLAG2_SEE_THROUGH do not keep a character out, since one list serves
    // both kinds of query and IntersectSkinMeshes tests those flags itself.
    if (!pSkinMesh || !pSkinMesh->IsCreated() || (hObject->m_dwFlags2 & FLAG2_NEVER_INTERSECT)) {
        return;
    }
    strList &l = m_Lists[LIST_SKIN_MESHES];
    const int iIndex = l.iCount == 0 ? 0 : TakeFreeEntry(LIST_SKIN_MESHES, 1);
    if (iIndex >= MAX_INTERSECT_SEGMENT_SKIN_MESHES) {
        g_Console.Print("ERROR: EIntersectSegment::AddSkinMesh() ---> "
                        "m_Max_SkinMeshes>=MAX_INTERSECT_SEGMENT_SKIN_MESHES");
        return;
    }
    FillSkinMeshEntry(hObject, &l.entries[iIndex]);
    l.iCount = std::max(l.iCount, iIndex + 1);
    // The field is shared with the ordinary mesh list; the object's type tells which list the
    // index belongs to.
    hObject->m_dwIntersectIndex = static_cast<uint32_t>(iIndex);
}

// The owner count goes up only when a free slot is taken. Refreshing a used slot leaves it alone,
// so the slot must already belong to this object. The grid has to be told each time, or it would
// go on finding the object at its former place.
void EIntersectSegment::FillMesh(EList list, int iIndex, HOBJECT hObject) {
    strEntry &entry = m_Lists[list].entries[iIndex];
    if (!entry.bUsed) {
        m_Lists[list].entriesOf[hObject]++;
    }
    FillMeshEntry(hObject, &entry);
    m_Grids[list].Place(iIndex, entry.vMin, entry.vMax);
}

// Leaves iCount as it is, so the caller has to lower it afterwards. The entry keeps its hObject,
// which is needed here to find the owner count. Skinned entries are filled without FillMesh and so
// have neither a grid place nor an owner count.
void EIntersectSegment::FreeEntry(EList list, int iIndex) {
    strList &l = m_Lists[list];
    strEntry &entry = l.entries[iIndex];
    entry.bUsed = false;
    if (list != LIST_SKIN_MESHES) {
        m_Grids[list].Remove(iIndex);
        const auto owner = l.entriesOf.find(entry.hObject);
        if (owner != l.entriesOf.end() && --owner->second <= 0) {
            l.entriesOf.erase(owner);
        }
    }
}

// The first free entry from iFirst (0 or 1) below the count, else the count.
int EIntersectSegment::TakeFreeEntry(EList list, int iFirst) const {
    const strList &l = m_Lists[list];
    for (int i = iFirst; i < l.iCount; i++) {
        if (!l.entries[i].bUsed) {
            return i;
        }
    }
    // This can equal the list's capacity, so the caller must make sure there is room before using
    // it as a slot.
    return l.iCount;
}

// ---- Refresh

void EIntersectSegment::Update(HOBJECT hObject) {
    // The liveness test has to come first, because everything after it reads through the handle.
    if (!IsLive(hObject) || !hObject->Object) {
        return;
    }
    // A marker is an OT_MESH as well, so it has to be picked out before the type is looked at.
    if (IsHeroStickMarker(hObject)) {
        UpdateStickMarker(hObject);
    } else if (hObject->m_Type == OT_MESH) {
        UpdateObject(hObject);
    } else if (hObject->m_Type == OT_SKINMESH) {
        UpdateSkinMesh(hObject);
    }
}

// The flags may have changed since the object was added. It leaves a list here as soon as a flag
// bars it, and enters one it is newly allowed in through RefreshMeshEntry, which adds it when it
// finds no entry.
void EIntersectSegment::UpdateObject(HOBJECT hObject) {
    const uint32_t dwFlags = hObject->m_dwFlags;
    const uint32_t dwFlags2 = hObject->m_dwFlags2;
    if (IsNeverQueried(dwFlags, dwFlags2)) {
        RemoveFromIntersectList(hObject);
        RemoveFromSeeThroughList(hObject);
        return;
    }
    if (dwFlags & FLAG_NO_INTERSECT) {
        RemoveFromIntersectList(hObject);
    }
    if (dwFlags2 & FLAG2_SEE_THROUGH) {
        RemoveFromSeeThroughList(hObject);
    }
    constexpr const char *ERROR_LINE =
        "ERROR: EIntersectSegment::UpdateObject() BLAD W TABLICY OBIEKTOW!";
    // If this has to add the object again, AddObject fills the see-through list too, and the
    // second refresh then finds its entry ready. If it fails, the second is skipped, so the error
    // is logged once.
    if (!(dwFlags & FLAG_NO_INTERSECT) &&
        !RefreshMeshEntry(LIST_INTERSECT, &hObject->m_dwIntersectIndex, hObject, ERROR_LINE)) {
        return;
    }
    if (!(dwFlags2 & FLAG2_SEE_THROUGH)) {
        RefreshMeshEntry(LIST_SEE_THROUGH, &hObject->m_dwSeeThroughIndex, hObject, ERROR_LINE);
    }
}

void EIntersectSegment::UpdateStickMarker(HOBJECT hObject) {
    RefreshMeshEntry(LIST_MARKERS, &hObject->m_dwMarkerIndex, hObject,
                     "ERROR: EIntersectSegment::UpdateStickMarker() BLAD W TABLICY OBIEKTOW!");
}

void EIntersectSegment::UpdateSkinMesh(HOBJECT hObject) {
    strList &l = m_Lists[LIST_SKIN_MESHES];
    const uint32_t dwIndex = hObject->m_dwIntersectIndex;
    // Unlike a mesh, a character without an entry of its own is not added again here, and nothing
    // is logged.
    if (dwIndex < static_cast<uint32_t>(l.iCount) && l.entries[dwIndex].bUsed &&
        l.entries[dwIndex].hObject == hObject && hObject->GetSkinMesh()) {
        FillSkinMeshEntry(hObject, &l.entries[dwIndex]);
    }
}

// An entry that is not the object's is made again once; the object's index then points at it.
bool EIntersectSegment::RefreshMeshEntry(EList list, uint32_t *pdwIndex, HOBJECT hObject,
                                         const char *szError) {
    strList &l = m_Lists[list];
    // A stored index proves nothing by itself: the slot may have been freed or given to another
    // object. It is a lambda because Add changes both the index and the count, so the answer has
    // to be worked out afresh.
    auto owns = [&] {
        return *pdwIndex < static_cast<uint32_t>(l.iCount) && l.entries[*pdwIndex].bUsed &&
               l.entries[*pdwIndex].hObject == hObject;
    };
    if (!owns()) {
        Add(hObject);
        if (!owns()) {
            g_Console.Print(szError);
            return false;
        }
    }
    // While the mesh is not created the entry keeps its last bounds; AcceptsBroadly passes over it
    // meanwhile.
    if (HasCreatedMesh(hObject)) {
        FillMesh(list, static_cast<int>(*pdwIndex), hObject);
    }
    return true;
}

// ---- Removal

void EIntersectSegment::Remove(HOBJECT hObject) {
    if (!hObject) {
        return;
    }
    // All four lists can be tried whatever the object's type, since a removal does nothing unless
    // the slot at the stored index belongs to this object.
    RemoveFromIntersectList(hObject);
    RemoveFromSeeThroughList(hObject);
    RemoveStickMarker(hObject);
    RemoveSkinMesh(hObject);
}

void EIntersectSegment::RemoveFromIntersectList(HOBJECT hObject) {
    RemoveEntry(LIST_INTERSECT, hObject->m_dwIntersectIndex, hObject);
}

void EIntersectSegment::RemoveFromSeeThroughList(HOBJECT hObject) {
    RemoveEntry(LIST_SEE_THROUGH, hObject->m_dwSeeThroughIndex, hObject);
}

void EIntersectSegment::RemoveStickMarker(HOBJECT hObject) {
    RemoveEntry(LIST_MARKERS, hObject->m_dwMarkerIndex, hObject);
}

void EIntersectSegment::RemoveSkinMesh(HOBJECT hObject) {
    const strList &l = m_Lists[LIST_SKIN_MESHES];
    const uint32_t dwIndex = hObject->m_dwIntersectIndex;
    // The ownership test is repeated here so that the indices are reset only if there was an
    // entry. For a mesh, which shares these fields, they stay as they are.
    if (dwIndex < static_cast<uint32_t>(l.iCount) && l.entries[dwIndex].bUsed &&
        l.entries[dwIndex].hObject == hObject) {
        RemoveEntry(LIST_SKIN_MESHES, dwIndex, hObject);
        hObject->m_dwIntersectIndex = 0;
        hObject->m_dwSeeThroughIndex = 0;
        hObject->m_dwMarkerIndex = 0;
    }
}

void EIntersectSegment::RemoveEntry(EList list, uint32_t dwIndex, HOBJECT hObject) {
    strList &l = m_Lists[list];
    if (dwIndex >= static_cast<uint32_t>(l.iCount) || !l.entries[dwIndex].bUsed ||
        l.entries[dwIndex].hObject != hObject) {
        return;
    }
    FreeEntry(list, static_cast<int>(dwIndex));
    // Keeps the rule that the last slot below the count is in use. With slots 0 and 2 used and 1
    // free, removing 2 takes the count from 3 straight to 1.
    while (l.iCount > 0 && !l.entries[l.iCount - 1].bUsed) {
        l.iCount--;
    }
}

void EIntersectSegment::ClearEntriesOf(EList list, HOBJECT hObject) {
    strList &l = m_Lists[list];
    // The last entry below the count is always in use, so nothing is left to lower either.
    if (!l.entriesOf.contains(hObject)) {
        return;
    }
    // An object has one entry in a list, at its stored index, unless that index was lost.
    const uint32_t dwStored = list == LIST_INTERSECT     ? hObject->m_dwIntersectIndex
                              : list == LIST_SEE_THROUGH ? hObject->m_dwSeeThroughIndex
                                                         : hObject->m_dwMarkerIndex;
    if (dwStored < static_cast<uint32_t>(l.iCount) && l.entries[dwStored].bUsed &&
        l.entries[dwStored].hObject == hObject) {
        FreeEntry(list, static_cast<int>(dwStored));
    }
    // Runs only if the stored index missed an entry. FreeEntry erases the owner with its last
    // entry, which ends the loop early.
    for (int i = 0; i < l.iCount && l.entriesOf.contains(hObject); i++) {
        if (l.entries[i].bUsed && l.entries[i].hObject == hObject) {
            FreeEntry(list, i);
        }
    }
    while (l.iCount > 0 && !l.entries[l.iCount - 1].bUsed) {
        l.iCount--;
    }
}

// ---- The query

// A segment without length or with an end that is not a number touches nothing.
bool EIntersectSegment::Intersect(const strSegmentQuery *pQuery, strSegmentHit *pHit) {
    if (!pQuery || !pHit) {
        return false;
    }
    // This wipes vStart and vEnd of the result, so the query's pointers must not point into *pHit.
    pHit->Clear();
    if (!pQuery->pvStart || !pQuery->pvEnd || !IsFinite(*pQuery->pvStart) ||
        !IsFinite(*pQuery->pvEnd)) {
        return false;
    }
    SetCurrentSegment(*pQuery->pvStart, *pQuery->pvEnd);
    pHit->vStart = m_Segment.vStart;
    pHit->vEnd = m_Segment.vEnd;
    // Written as a negated comparison so that a NaN fails too. Finite ends can still lie so far
    // apart that the length overflows, hence the second test. The steps below divide by both the
    // length and its square.
    if (!(plat::LengthSq(m_Segment.vDirection) > 0.0f) || !std::isfinite(m_Segment.fLength)) {
        return false;
    }

    GatherCandidates(*pQuery);
    TestCandidatesNearestFirst(pHit);
    if (pHit->bHit) {
        pHit->bSkinned = false;
    }
    // Skinned keeps the nearest character hit even if a mesh turns out nearer; bSkinned tells
    // which of the two is the result.
    pHit->Skinned = strSkinnedHit();
    if (!pQuery->bMarkersOnly) {
        IntersectSkinMeshes(*pQuery, &pHit->Skinned);
        const strSkinnedHit &part = pHit->Skinned;
        // At equal distance the mesh wins.
        if (part.bHit && (!pHit->bHit || part.fDistance < pHit->fDistance)) {
            return TakeSkinnedHit(pHit);
        }
    }
    return pHit->bHit && FinishMeshHit(pHit);
}

// vDirection keeps its full length, so a fraction t from 0 to 1 marks a point on the segment and t
// * fLength is its distance from the start. The queue is emptied here, so this has to run before
// GatherCandidates.
void EIntersectSegment::SetCurrentSegment(const DV &vStart, const DV &vEnd) {
    m_Segment.vStart = vStart;
    m_Segment.vEnd = vEnd;
    m_Segment.vDirection = vEnd - vStart;
    m_Segment.fLength = plat::Length(m_Segment.vDirection);
    m_Segment.vMin = plat::Minimize(vStart, vEnd);
    m_Segment.vMax = plat::Maximize(vStart, vEnd);
    m_iCandidates = 0;
}

// The grid gives the entries near the segment; a segment across most of the world meets them all.
void EIntersectSegment::GatherCandidates(const strSegmentQuery &query) {
    // bMarkersOnly outranks bSeeThroughList when both are set.
    const EList list = query.bMarkersOnly      ? LIST_MARKERS
                       : query.bSeeThroughList ? LIST_SEE_THROUGH
                                               : LIST_INTERSECT;
    const strList &l = m_Lists[list];
    auto consider = [&](int iEntry) { ConsiderEntry(l, iEntry, query); };
    // The loop below considers the whole list, so ForEachNear must not have passed on any entry
    // when it returns false; otherwise entries would be queued twice.
    if (!m_Grids[list].ForEachNear(m_Segment.vStart, m_Segment.vEnd, consider)) {
        for (int i = 0; i < l.iCount; i++) {
            consider(i);
        }
    }
}

void EIntersectSegment::ConsiderEntry(const strList &l, int iEntry, const strSegmentQuery &query) {
    const strEntry &entry = l.entries[iEntry];
    float fKey = 0.0f;
    // The order matters: AcceptsBroadly has confirmed a live object with a created mesh before its
    // corners are read.
    if (iEntry < l.iCount && entry.bUsed && AcceptsBroadly(entry, query) &&
        BoxEntryParameter(entry.hObject->GetMesh()->GetWorldCorners(), &fKey)) {
        m_Candidates[m_iCandidates++] = {fKey, entry.hObject, false, iEntry};
    }
}

// Cheapest first: the sphere, the boxes' overlap, the segment through the box, the caller's rule.
bool EIntersectSegment::AcceptsBroadly(const strEntry &entry, const strSegmentQuery &query) const {
    // Finds the point of the segment nearest to the centre. For a segment from (0,0,0) to (10,0,0)
    // and a centre at (12,3,0), 120 / 100 is clamped to 1, the nearest point is the end, and the
    // squared distance is 4 + 9 = 13: a radius of 4 passes, one of 3 does not.
    const DV &d = m_Segment.vDirection;
    const float fT =
        std::clamp(plat::Dot(d, entry.vCentre - m_Segment.vStart) / plat::LengthSq(d), 0.0f, 1.0f);
    const float fDistanceSq = plat::DistanceSq(m_Segment.vStart + d * fT, entry.vCentre);
    return !(entry.fRadiusSq < fDistanceSq) &&
           BoxesOverlap(entry.vMin, entry.vMax, m_Segment.vMin, m_Segment.vMax) &&
           IntersectSegmentAABB(&m_Segment.vStart, &m_Segment.vEnd, &entry.vMin, &entry.vMax) &&
           IsLive(entry.hObject) && HasCreatedMesh(entry.hObject) &&
           FilterAccepts(query, entry.hObject);
}

// The entry index breaks ties, so the order in which the grid hands out entries does not affect
// the result.
bool EIntersectSegment::IsTestedBefore(const strCandidate &a, const strCandidate &b) {
    return a.fKey < b.fKey || (a.fKey == b.fKey && a.iEntry < b.iEntry);
}

// Each pick is the nearest box not yet tested; of equal keys the first in the list goes first.
void EIntersectSegment::TestCandidatesNearestFirst(strSegmentHit *pHit) {
    for (int n = 0; n < m_iCandidates; n++) {
        int iPick = -1;
        for (int i = 0; i < m_iCandidates; i++) {
            if (!m_Candidates[i].bDone &&
                (iPick < 0 || IsTestedBefore(m_Candidates[i], m_Candidates[iPick]))) {
                iPick = i;
            }
        }
        // Dividing by the length turns the hit distance into the same fraction as the key. On a
        // segment of 100 with a hit at 30, a box entered at 0.35 cannot hold anything nearer than
        // 0.3, and the boxes still left are entered no earlier.
        if (pHit->bHit && m_Candidates[iPick].fKey > pHit->fDistance / m_Segment.fLength) {
            return;
        }
        m_Candidates[iPick].bDone = true;
        IntersectMesh(m_Candidates[iPick].hObject, pHit);
    }
}

// Where along the segment it enters the placed box, 0 when it starts inside; false when it
// misses the box.
bool EIntersectSegment::BoxEntryParameter(const DV vCorners[BOX_CORNERS], float *pfKey) const {
    const DV &vA = m_Segment.vStart;
    const DV &vB = m_Segment.vEnd;
    bool bInsideA = true;
    bool bInsideB = true;
    // A segment with both ends beyond the same face misses the box. An end exactly on a face
    // counts as inside.
    for (const strBoxFace &face : BOX_FACES) {
        const DV &vOrigin = vCorners[face.iOrigin];
        DV vNormal = plat::Cross(vCorners[face.iU] - vOrigin, vCorners[face.iV] - vOrigin);
        // The normal must point away from the opposite corner. In a mirrored box it points inward
        // and is turned round.
        if (plat::Dot(vNormal, vCorners[face.iOpposite] - vOrigin) > 0.0f) {
            vNormal = -vNormal;
        }
        const bool bOutA = plat::Dot(vNormal, vA - vOrigin) > 0.0f;
        const bool bOutB = plat::Dot(vNormal, vB - vOrigin) > 0.0f;
        if (bOutA && bOutB) {
            return false;
        }
        bInsideA = bInsideA && !bOutA;
        bInsideB = bInsideB && !bOutB;
    }
    if (bInsideA && bInsideB) {
        *pfKey = 0.0f;
        return true;
    }

    // Without two distinct crossings the key is 0 if the start is inside, and the smallest
    // fraction if the end is inside or at least three triangles were met. Otherwise it is 0, the
    // cautious choice: a key too low costs one extra mesh test, while one too high could end the
    // search before this box is tried.
    int iCrossings = 0;
    float fFirst = 0.0f;
    float fSmallest = 1.0f;
    for (const auto &triangle : BOX_TRIANGLES) {
        DV vPoint;
        float fT = 0.0f;
        if (!IntersectSegmentTrianglePoint(&vA, &vB, &vCorners[triangle[0]], &vCorners[triangle[1]],
                                           &vCorners[triangle[2]], &vPoint, &fT)) {
            continue;
        }
        iCrossings++;
        fSmallest = std::min(fSmallest, fT);
        // Triangles sharing an edge can both report one crossing, so 0.2 and 0.2004 do not count
        // as two. Crossings at 0.2 and 0.6 do, and the key is 0.2.
        if (iCrossings == 1) {
            fFirst = fT;
        } else if (iCrossings == 2 && std::fabs(fT - fFirst) > SAME_CROSSING) {
            *pfKey = std::min(fT, fFirst);
            return true;
        }
    }
    if (iCrossings == 0) {
        return false;
    }
    *pfKey = bInsideA ? 0.0f : bInsideB || iCrossings >= 3 ? fSmallest : 0.0f;
    return true;
}

// The triangles are tested in the mesh's own space, where its collision data lie.
bool EIntersectSegment::IntersectMesh(HOBJECT hObject, strSegmentHit *pHit) const {
    const EMesh *pMesh = hObject->GetMesh();
    const strCollisionObject *pRecord = g_CollisionMgr.GetRecord(hObject);
    if (!pMesh || !pRecord) {
        return false;
    }
    // An affine transform keeps fractions along a segment, so the t found in mesh space also holds
    // in the world. In a mesh scaled by 2 a segment of 10 is 5 long, yet t = 0.4 still means a
    // distance of 4.
    plat::Mat4 world;
    pMesh->GetWorldMatrix(&world);
    const std::optional<plat::Mat4> inverse = plat::MatrixInverse(world);
    if (!inverse) {
        return false; // a mesh scaled to nothing has no triangles to hit
    }
    const DV vA = plat::TransformCoord(m_Segment.vStart, *inverse);
    const DV vB = plat::TransformCoord(m_Segment.vEnd, *inverse);
    const DV vMin = plat::Minimize(vA, vB);
    const DV vMax = plat::Maximize(vA, vB);

    const strCollisionObject &r = *pRecord;
    // Larger than any fraction on the segment, so the first face hit is taken.
    float fBest = 2.0f;
    int iFace = -1;
    DV vLocalPoint;
    for (const strCollisionBox &box : r.pBoxes) {
        if (!BoxesOverlap(box.m_vLocalMin, box.m_vLocalMax, vMin, vMax) ||
            !IntersectSegmentAABB(&vA, &vB, &box.m_vLocalMin, &box.m_vLocalMax)) {
            continue;
        }
        // A box covers a run of consecutive faces; the run is cut off at the record's face count.
        const uint32_t dwEnd = std::min(box.m_dwFirstFace + box.m_dwFaceCount, r.m_dwFaceCount);
        for (uint32_t f = box.m_dwFirstFace; f < dwEnd; f++) {
            if (!BoxesOverlap(r.CM_vFacesDimMin[f], r.CM_vFacesDimMax[f], vMin, vMax)) {
                continue;
            }
            const uint16_t *pFace = &r.CM_dwFaces[3 * f];
            DV vPoint;
            float fT = 0.0f;
            if (IntersectSegmentTrianglePoint(&vA, &vB, &r.CM_vVerticesLocal[pFace[0]],
                                              &r.CM_vVerticesLocal[pFace[1]],
                                              &r.CM_vVerticesLocal[pFace[2]], &vPoint, &fT) &&
                fT < fBest) {
                fBest = fT;
                iFace = static_cast<int>(f);
                vLocalPoint = vPoint;
            }
        }
    }
    if (iFace < 0) {
        return false;
    }
    const float fDistance = fBest * m_Segment.fLength;
    // Only a strictly nearer earlier hit is kept, so at equal distance the mesh tested later
    // replaces it.
    if (pHit->bHit && pHit->fDistance < fDistance) {
        return false;
    }
    pHit->bHit = true;
    pHit->vPoint = plat::TransformCoord(vLocalPoint, world);
    // Transforming two points and subtracting them cancels the translation and leaves rotation and
    // scale. The result may not have unit length; FinishMeshHit sees to that.
    pHit->vNormal =
        plat::TransformCoord(vLocalPoint + r.CM_vFaceLocalNormal[iFace], world) - pHit->vPoint;
    pHit->fDistance = fDistance;
    pHit->hObject = r.m_hOwner;
    pHit->iFaceIndex = iFace;
    return true;
}

void EIntersectSegment::IntersectSkinMeshes(const strSegmentQuery &query,
                                            strSkinnedHit *pPart) const {
    const strList &l = m_Lists[LIST_SKIN_MESHES];
    // Characters share one list, so these masks do the work that the separate lists do for meshes:
    // an ordinary query skips the first flag, a see-through one the second, and both skip
    // FLAG2_NEVER_INTERSECT.
    const uint32_t dwSkipFlags = query.bSeeThroughList ? 0 : FLAG_NO_INTERSECT;
    const uint32_t dwSkipFlags2 =
        FLAG2_NEVER_INTERSECT | (query.bSeeThroughList ? FLAG2_SEE_THROUGH : 0);
    for (int i = 0; i < l.iCount; i++) {
        const strEntry &entry = l.entries[i];
        // The tests on the entry's own data come first; the object is read only after IsLive, and
        // the caller's filter is asked last.
        if (!entry.bUsed || !BoxesOverlap(entry.vMin, entry.vMax, m_Segment.vMin, m_Segment.vMax) ||
            (entry.dwFlags & dwSkipFlags) || (entry.dwFlags2 & dwSkipFlags2) ||
            !IsPointNearSegment(&m_Segment.vStart, &m_Segment.vEnd, &entry.vCentre,
                                entry.fRadius) ||
            !IntersectSegmentAABB(&m_Segment.vStart, &m_Segment.vEnd, &entry.vMin, &entry.vMax) ||
            !IsLive(entry.hObject) || !entry.hObject->GetSkinMesh() ||
            !FilterAccepts(query, entry.hObject)) {
            continue;
        }
        // Measured from the start to the centre of the bounds. Beyond the coarse distance this
        // stands in for the hit distance, and the hit shapes are not tested at all.
        const float fDistance = plat::Distance(entry.vCentre, m_Segment.vStart);
        if (query.bCoarseSkinMeshes && fDistance > query.fCoarseDistance) {
            if (!pPart->bHit || pPart->fDistance > fDistance) {
                pPart->bHit = true;
                pPart->hObject = entry.hObject;
                pPart->vPoint = entry.vCentre;
                // No surface was tested, so the normal is a unit vector pointing back toward the
                // start.
                pPart->vNormal = -m_Segment.vDirection / m_Segment.fLength;
                pPart->fDistance = fDistance;
                CopyName(pPart->szNodeName, COARSE_NODE);
                CopyName(pPart->szHitZoneName, COARSE_ZONE);
            }
            continue;
        }
        // pPart carries the best hit so far from one character to the next, so this call must
        // replace it only with a nearer one.
        g_SkinMeshCollision.IntersectSegment(&entry.hObject->GetSkinMesh()->GetHitShapes(),
                                             m_Segment.vStart, m_Segment.vEnd, pPart);
    }
}

// Copies the character's part into the common fields, so a caller can read either kind of hit the
// same way. A character has no face or subset texture to report, so those get neutral values, and
// the kind follows from the zone name.
bool EIntersectSegment::TakeSkinnedHit(strSegmentHit *pHit) const {
    const strSkinnedHit &part = pHit->Skinned;
    pHit->fDistance = part.fDistance;
    pHit->hObject = part.hObject;
    pHit->vPoint = part.vPoint;
    pHit->vNormal = part.vNormal;
    pHit->bHit = true;
    pHit->bSkinned = true;
    CopyName(pHit->szNodeName, part.szNodeName);
    pHit->Texture = NO_TEXTURE;
    pHit->iFaceIndex = 0;
    pHit->iKind = GetHitKindFromZone(part.szHitZoneName);
    return true;
}

// A hit whose mesh data are gone is reported as no hit at all, with its reason.
bool EIntersectSegment::FinishMeshHit(strSegmentHit *pHit) const {
    // Makes up for the scale left in by IntersectMesh. A normal of length zero cannot be divided
    // and becomes the Y axis.
    const float fLength = plat::Length(pHit->vNormal);
    pHit->vNormal = fLength > 0.0f ? pHit->vNormal / fLength : plat::AXIS_Y;

    const char *szError = nullptr;
    const EMesh *pMesh = pHit->hObject ? pHit->hObject->GetMesh() : nullptr;
    const strmesh *pRecord = pMesh ? pMesh->GetMeshRecord() : nullptr;
    if (!pHit->hObject || pHit->hObject->m_Type != OT_MESH) {
        szError = "ERROR in EIntersectSegment: bylo trafienie i trafiony HOBJECT nie jest meshem a "
                  "powinien!";
    } else if (!pMesh) {
        szError = "ERROR: EIntersectSegment, bylo trafienie i trafiony EMesh to NULL";
    } else if (!pRecord || pRecord->attributeTable.empty()) {
        szError = " *** Fizyka *** EMeshMgr::strmesh nie posiada tablicy subsetow!";
    }
    if (szError) {
        g_Console.Print(szError);
        // The other fields keep their values, so a caller must go by bHit or the return value.
        pHit->bHit = false;
        return false;
    }
    pHit->Texture = NO_TEXTURE;
    // Each range covers faces from uFaceStart up to but not including uFaceStart + uFaceCount:
    // start 10 and count 5 hold faces 10 to 14. A face in no range keeps NO_TEXTURE.
    for (const plat::AttributeRange &range : pRecord->attributeTable) {
        const auto uFace = static_cast<uint32_t>(pHit->iFaceIndex);
        if (uFace >= range.uFaceStart && uFace < range.uFaceStart + range.uFaceCount) {
            pHit->Texture = pMesh->GetSubsetTexture(static_cast<int>(range.uAttribId));
            break;
        }
    }
    return true;
}
