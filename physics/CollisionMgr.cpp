/*
 * Keeps a collision record for each mesh object given to it, with its triangles in local and world
 * space grouped into boxes, and hands out the triangles near a finder. Adding an object builds the
 * local data once; each update then recomputes the world data from it and relinks the object to
 * the finders. A query walks the finder's list of touched objects and narrows down from object box
 * to face group to single triangle, or gives a plain box in place of a detailed mesh. An object
 * and its record point at each other through the slot number and the owner, and slot 0 means no
 * record.
 */
#include "physics/CollisionMgr.h"

#include <algorithm>
#include <cmath>

#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/Geometry.h"
#include "world/Engine.h"

ECollisionMgr g_CollisionMgr;

namespace {

// The arrays of a record, counted in the allocation tracker under their names.
constexpr const char *RECORD_ARRAYS[] = {"CM_dwFaces",        "CM_vFacesDimMax",
                                         "CM_vFacesDimMin",   "CM_vFaceLocalNormal",
                                         "CM_vFacesAABB_Max", "CM_vFacesAABB_Min",
                                         "CM_vFaceNormal",    "CM_vVerticesLocal",
                                         "CM_vVerticesWorld", "pBoxes"};

// Corners 0 to 3 go round the side of least z and 4 to 7 repeat them at greatest z. The triangle
// table in AddBoxTriangles relies on this order, so the two must change together.
void GetBoxCorners(const DV &n, const DV &x, DV vCorners[8]) {
    const DV c[8] = {{n.x, n.y, n.z}, {x.x, n.y, n.z}, {x.x, x.y, n.z}, {n.x, x.y, n.z},
                     {n.x, n.y, x.z}, {x.x, n.y, x.z}, {x.x, x.y, x.z}, {n.x, x.y, x.z}};
    std::copy(std::begin(c), std::end(c), vCorners);
}

// The span must hold at least one point, since the first one starts both bounds.
void GetBounds(std::span<const DV> points, DV *pvMin, DV *pvMax) {
    *pvMin = *pvMax = points[0];
    for (const DV &p : points) {
        *pvMin = {std::min(pvMin->x, p.x), std::min(pvMin->y, p.y), std::min(pvMin->z, p.z)};
        *pvMax = {std::max(pvMax->x, p.x), std::max(pvMax->y, p.y), std::max(pvMax->z, p.z)};
    }
}

// A zero length is divided by 1, so a face without area keeps a zero normal.
DV UnitOrZero(const DV &v) {
    const float fLength = plat::Length(v);
    return v / (fLength > 0.0f ? fLength : 1.0f);
}

// The order of the corners decides which way the normal points: swapping two of them turns it
// round.
DV FaceNormal(const DV &a, const DV &b, const DV &c) {
    return UnitOrZero(plat::Cross(b - a, c - a));
}

// Scale, then the object's rotation, then its position: points are rows, p' = p M.
plat::Mat4 ObjectWorldMatrix(const strObject &object) {
    const DV s = object.m_pParams ? object.m_pParams->m_vScale : DV(1.0f, 1.0f, 1.0f);
    const EOrientation &o = object.m_Orientation;
    return {plat::Vec4(o.m_vRight * s.x, 0.0f), plat::Vec4(o.m_vUp * s.y, 0.0f),
            plat::Vec4(o.m_vForward * s.z, 0.0f), plat::Vec4(object.m_vPosition, 1.0f)};
}

// The result is the upright box around the eight moved corners, so it can be larger than the
// turned box itself: a cube of side 1 turned 45 degrees about y becomes about 1.41 wide in x and
// z. The corners are handed out too when vCorners is not null.
void TransformBox(const DV &vMin, const DV &vMax, const plat::Mat4 &world, DV *pvMin, DV *pvMax,
                  DV vCorners[8]) {
    DV local[8];
    GetBoxCorners(vMin, vMax, local);
    for (DV &c : local) {
        c = plat::TransformAffine(c, world);
    }
    if (vCorners) {
        std::copy(std::begin(local), std::end(local), vCorners);
    }
    GetBounds(local, pvMin, pvMax);
}

// Fills the single triangle at pOut and takes the normal as given; advancing the count is the
// caller's work.
void AppendTriangle(const DV &a, const DV &b, const DV &c, const DV &n, HOBJECT hOwner,
                    strCollisionTriangle *pOut) {
    pOut->A = a;
    pOut->B = b;
    pOut->C = c;
    pOut->N = n;
    const DV points[3] = {a, b, c};
    GetBounds(points, &pOut->vMin, &pOut->vMax);
    pOut->hOwner = hOwner;
}

// The geometry of a mesh object: its file's record with the mesh in it, or null.
strmesh *GetMeshGeometry(HOBJECT hObject) {
    const EMesh *pMesh =
        IsLive(hObject) && hObject->m_Type == OT_MESH ? hObject->GetMesh() : nullptr;
    strmesh *pRecord = pMesh && pMesh->IsCreated() ? pMesh->GetMeshRecord() : nullptr;
    return pRecord && pRecord->m_pMesh ? pRecord : nullptr;
}

} // namespace

// Boxes that merely touch count as overlapping: one ending at x = 1 meets one starting at x = 1.
bool BoxesOverlap(const DV &vMinA, const DV &vMaxA, const DV &vMinB, const DV &vMaxB) {
    return !(vMaxA.x < vMinB.x || vMaxB.x < vMinA.x || vMaxA.y < vMinB.y || vMaxB.y < vMinA.y ||
             vMaxA.z < vMinB.z || vMaxB.z < vMinA.z);
}

ECollisionMgr::ECollisionMgr()
    : m_Records(MAX_OBJECTS_IN_COLLISION_MGR), m_Finders(MAX_FINDERS), m_Touches(MAX_TOUCHES),
      m_ObjectTouches(MAX_OBJECTS) {}

// Skinned meshes get no record: they are linked to the finders by their moves alone.
void ECollisionMgr::AddObject(HOBJECT hObject) {
    const strmesh *pRecord = GetMeshGeometry(hObject);
    if (!pRecord) {
        return;
    }
    const EMesh &mesh = *hObject->GetMesh();
    const plat::Mesh &geometry = pRecord->m_pMesh->GetMesh();
    // The positions are picked out of the full render vertices into a local array. It only has to
    // last for the call, since AddObjectFrom copies the vertices it keeps.
    std::vector<DV> vertices(geometry.vertices.size());
    std::ranges::transform(geometry.vertices, vertices.begin(),
                           [](const plat::PxVertex &v) { return v.position; });
    uint8_t noIntersect[MAX_MESH_MATERIALS];
    for (int i = 0; i < MAX_MESH_MATERIALS; i++) {
        noIntersect[i] = mesh.GetSubsetFlag(i, SUBSET_NO_INTERSECT) ? 1 : 0;
    }
    AddObjectFrom(hObject, {vertices, geometry.indices, pRecord->attributeTable, noIntersect,
                            mesh.GetBoundsMin(), mesh.GetBoundsMax()});
}

bool ECollisionMgr::AddObjectFrom(HOBJECT hObject, const strCollisionSource &source) {
    // These tests come before FreeRecord, so a source that is turned down leaves the object's
    // earlier record in place. Fewer than three indices do not make a face.
    if (!IsLive(hObject) || hObject->m_Type != OT_MESH || source.vertices.empty() ||
        source.faces.size() < 3) {
        return false;
    }
    FreeRecord(hObject); // a record given anew replaces the old one
    // The search starts at 1 because slot 0 stands for no record, so the table holds one object
    // less than its size. An object being replaced finds room even in a full table, since its own
    // slot has just been freed.
    int iSlot = 1;
    while (iSlot < MAX_OBJECTS_IN_COLLISION_MGR && m_Records[iSlot].m_bUsed) {
        iSlot++;
    }
    if (iSlot == MAX_OBJECTS_IN_COLLISION_MGR) {
        g_Console.Print(" ");
        g_Console.Print("ERROR in CollisionMgr.cpp: MAX_OBJECTS_IN_COLLISION_MGR exceeded!");
        g_Console.Print(" ");
        return false;
    }
    strCollisionObject &r = m_Records[iSlot];
    r = strCollisionObject();
    r.m_bUsed = true;
    r.m_hOwner = hObject;
    hObject->m_dwCollisionSlot = static_cast<uint32_t>(iSlot);
    // One count for each array of the record; FreeRecord takes back the same ones, so the list
    // must serve both.
    for (const char *szTag : RECORD_ARRAYS) {
        g_Debug.AddAllocation(szTag);
    }

    r.m_dwVertexCount = static_cast<uint32_t>(source.vertices.size());
    r.CM_vVerticesLocal.assign(source.vertices.begin(), source.vertices.end());
    // This copy gives the world array its size; TransformObject writes into it by index and does
    // not resize it. The same goes for the face bounds and normals copied below.
    r.CM_vVerticesWorld = r.CM_vVerticesLocal;
    r.m_dwFaceCount = static_cast<uint32_t>(source.faces.size() / 3);
    // Left-over indices that do not fill a triangle are dropped: 10 indices make 3 faces, and 9
    // are copied.
    r.CM_dwFaces.assign(source.faces.begin(), source.faces.begin() + 3 * r.m_dwFaceCount);
    // An index past the vertices would read outside them: such a face is folded onto vertex 0.
    for (uint16_t &wIndex : r.CM_dwFaces) {
        if (wIndex >= r.m_dwVertexCount) {
            wIndex = 0;
        }
    }
    r.m_vLocalMin = source.vLocalMin;
    r.m_vLocalMax = source.vLocalMax;

    r.CM_vFacesDimMin.resize(r.m_dwFaceCount);
    r.CM_vFacesDimMax.resize(r.m_dwFaceCount);
    r.CM_vFaceLocalNormal.resize(r.m_dwFaceCount);
    for (uint32_t f = 0; f < r.m_dwFaceCount; f++) {
        const DV p[3] = {r.CM_vVerticesLocal[r.CM_dwFaces[3 * f]],
                         r.CM_vVerticesLocal[r.CM_dwFaces[3 * f + 1]],
                         r.CM_vVerticesLocal[r.CM_dwFaces[3 * f + 2]]};
        GetBounds(p, &r.CM_vFacesDimMin[f], &r.CM_vFacesDimMax[f]);
        r.CM_vFaceLocalNormal[f] = FaceNormal(p[0], p[1], p[2]);
    }
    r.CM_vFacesAABB_Min = r.CM_vFacesDimMin;
    r.CM_vFacesAABB_Max = r.CM_vFacesDimMax;
    r.CM_vFaceNormal = r.CM_vFaceLocalNormal;

    // Makes one group from a run of faces and grows its local box over their bounds. The run must
    // hold at least one face, because the bounds start from face dwFirst.
    auto addBox = [&r](uint32_t dwFirst, uint32_t dwCount, uint32_t dwAttrib, uint8_t byNoHit) {
        strCollisionBox box;
        box.m_dwFirstFace = dwFirst;
        box.m_dwFaceCount = dwCount;
        box.m_dwAttribId = dwAttrib;
        box.m_byNoIntersect = byNoHit;
        box.m_vLocalMin = r.CM_vFacesDimMin[dwFirst];
        box.m_vLocalMax = r.CM_vFacesDimMax[dwFirst];
        for (uint32_t f = dwFirst; f < dwFirst + dwCount; f++) {
            const DV points[4] = {box.m_vLocalMin, box.m_vLocalMax, r.CM_vFacesDimMin[f],
                                  r.CM_vFacesDimMax[f]};
            GetBounds(points, &box.m_vLocalMin, &box.m_vLocalMax);
        }
        r.pBoxes.push_back(box);
    };
    bool bFromTable = false;
    for (const plat::AttributeRange &range : source.attributeTable) {
        // A range that runs past the last face is cut there, and one that starts past it makes no
        // box.
        const uint32_t dwEnd = std::min(range.uFaceStart + range.uFaceCount, r.m_dwFaceCount);
        const uint8_t byNoHit =
            range.uAttribId < source.noIntersect.size() ? source.noIntersect[range.uAttribId] : 0;
        // Long ranges are split, so that a query can skip a run of faces after one box test. Once
        // the table has given a box, faces outside its ranges belong to none, and AddMeshTriangles
        // does not reach them.
        for (uint32_t f = range.uFaceStart; f < dwEnd; f += MAX_FACES_IN_COLLISION_BOX) {
            addBox(f, std::min(MAX_FACES_IN_COLLISION_BOX, dwEnd - f), range.uAttribId, byNoHit);
            bFromTable = true;
        }
    }
    // Without a usable range, all faces go into one box, which takes the bounds given by the
    // source instead of those summed from the faces.
    if (!bFromTable) {
        addBox(0, r.m_dwFaceCount, 0, 0);
        r.pBoxes.back().m_vLocalMin = r.m_vLocalMin;
        r.pBoxes.back().m_vLocalMax = r.m_vLocalMax;
    }
    r.m_dwBoxCount = static_cast<uint32_t>(r.pBoxes.size());

    TransformObject(hObject);
    RelinkObject(hObject);
    return true;
}

// The owner is compared as well as the slot, so an object with an outdated slot number does not
// get the record of another object that has since taken the slot.
const strCollisionObject *ECollisionMgr::GetRecord(HOBJECT hObject) const {
    if (!hObject || hObject->m_dwCollisionSlot == 0 ||
        hObject->m_dwCollisionSlot >= static_cast<uint32_t>(MAX_OBJECTS_IN_COLLISION_MGR)) {
        return nullptr;
    }
    const strCollisionObject &r = m_Records[hObject->m_dwCollisionSlot];
    return r.m_bUsed && r.m_hOwner == hObject ? &r : nullptr;
}

// Unlike FreeRecord alone, which AddObjectFrom uses to replace a record, this also drops the
// object's links to the finders.
void ECollisionMgr::RemoveObject(HOBJECT hObject) {
    RemoveAllTouches(hObject);
    FreeRecord(hObject);
}

void ECollisionMgr::FreeRecord(HOBJECT hObject) {
    // Without this test a second call would take the allocation counts down twice for one record.
    if (!GetRecord(hObject)) {
        return;
    }
    // The record is emptied while the object still knows its slot; clearing the slot number first
    // would wipe entry 0 instead.
    m_Records[hObject->m_dwCollisionSlot] = strCollisionObject();
    hObject->m_dwCollisionSlot = 0;
    for (const char *szTag : RECORD_ARRAYS) {
        g_Debug.RemoveAllocation(szTag);
    }
}

// Moves first and links after, so that an object entering a finder is in its list at once.
void ECollisionMgr::UpdateObject(HOBJECT hObject) {
    if (!IsLive(hObject) || !hObject->Object) {
        return;
    }
    // Other types have no record to move and are only relinked.
    if (hObject->m_Type == OT_MESH) {
        TransformObject(hObject);
    }
    RelinkObject(hObject);
}

// World data is computed from the local data each time, not from the last world position, so
// rounding errors do not build up over many moves.
void ECollisionMgr::TransformObject(HOBJECT hObject) {
    const strCollisionObject *pRecord = GetRecord(hObject);
    if (!pRecord) {
        return;
    }
    strCollisionObject &r = m_Records[hObject->m_dwCollisionSlot];
    const plat::Mat4 world = ObjectWorldMatrix(*hObject);
    // The eight corners are kept here because AddBoxTriangles needs the box as it is turned, not
    // the upright box around it. The face groups below need only their upright bounds.
    TransformBox(r.m_vLocalMin, r.m_vLocalMax, world, &r.m_vWorldMin, &r.m_vWorldMax, r.m_vCorners);
    for (strCollisionBox &box : r.pBoxes) {
        TransformBox(box.m_vLocalMin, box.m_vLocalMax, world, &box.m_vWorldMin, &box.m_vWorldMax,
                     nullptr);
    }
    // The object and group boxes are already up to date at this point; only the costlier work on
    // each vertex and face is skipped.
    if (!(hObject->m_dwFlags & FLAG_COLLIDES) || (hObject->m_dwFlags2 & FLAG2_NEVER_INTERSECT)) {
        return; // no reader of world triangles takes it
    }
    for (uint32_t v = 0; v < r.m_dwVertexCount; v++) {
        r.CM_vVerticesWorld[v] = plat::TransformAffine(r.CM_vVerticesLocal[v], world);
    }
    for (uint32_t f = 0; f < r.m_dwFaceCount; f++) {
        const DV p[3] = {r.CM_vVerticesWorld[r.CM_dwFaces[3 * f]],
                         r.CM_vVerticesWorld[r.CM_dwFaces[3 * f + 1]],
                         r.CM_vVerticesWorld[r.CM_dwFaces[3 * f + 2]]};
        GetBounds(p, &r.CM_vFacesAABB_Min[f], &r.CM_vFacesAABB_Max[f]);
        // Taking the normal from the moved corners keeps it square to the face even when the scale
        // differs between the axes.
        r.CM_vFaceNormal[f] = FaceNormal(p[0], p[1], p[2]);
    }
}

// Fills the bounds in the mesh file's own record, in local space, one pair for each entry of the
// attribute table and in the same order. It neither needs nor changes the object's collision
// record.
void ECollisionMgr::ComputeSubsetBounds(HOBJECT hObject) {
    strmesh *pRecord = GetMeshGeometry(hObject);
    if (!pRecord) {
        return;
    }
    const plat::Mesh &geometry = pRecord->m_pMesh->GetMesh();
    const size_t uRanges = pRecord->attributeTable.size();
    pRecord->subsetMin.assign(uRanges, DV());
    pRecord->subsetMax.assign(uRanges, DV());
    for (size_t i = 0; i < uRanges; i++) {
        const plat::AttributeRange &range = pRecord->attributeTable[i];
        // The sum is made in size_t, so that on a 64-bit build a large start and count cannot wrap
        // round before the cut.
        const size_t uEnd = std::min<size_t>(size_t{range.uFaceStart} + range.uFaceCount,
                                             geometry.indices.size() / 3);
        std::vector<DV> points;
        for (size_t f = range.uFaceStart; f < uEnd; f++) {
            for (int c = 0; c < 3; c++) {
                const uint16_t wIndex = geometry.indices[3 * f + c];
                // A bad index is skipped here, not folded onto vertex 0 as in AddObjectFrom, so it
                // cannot stretch the bounds.
                if (wIndex < geometry.vertices.size()) {
                    points.push_back(geometry.vertices[wIndex].position);
                }
            }
        }
        // GetBounds needs a point, so a range without any keeps the default values assigned above.
        if (!points.empty()) {
            GetBounds(points, &pRecord->subsetMin[i], &pRecord->subsetMax[i]);
        }
    }
}

// Appends after the *pdwCount triangles already in the buffer, so the caller must set the count
// first and can gather several finders into one buffer. dwMax is the size of the whole buffer, not
// the room left. The result tells whether this call added anything; false also stands for a bad
// argument.
bool ECollisionMgr::GetTrianglesInBox(const strFinder *pFinder, uint32_t *pdwCount,
                                      strCollisionTriangle *pBuffer, uint32_t dwMax) const {
    if (!pFinder || pFinder->m_dwKind != FINDER_BOX || !pdwCount || !pBuffer) {
        return false;
    }
    const uint32_t dwBefore = *pdwCount;
    const DV &vMin = pFinder->m_vBoundsMin;
    const DV &vMax = pFinder->m_vBoundsMax;
    for (const strTouchNode *pNode = pFinder->m_pTouches; pNode; pNode = pNode->m_pNext) {
        const HOBJECT hObject = pNode->m_hObject;
        const strCollisionObject *pRecord = GetRecord(hObject);
        if (!pRecord || hObject->m_Type != OT_MESH || !(hObject->m_dwFlags & FLAG_COLLIDES) ||
            !BoxesOverlap(pRecord->m_vWorldMin, pRecord->m_vWorldMax, vMin, vMax)) {
            continue;
        }
        const DV vSize = pRecord->m_vWorldMax - pRecord->m_vWorldMin;
        const bool bLarge = vSize.x >= 30.0f || vSize.y >= 30.0f || vSize.z >= 30.0f;
        if (!(hObject->m_dwFlags & FLAG_BOX_COLLISION) &&
            (pRecord->m_dwFaceCount <= 15 || bLarge)) {
            AddMeshTriangles(*pRecord, vMin, vMax, pdwCount, pBuffer, dwMax);
        } else {
            AddBoxTriangles(*pRecord, vMin, vMax, pdwCount, pBuffer, dwMax);
        }
    }
    return *pdwCount > dwBefore;
}

void ECollisionMgr::AddMeshTriangles(const strCollisionObject &r, const DV &vMin, const DV &vMax,
                                     uint32_t *pdwCount, strCollisionTriangle *pBuffer,
                                     uint32_t dwMax) const {
    for (const strCollisionBox &box : r.pBoxes) {
        if (!BoxesOverlap(box.m_vWorldMin, box.m_vWorldMax, vMin, vMax)) {
            continue;
        }
        for (uint32_t f = box.m_dwFirstFace; f < box.m_dwFirstFace + box.m_dwFaceCount; f++) {
            // A full buffer ends the search with the triangles found so far, so unlike a box, a
            // mesh can be handed over in part.
            if (*pdwCount >= dwMax) {
                return;
            }
            if (!BoxesOverlap(r.CM_vFacesAABB_Min[f], r.CM_vFacesAABB_Max[f], vMin, vMax)) {
                continue;
            }
            strCollisionTriangle &t = pBuffer[(*pdwCount)++];
            AppendTriangle(r.CM_vVerticesWorld[r.CM_dwFaces[3 * f]],
                           r.CM_vVerticesWorld[r.CM_dwFaces[3 * f + 1]],
                           r.CM_vVerticesWorld[r.CM_dwFaces[3 * f + 2]], r.CM_vFaceNormal[f],
                           r.m_hOwner, &t);
        }
    }
}

void ECollisionMgr::AddBoxTriangles(const strCollisionObject &r, const DV &vMin, const DV &vMax,
                                    uint32_t *pdwCount, strCollisionTriangle *pBuffer,
                                    uint32_t dwMax) const {
    // The first twelve triangles cover the six sides, two for each. The last four form two sloping
    // planes that cross inside the box, each joining opposite edges that run along its local z
    // axis.
    static constexpr int TRIANGLES[COLLISION_BOX_TRIANGLES][3] = {
        {0, 1, 2}, {2, 3, 0}, {5, 4, 7}, {7, 6, 5}, {4, 0, 3}, {3, 7, 4}, {1, 5, 6}, {6, 2, 1},
        {3, 2, 6}, {6, 7, 3}, {4, 5, 1}, {1, 0, 4}, {3, 5, 7}, {3, 1, 5}, {0, 2, 6}, {0, 6, 4}};
    // Room is asked for all the triangles, even though those outside the query are dropped below.
    // The test is strict: with 16 triangles and dwMax at 100, a box still goes in at a count of 83
    // but not at 84.
    if (!(*pdwCount + COLLISION_BOX_TRIANGLES < dwMax)) {
        return; // a box that does not fit whole is left out whole
    }
    for (int i = 0; i < COLLISION_BOX_TRIANGLES; i++) {
        const DV &a = r.m_vCorners[TRIANGLES[i][0]];
        DV b = r.m_vCorners[TRIANGLES[i][1]];
        DV c = r.m_vCorners[TRIANGLES[i][2]];
        strCollisionTriangle t;
        // This cross product has the opposite sign to FaceNormal's. With the corner order of the
        // table it makes the sides face outward: triangle 0, 1, 2 on the side of least z gets a
        // normal toward negative z.
        AppendTriangle(a, b, c, UnitOrZero(plat::Cross(b - c, a - c)), r.m_hOwner, &t);
        if (!BoxesOverlap(t.vMin, t.vMax, vMin, vMax)) {
            continue;
        }
        // The diagonals face up, whichever way the box is turned.
        if (i >= 12 && t.N.y < 0.0f) {
            // Swapping two corners turns the normal round and keeps corner order and normal in
            // step. The bounds do not change, so the overlap test above still holds.
            std::swap(b, c);
            AppendTriangle(a, b, c, UnitOrZero(plat::Cross(b - c, a - c)), r.m_hOwner, &t);
        }
        pBuffer[(*pdwCount)++] = t;
    }
}
