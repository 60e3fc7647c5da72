// Finders: query volumes whose touch lists follow the objects near them.
#include <algorithm>
#include <cmath>
#include <functional>

#include "characters/SkinMesh.h"
#include "physics/CollisionMgr.h"
#include "shell/Console.h"
#include "shell/Geometry.h"
#include "world/Engine.h"
#include "world/VisBlockers.h"

namespace {

// Min above max on every axis, so Contains can't hold for an ordinary box against it. A finder
// that starts with this link box therefore gets its touch list built on the first RelinkFinder.
const DV EMPTY_MIN(1.0f, 1.0f, 1.0f);
const DV EMPTY_MAX(-1.0f, -1.0f, -1.0f);

bool Contains(const DV &vOuterMin, const DV &vOuterMax, const DV &vMin, const DV &vMax) {
    return vMin.x >= vOuterMin.x && vMin.y >= vOuterMin.y && vMin.z >= vOuterMin.z &&
           vMax.x <= vOuterMax.x && vMax.y <= vOuterMax.y && vMax.z <= vOuterMax.z;
}

// A negative f moves a min corner outward, as RelinkFinder needs for the lower end of the link
// box.
DV Grown(const DV &v, float f) {
    return v + DV(f, f, f);
}

// The object's place in the engine's table, or -1 for one that is not in it.
int SlotOf(HOBJECT hObject) {
    const strObject *pFirst = g_Engine.m_hObjects;
    // std::less orders pointers even when they don't point into the same array, where a plain <
    // promises nothing. The handle may lie outside the table, so the range check depends on this.
    const std::less<const strObject *> before;
    if (!hObject || before(hObject, pFirst) || !before(hObject, pFirst + MAX_OBJECTS)) {
        return -1;
    }
    return static_cast<int>(hObject - pFirst);
}

// Drops the count past every unused slot at its end. With slots 0, 1 and 4 in use the count is 5;
// once 4 is freed it falls to 2, not 4. Holes further down don't change it.
template <class Slot>
void LowerHighWater(const std::vector<Slot> &slots, int *piCount) {
    while (*piCount > 0 && !slots[*piCount - 1].m_bUsed) {
        (*piCount)--;
    }
}

} // namespace

strFinder *ECollisionMgr::AllocateFinder() {
    for (int i = 0; i < MAX_FINDERS; i++) {
        if (!m_Finders[i].m_bUsed) {
            m_Finders[i].m_bUsed = true;
            // The reset drops m_pTouches without unlinking anything, so a slot may only become
            // free once its touches are cleared, as RemoveFinder does. Finders are handed out as
            // pointers into m_Finders, so that vector must not be resized while any are held.
            m_Finders[i].m_Finder = strFinder();
            m_iFinderCount = std::max(m_iFinderCount, i + 1);
            strFinder *pFinder = &m_Finders[i].m_Finder;
            pFinder->m_pNext = m_pFinderList;
            m_pFinderList = pFinder;
            return pFinder;
        }
    }
    g_Console.Print("CRITICAL ERROR in ECollisionMgr:: Finder Table Size Exceeded!");
    // Callers use the finder unchecked: a spare one, of no kind, takes every call and links
    // nothing.
    m_SpareFinder = strFinder();
    return &m_SpareFinder;
}

// Every slot below the hint is in use, so the search starts there: a finder's list made anew
// takes thousands of nodes in a row.
strTouchNode *ECollisionMgr::AllocateTouch() {
    for (int i = m_iTouchFreeHint; i < MAX_TOUCHES; i++) {
        if (!m_Touches[i].m_bUsed) {
            // The reset also nulls m_pPrev. AddTouch relies on that, since it puts the node at the
            // head of the list and a null m_pPrev is how UnlinkTouch knows the head.
            m_Touches[i] = strTouchNode();
            m_Touches[i].m_bUsed = true;
            m_iTouchCount = std::max(m_iTouchCount, i + 1);
            m_iTouchFreeHint = i + 1;
            return &m_Touches[i];
        }
    }
    // With the hint at the end, further requests fail without a search until FreeTouch lowers it
    // again.
    m_iTouchFreeHint = MAX_TOUCHES;
    g_Console.Print("CRITICAL ERROR in ECollisionMgr:: Touch Table Size Exceeded!");
    return nullptr;
}

// Only marks the node as free, so it must already be out of both its lists; the next AllocateTouch
// may overwrite it.
void ECollisionMgr::FreeTouch(strTouchNode *pNode) {
    pNode->m_bUsed = false;
    // Keeps the rule that no free node lies below the hint: with the hint at 40, freeing node 12
    // lowers it to 12, while freeing node 50 leaves it at 40.
    m_iTouchFreeHint = std::min(m_iTouchFreeHint, static_cast<int>(pNode - m_Touches.data()));
    LowerHighWater(m_Touches, &m_iTouchCount);
}

strFinder *ECollisionMgr::AddBoxFinder(const DV *pvMin, const DV *pvMax) {
    if (!pvMin || !pvMax) {
        return nullptr;
    }
    strFinder *pFinder = AllocateFinder();
    // Leaves before the kind is set. The spare finder has to stay of kind FINDER_NONE, or
    // SetBoxFinder would accept it and relink it.
    if (pFinder == &m_SpareFinder) {
        return pFinder;
    }
    pFinder->m_dwKind = FINDER_BOX;
    pFinder->m_vLinkMin = EMPTY_MIN;
    pFinder->m_vLinkMax = EMPTY_MAX;
    SetBoxFinder(pFinder, pvMin, pvMax);
    return pFinder;
}

void ECollisionMgr::SetBoxFinder(strFinder *pFinder, const DV *pvMin, const DV *pvMax) {
    if (!pFinder || pFinder->m_dwKind != FINDER_BOX || !pvMin || !pvMax) {
        return;
    }
    // Keeps the box both as a centre with local extents and as world bounds: 0 to 10 on an axis
    // gives position 5 and local -5 to 5. Only the world bounds decide the links.
    pFinder->m_vPosition = (*pvMin + *pvMax) * 0.5f;
    pFinder->m_vLocalMin = *pvMin - pFinder->m_vPosition;
    pFinder->m_vLocalMax = *pvMax - pFinder->m_vPosition;
    pFinder->m_vBoundsMin = *pvMin;
    pFinder->m_vBoundsMax = *pvMax;
    RelinkFinder(pFinder);
}

strFinder *ECollisionMgr::AddProjectorFinder(const DV *pvPosition, const EOrientation *pOrientation,
                                             float fRange, float fAngle) {
    if (!pvPosition || !pOrientation) {
        return nullptr;
    }
    strFinder *pFinder = AllocateFinder();
    if (pFinder == &m_SpareFinder) {
        return pFinder;
    }
    pFinder->m_dwKind = FINDER_PROJECTOR;
    pFinder->m_vLinkMin = EMPTY_MIN;
    pFinder->m_vLinkMax = EMPTY_MAX;
    AimProjector(pFinder, pvPosition, pOrientation, fRange, fAngle);
    return pFinder;
}

void ECollisionMgr::SetProjectorFinder(strFinder *pFinder, const DV *pvPosition,
                                       const EOrientation *pOrientation, float fRange,
                                       float fAngle) {
    if (pFinder && pvPosition && pOrientation && pFinder->m_dwKind == FINDER_PROJECTOR) {
        AimProjector(pFinder, pvPosition, pOrientation, fRange, fAngle);
    }
}

// The local volume is built already turned by the orientation, so moving it into the world is a
// plain shift and the normals hold for both. The fields must be set first, because
// BuildProjectorVolume reads them from the finder.
void ECollisionMgr::AimProjector(strFinder *pFinder, const DV *pvPosition,
                                 const EOrientation *pOrientation, float fRange, float fAngle) {
    pFinder->m_vPosition = *pvPosition;
    pFinder->m_Orientation = *pOrientation;
    pFinder->m_fRange = fRange;
    pFinder->m_fAngle = fAngle;
    BuildProjectorVolume(pFinder);
    for (int i = 0; i < 24; i++) {
        pFinder->m_vWorldVolume[i] = pFinder->m_vLocalVolume[i] + *pvPosition;
    }
    pFinder->m_vBoundsMin = *pvPosition + pFinder->m_vLocalMin;
    pFinder->m_vBoundsMax = *pvPosition + pFinder->m_vLocalMax;
    RelinkFinder(pFinder);
}

// Builds two four-sided pyramids joined at a square: one with its apex at the projector, the other
// ending in the tip T at 1.15 times the range. The square is centred between the range vectors
// turned half the angle to each side, and its half side is half their distance. A quarter turn at
// range 100 puts it 70.7 ahead with a half side of 70.7, and T at 115. The angle must stay below a
// half turn for the square to lie ahead of the apex.
void ECollisionMgr::BuildProjectorVolume(strFinder *pFinder) {
    const EOrientation &o = pFinder->m_Orientation;
    const float r = pFinder->m_fRange;
    EOrientation left = o;
    left.RotateAxis(&o.m_vUp, -pFinder->m_fAngle / 2.0f);
    EOrientation right = o;
    right.RotateAxis(&o.m_vUp, pFinder->m_fAngle / 2.0f);
    const DV L = left.m_vForward * r;
    const DV R = right.m_vForward * r;
    const DV M = (L + R) * 0.5f;
    const float h = plat::Length(R - L) / 2.0f;
    const DV u = o.m_vUp * h;
    const DV s = o.m_vRight * h;
    const DV A = M + u + s, B = M - u - s, C = M + u - s, D = M - u + s;
    const DV T = o.m_vForward * (r * 1.15f);
    const DV apex;
    const DV triangles[8][3] = {{apex, A, C}, {apex, C, B}, {apex, B, D}, {apex, D, A},
                                {T, C, A},    {T, B, C},    {T, D, B},    {T, A, D}};
    for (int i = 0; i < 8; i++) {
        const DV *p = triangles[i];
        std::copy(p, p + 3, &pFinder->m_vLocalVolume[3 * i]);
        // The vertex order of the table makes these normals point out of the volume, and
        // IsBoxInVolume takes the negative side as inside. The four faces at the apex must lean
        // against the forward direction and the four at the tip along it; a mismatch is only
        // reported.
        const DV n = plat::Cross(p[2] - p[0], p[1] - p[0]);
        const float fLength = plat::Length(n);
        // A face without area, as with zero range, keeps a zero normal instead of dividing by
        // zero. Each point then counts as on its plane.
        pFinder->m_vNormals[i] = n / (fLength > 0.0f ? fLength : 1.0f);
        const float fAlong = plat::Dot(pFinder->m_vNormals[i], o.m_vForward);
        if ((i < 4 && fAlong > 0.0f) || (i >= 4 && fAlong < 0.0f)) {
            g_Console.Printf("ERROR: Przeciwny Normal, i=%d", i);
        }
    }
    const DV points[6] = {apex, A, B, C, D, T};
    pFinder->m_vLocalMin = pFinder->m_vLocalMax = apex;
    for (const DV &p : points) {
        pFinder->m_vLocalMin = {std::min(pFinder->m_vLocalMin.x, p.x),
                                std::min(pFinder->m_vLocalMin.y, p.y),
                                std::min(pFinder->m_vLocalMin.z, p.z)};
        pFinder->m_vLocalMax = {std::max(pFinder->m_vLocalMax.x, p.x),
                                std::max(pFinder->m_vLocalMax.y, p.y),
                                std::max(pFinder->m_vLocalMax.z, p.z)};
    }
}

// Touches go first, because their nodes point to this finder and also hang in the objects' lists.
// The spare finder isn't in the finder list, so nothing is released for it. The pointer must not
// be used afterwards: its slot goes to a later finder.
void ECollisionMgr::RemoveFinder(strFinder *pFinder) {
    if (!pFinder) {
        return;
    }
    ClearTouches(pFinder);
    for (strFinder **ppLink = &m_pFinderList; *ppLink; ppLink = &(*ppLink)->m_pNext) {
        if (*ppLink != pFinder) {
            continue;
        }
        *ppLink = pFinder->m_pNext;
        for (strFinderSlot &slot : m_Finders) {
            if (&slot.m_Finder == pFinder) {
                slot.m_bUsed = false;
            }
        }
        LowerHighWater(m_Finders, &m_iFinderCount);
        return;
    }
}

// Skin meshes supply their own bounds, other types those of their collision record. Returns false
// without writing the outputs when there is no created skin mesh or no record. The handle must not
// be null.
bool ECollisionMgr::GetObjectBounds(HOBJECT hObject, DV *pvMin, DV *pvMax) const {
    if (hObject->m_Type == OT_SKINMESH) {
        const ESkinMesh *pSkinMesh = hObject->GetSkinMesh();
        if (!pSkinMesh || !pSkinMesh->IsCreated()) {
            return false;
        }
        pSkinMesh->GetBounds(pvMin, pvMax);
        return true;
    }
    const strCollisionObject *pRecord = GetRecord(hObject);
    if (!pRecord) {
        return false;
    }
    *pvMin = pRecord->m_vWorldMin;
    *pvMax = pRecord->m_vWorldMax;
    return true;
}

// Rebuilds the touch list only when the bounds leave the link box, which is the bounds grown by
// the margin at the last rebuild. Bounds of 0 to 10 link -65 to 75, so the finder can slide to 65
// to 75 at the cost of one comparison. The list thus holds candidates near the finder, not just
// objects inside it.
void ECollisionMgr::RelinkFinder(strFinder *pFinder) {
    if (Contains(pFinder->m_vLinkMin, pFinder->m_vLinkMax, pFinder->m_vBoundsMin,
                 pFinder->m_vBoundsMax)) {
        return;
    }
    ClearTouches(pFinder);
    pFinder->m_vLinkMin = Grown(pFinder->m_vBoundsMin, -FINDER_LINK_MARGIN);
    pFinder->m_vLinkMax = Grown(pFinder->m_vBoundsMax, FINDER_LINK_MARGIN);
    for (strObject &object : g_Engine.GetSlots(0, MAX_OBJECTS)) {
        DV vMin, vMax;
        if (object.m_bUsed && (object.m_Type == OT_MESH || object.m_Type == OT_SKINMESH) &&
            GetObjectBounds(&object, &vMin, &vMax) &&
            BoxesOverlap(vMin, vMax, pFinder->m_vLinkMin, pFinder->m_vLinkMax)) {
            AddTouch(pFinder, &object);
        }
    }
}

// Tests against the link box, as RelinkFinder does, so that a moved object ends up in the same
// lists a rebuild would give. Without bounds it returns early and existing links stay as they are.
void ECollisionMgr::RelinkObject(HOBJECT hObject) {
    DV vMin, vMax;
    if (!IsLive(hObject) || !GetObjectBounds(hObject, &vMin, &vMax)) {
        return;
    }
    for (strFinder *pFinder = m_pFinderList; pFinder; pFinder = pFinder->m_pNext) {
        if (BoxesOverlap(vMin, vMax, pFinder->m_vLinkMin, pFinder->m_vLinkMax)) {
            AddTouch(pFinder, hObject);
        } else {
            RemoveTouch(pFinder, hObject);
        }
    }
}

strTouchNode **ECollisionMgr::GetObjectTouches(HOBJECT hObject) {
    const int iSlot = SlotOf(hObject);
    return iSlot >= 0 ? &m_ObjectTouches[iSlot] : nullptr;
}

// Walks the object's list rather than the finder's, since an object is usually linked to far fewer
// finders than a finder has objects.
strTouchNode *ECollisionMgr::FindTouch(const strFinder *pFinder, HOBJECT hObject) const {
    const int iSlot = SlotOf(hObject);
    strTouchNode *pNode = iSlot >= 0 ? m_ObjectTouches[iSlot] : nullptr;
    while (pNode && pNode->m_pFinder != pFinder) {
        pNode = pNode->m_pNextOfObject;
    }
    return pNode;
}

void ECollisionMgr::AddTouch(strFinder *pFinder, HOBJECT hObject) {
    strTouchNode **ppObjectTouches = GetObjectTouches(hObject);
    // The duplicate check comes before a node is taken; RelinkObject calls this for finders that
    // may already hold the object.
    if (!pFinder || pFinder == &m_SpareFinder || !ppObjectTouches || FindTouch(pFinder, hObject)) {
        return;
    }
    strTouchNode *pNode = AllocateTouch();
    // With the table full the object just stays unlinked, and IsObjectInFinder answers false for
    // it.
    if (!pNode) {
        return;
    }
    pNode->m_hObject = hObject;
    pNode->m_pFinder = pFinder;
    pNode->m_pNext = pFinder->m_pTouches;
    if (pNode->m_pNext) {
        pNode->m_pNext->m_pPrev = pNode;
    }
    pFinder->m_pTouches = pNode;
    pNode->m_pNextOfObject = *ppObjectTouches;
    *ppObjectTouches = pNode;
}

void ECollisionMgr::UnlinkTouch(strTouchNode *pNode) {
    // Without a predecessor the node is the head, so the finder's own pointer has to move on.
    if (pNode->m_pPrev) {
        pNode->m_pPrev->m_pNext = pNode->m_pNext;
    } else {
        pNode->m_pFinder->m_pTouches = pNode->m_pNext;
    }
    if (pNode->m_pNext) {
        pNode->m_pNext->m_pPrev = pNode->m_pPrev;
    }
    // The object's list has no back links, so the pointer leading to the node is searched for;
    // that treats head and middle alike. The head pointer can't be null here, as AddTouch links
    // only objects in the engine's table.
    for (strTouchNode **ppLink = GetObjectTouches(pNode->m_hObject); *ppLink;
         ppLink = &(*ppLink)->m_pNextOfObject) {
        if (*ppLink == pNode) {
            *ppLink = pNode->m_pNextOfObject;
            break;
        }
    }
    FreeTouch(pNode);
}

// An object has at most one node in a finder's list, as AddTouch makes sure.
void ECollisionMgr::RemoveTouch(strFinder *pFinder, HOBJECT hObject) {
    if (strTouchNode *pNode = pFinder ? FindTouch(pFinder, hObject) : nullptr) {
        UnlinkTouch(pNode);
    }
}

void ECollisionMgr::RemoveAllTouches(HOBJECT hObject) {
    strTouchNode **ppObjectTouches = GetObjectTouches(hObject);
    // UnlinkTouch moves the head on, so it is read anew on each pass.
    while (ppObjectTouches && *ppObjectTouches) {
        UnlinkTouch(*ppObjectTouches);
    }
}

void ECollisionMgr::ClearTouches(strFinder *pFinder) {
    while (pFinder && pFinder->m_pTouches) {
        UnlinkTouch(pFinder->m_pTouches);
    }
}

int ECollisionMgr::CountTouches(const strFinder *pFinder) const {
    int iCount = 0;
    for (const strTouchNode *pNode = pFinder ? pFinder->m_pTouches : nullptr; pNode;
         pNode = pNode->m_pNext) {
        iCount++;
    }
    return iCount;
}

// Index 0 is the object linked last, and adding or removing touches shifts the indexes. A negative
// index or one past the end gives null. Each call walks from the head.
HOBJECT ECollisionMgr::GetTouch(const strFinder *pFinder, int iIndex) const {
    for (const strTouchNode *pNode = pFinder ? pFinder->m_pTouches : nullptr; pNode;
         pNode = pNode->m_pNext, iIndex--) {
        if (iIndex == 0) {
            return pNode->m_hObject;
        }
    }
    return nullptr;
}

namespace {

// Decides in three steps: a corner behind all eight planes means overlap, all corners in front of
// one plane means none, and only what is left gets the costlier triangle tests.
bool IsBoxInVolume(const DV points[24], const DV normals[8], const DV &vMin, const DV &vMax) {
    DV corners[8];
    const DV c[8] = {{vMin.x, vMin.y, vMin.z}, {vMax.x, vMin.y, vMin.z}, {vMax.x, vMax.y, vMin.z},
                     {vMin.x, vMax.y, vMin.z}, {vMin.x, vMin.y, vMax.z}, {vMax.x, vMin.y, vMax.z},
                     {vMax.x, vMax.y, vMax.z}, {vMin.x, vMax.y, vMax.z}};
    std::copy(std::begin(c), std::end(c), corners);
    auto side = [&](int iTriangle, const DV &p) {
        return plat::Dot(normals[iTriangle], p - points[3 * iTriangle]);
    };
    for (const DV &corner : corners) {
        bool bInside = true;
        for (int i = 0; i < 8 && bInside; i++) {
            // Zero counts as inside, so a corner exactly on a face is a hit.
            bInside = side(i, corner) <= 0.0f;
        }
        if (bInside) {
            return true;
        }
    }
    for (int i = 0; i < 8; i++) {
        if (std::all_of(std::begin(corners), std::end(corners),
                        [&](const DV &corner) { return side(i, corner) > 0.0f; })) {
            return false;
        }
    }
    for (int i = 0; i < 8; i++) {
        const DV *p = &points[3 * i];
        for (int k = 0; k < 3; k++) {
            // Finds a volume that lies wholly within the box, where no box corner is inside the
            // volume and no face need cross the box surface.
            if (p[k].x >= vMin.x && p[k].y >= vMin.y && p[k].z >= vMin.z && p[k].x <= vMax.x &&
                p[k].y <= vMax.y && p[k].z <= vMax.z) {
                return true;
            }
        }
        if (IntersectTriangleBox(&p[0], &p[1], &p[2], &vMin, &vMax, corners)) {
            return true;
        }
    }
    // Reached by a box that lies past an edge or tip of the volume: no single face plane separates
    // it, yet nothing touches.
    return false;
}

} // namespace

// Only projector finders can answer true. The tests run from the touch lookup, which drops objects
// that aren't linked, to the exact volume test at the end.
bool ECollisionMgr::IsObjectInFinder(const strFinder *pFinder, HOBJECT hObject, bool) const {
    if (!pFinder || pFinder->m_dwKind != FINDER_PROJECTOR || !IsLive(hObject)) {
        return false;
    }
    DV vMin, vMax;
    if (!FindTouch(pFinder, hObject) || !GetObjectBounds(hObject, &vMin, &vMax)) {
        return false;
    }
    if (hObject->m_Type == OT_SKINMESH &&
        g_VisBlockers.IsObjectHidden(&pFinder->m_vPosition, hObject)) {
        return false;
    }
    // The link box reaches at least the margin beyond the bounds it was made from, so a linked
    // object can still be well outside. The bounds test drops such objects before the volume test.
    return BoxesOverlap(vMin, vMax, pFinder->m_vBoundsMin, pFinder->m_vBoundsMax) &&
           IsBoxInVolume(pFinder->m_vWorldVolume, pFinder->m_vNormals, vMin, vMax);
}
