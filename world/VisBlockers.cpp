/*
 * Copies triangles of marker meshes into a fixed table of slots and tests lines of sight against
 * them. The copies are in world space, so a test no longer reads the mesh they came from.
 * IsObjectHidden reduces a skinned mesh to a few points, ArePointsHidden takes these one at a
 * time, and IsLineBlocked tries each line against the used slots.
 */
#include "world/VisBlockers.h"

#include <algorithm>
#include <cstdint>

#include "characters/SkinMesh.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "shell/Console.h"
#include "shell/Geometry.h"
#include "world/Object.h"

EVisBlockers g_VisBlockers;

namespace {

// The mesh's first two faces, in world space; a mesh with fewer leaves the rest zero.
void KeepFirstFaces(HOBJECT hMesh, EVisBlockers::strBlocker *pBlocker) {
    const EMesh *pMesh = IsLive(hMesh) ? hMesh->GetMesh() : nullptr;
    const EMeshBody *pBody = pMesh ? g_MeshMgr.GetMesh(pMesh->GetMeshIndex()) : nullptr;
    if (!pBody) {
        return;
    }
    const plat::Mesh &mesh = pBody->GetMesh();
    plat::Mat4 matWorld;
    pMesh->GetWorldMatrix(&matWorld);
    const size_t uFaces = std::min<size_t>(mesh.GetFaceCount(), 2);
    for (size_t uFace = 0; uFace < uFaces; uFace++) {
        for (size_t uCorner = 0; uCorner < 3; uCorner++) {
            const size_t uAt = uFace * 3 + uCorner;
            // Face 1, corner 2 reads index 5. A missing index becomes SIZE_MAX, which fails the
            // next test and leaves that corner zero.
            const size_t uIndex = uAt < mesh.indices.size() ? mesh.indices[uAt] : SIZE_MAX;
            if (uIndex < mesh.vertices.size()) {
                pBlocker->vTriangles[uFace][uCorner] =
                    plat::TransformCoord(mesh.vertices[uIndex].position, matWorld);
            }
        }
    }
}

} // namespace

void EVisBlockers::Reset() {
    for (strBlocker &blocker : m_Blockers) {
        blocker = strBlocker();
    }
    m_iCount = 0;
}

bool EVisBlockers::AddBlocker(HOBJECT hMesh) {
    if (!hMesh) {
        return false;
    }
    for (int iSlot = 0; iSlot < MAX_VISIBILITY_BLOCKERS; iSlot++) {
        if (!m_Blockers[iSlot].bUsed) {
            // The count only rises here, so the line test can stop at it instead of walking the
            // whole table.
            m_iCount = std::max(m_iCount, iSlot + 1);
            return FillBlocker(hMesh, iSlot);
        }
    }
    g_Console.Print("* VisBlockers.cpp * AddBlocker() * MAX_VISIBILITY_BLOCKERS exceeded!");
    return false;
}

bool EVisBlockers::FillBlocker(HOBJECT hMesh, int iSlot) {
    strBlocker *pBlocker = EditBlocker(iSlot);
    if (!pBlocker) {
        return false;
    }
    *pBlocker = strBlocker();
    // The slot was cleared first, so triangles that the mesh does not supply stay zero instead of
    // keeping old corners.
    KeepFirstFaces(hMesh, pBlocker);
    pBlocker->bUsed = true;
    pBlocker->hObject = hMesh;
    return true;
}

bool EVisBlockers::IsLineBlocked(const DV *pvFrom, const DV *pvTo) const {
    for (int i = 0; i < m_iCount; i++) {
        const strBlocker &blocker = m_Blockers[i];
        if (!blocker.bUsed) {
            continue;
        }
        for (const auto &vCorners : blocker.vTriangles) {
            if (IntersectSegmentTriangle(pvFrom, pvTo, &vCorners[0], &vCorners[1], &vCorners[2])) {
                return true;
            }
        }
    }
    return false;
}

bool EVisBlockers::ArePointsHidden(const DV *pvViewpoint, const DV *pvPoints, int iCount) const {
    for (int i = 0; i < iCount; i++) {
        // One clear line is enough to make the whole set visible, so the rest are not tested.
        if (!IsLineBlocked(pvViewpoint, &pvPoints[i])) {
            return false;
        }
    }
    // An empty list has nothing to hide and must not count as hidden.
    return iCount > 0;
}

bool EVisBlockers::IsObjectHidden(const DV *pvViewpoint, HOBJECT hObject) const {
    if (!pvViewpoint || !IsLive(hObject) || hObject->m_Type != OT_SKINMESH ||
        !hObject->GetSkinMesh()) {
        return false;
    }
    DV vMin, vMax;
    hObject->GetSkinMesh()->GetBounds(&vMin, &vMax);
    DV vProbes[PROBES];
    // The bits of i pick the box corner: i = 5 takes the greatest x, the least y and the greatest
    // z.
    for (int i = 0; i < 8; i++) {
        vProbes[i] = DV(i & 1 ? vMax.x : vMin.x, i & 2 ? vMax.y : vMin.y, i & 4 ? vMax.z : vMin.z);
    }
    vProbes[8] = hObject->m_vPosition;
    return ArePointsHidden(pvViewpoint, vProbes, PROBES);
}
