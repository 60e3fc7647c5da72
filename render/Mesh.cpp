/*
 * Turns a shared mesh record from g_MeshMgr into one object's placed mesh. Create borrows the
 * record, fills the per-subset tables and measures how far the vertices reach. UpdateTransform
 * then derives the world matrix, corners and box from the owner's position, the base orientation
 * and the scale, and hands the object to the segment and collision managers. The setters of
 * orientation and scale run it themselves; after Create or a move of the owner it has to be
 * called.
 */
#include "render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numbers>

#include "physics/CollisionMgr.h"
#include "physics/IntersectSegment.h"
#include "platform/d3dx/Quaternion.h"
#include "render/MeshMgr.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "world/ObjectFlags.h"

namespace {

constexpr const char *SUBSETS_REPORT = "!subsets.txt";

void ReportSubsets(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));
void ReportSubsets(const char *szFormat, ...) {
    if (!g_Config.raportsubsets) {
        return;
    }
    va_list args;
    va_start(args, szFormat);
    char szLine[MAX_LOG_LINE];
    // A line too long for the buffer is cut to fit, with its terminator kept.
    std::vsnprintf(szLine, sizeof szLine, szFormat, args);
    va_end(args);
    AppendLineToFile(szLine, SUBSETS_REPORT);
}

// Corners 0-3 go round the face at the minimum z, 4-7 round the one at the maximum.
void GetBoxCorners(const DV &vMin, const DV &vMax, DV vCorners[BOX_CORNERS]) {
    // Corner 6 takes the maximum x, has 6 & 3 = 2 and so the maximum y, and is past 3, so it is
    // the maximum corner. Corner 3 takes minimum x, maximum y, minimum z.
    for (int i = 0; i < BOX_CORNERS; ++i) {
        const bool bX = i == 1 || i == 2 || i == 5 || i == 6;
        const bool bY = (i & 3) >= 2;
        vCorners[i] = {bX ? vMax.x : vMin.x, bY ? vMax.y : vMin.y, i >= 4 ? vMax.z : vMin.z};
    }
}

bool InSubsetRange(int iSubset) {
    return iSubset >= 0 && iSubset < MAX_MESH_MATERIALS;
}

} // namespace

void EMesh::Create(const char *szFileName) {
    if (!szFileName || !*szFileName) {
        return;
    }
    if (m_bCreated) {
        g_Console.Print2("*** Mesh already created! *** ", szFileName);
        // Takes the old mesh out of the renderer before the tables are filled for the new file.
        Release();
    }
    // Each mesh of a world moves the loading screen on, so the bar shows meshes still to come.
    g_Console.AdvanceLoadingStep();
    g_Console.AddLoadingProgress(1);
    m_sFileName = szFileName;
    // The loading progress is already counted, so a mesh that fails here still moves the bar.
    // m_bCreated stays false, which makes a later Release do nothing.
    if (!TakeGeometry()) {
        return;
    }
    BuildSubsets();
    m_bCreated = true;
    // A scale set before Create is lost and must be set again. It is reset ahead of
    // ComputeVertexReach, which multiplies by it.
    m_vScale = {1.0f, 1.0f, 1.0f};
    // A box of 2 by 3 by 4 gives 9.
    m_fExtentSum = std::abs(m_vBoundsMax.x - m_vBoundsMin.x) +
                   std::abs(m_vBoundsMax.y - m_vBoundsMin.y) +
                   std::abs(m_vBoundsMax.z - m_vBoundsMin.z);
    ComputeVertexReach();
}

// Several EMesh objects can end up with the same record, because Load returns the existing index
// for a path it already holds. Nothing here may therefore change the record for the sake of one
// object.
bool EMesh::TakeGeometry() {
    m_iMeshIndex = g_MeshMgr.Load(m_sFileName.c_str());
    if (m_iMeshIndex < 0) {
        g_Console.Print("MeshMgr returns INVALID code");
        return false;
    }
    m_pMeshRecord = g_MeshMgr.GetMeshRecord(m_iMeshIndex);
    if (!m_pMeshRecord) {
        g_Console.Print("No mesh in mesh table!");
        return false;
    }
    if (!m_pMeshRecord->m_pMesh) {
        g_Console.Print("Mesh from mesh table has no body!");
        return false;
    }
    // Borrowed: the record owns the body. A level of detail shown earlier gives way to the full
    // mesh.
    m_pVideoMesh = m_pMeshRecord->m_pMesh.get();
    m_iLevelShown = 0;
    m_vBoundsMin = m_pMeshRecord->boundsMin;
    m_vBoundsMax = m_pMeshRecord->boundsMax;
    m_vCentre = m_pMeshRecord->centre;
    m_fRadius = m_pMeshRecord->radius;
    if (m_hObject) {
        // The bare radius is enough, as Create sets the scale to one; SetScale writes the scaled
        // range later.
        m_hObject->m_fRange = m_fRadius;
    }
    return true;
}

void EMesh::BuildSubsets() {
    m_uMaterialCount = std::min<uint32_t>(m_pMeshRecord->materialCount, MAX_MESH_MATERIALS);
    ReportSubsets("%s", "");
    ReportSubsets("mesh name: %s", m_sFileName.c_str());
    ReportSubsets("ilosc subsetow: %i", static_cast<int>(m_uMaterialCount));
    if (m_uMaterialCount == 0) {
        g_Console.Printf("%s has no materials: nothing of it is drawn", m_sFileName.c_str());
    }
    for (int i = 0; i < static_cast<int>(m_uMaterialCount); ++i) {
        BuildSubset(i);
    }
    ReportSubsets("%s", "Usable materials: ");
}

void EMesh::BuildSubset(int iSubset) {
    const std::vector<plat::AttributeRange> &table = m_pMeshRecord->attributeTable;
    // There can be more materials than attribute ranges; one past the table's end gets a default
    // range instead of a read outside the vector.
    const plat::AttributeRange range =
        iSubset < static_cast<int>(table.size()) ? table[iSubset] : plat::AttributeRange{};
    // Cleared first, so that each early return below leaves the subset unused.
    m_bSubsetUsed[iSubset] = false;
    if (range.uFaceCount == 0 || range.uVertexCount == 0) {
        if (range.uVertexCount != 0) {
            g_Console.Printf("Error! %s has 0 faces, !0 vertices!", m_sFileName.c_str());
        }
        return;
    }
    const plat::Material &material = m_pMeshRecord->materials[iSubset];
    // A subset without a texture name is left unused even when it has faces.
    if (material.sTextureFile.empty()) {
        char szLine[MAX_LOG_LINE];
        std::snprintf(szLine, sizeof szLine, "Mesh %s - empty subset %i!", m_sFileName.c_str(),
                      iSubset);
        AppendLineToFile(szLine);
        return;
    }
    m_bSubsetUsed[iSubset] = true;
    ReportSubsets("subset #%i, name: %s", iSubset, material.sTextureFile.c_str());
    ReportSubsets("faces: %i, vertices: %i", static_cast<int>(range.uFaceCount),
                  static_cast<int>(range.uVertexCount));
    m_Materials[iSubset] = ToMeshMaterial(material);
    m_TextureIDs[iSubset] = g_Renderer.AddMeshTexture(material.sTextureFile.c_str(), this, iSubset);

    const strtexture *pTexture = g_Renderer.GetTexture(m_TextureIDs[iSubset]);
    // With no texture to ask, the flags come from a default description.
    const strTextureDescription description =
        pTexture ? pTexture->description : strTextureDescription();
    // The flags are copies taken at creation: a later change to the texture's description does not
    // show here until Create runs again.
    m_bSubsetFlags[SUBSET_TRANSPARENT][iSubset] = description.transparent;
    m_bSubsetFlags[SUBSET_DRAWN_APART][iSubset] =
        description.additive || description.stain || description.do_not_render ||
        description.translucent || description.ray_of_light || description.water;
    m_bSubsetFlags[SUBSET_NO_INTERSECT][iSubset] = description.no_intersect;
    m_bSubsetFlags[SUBSET_NO_SHADOW][iSubset] = description.do_not_cast_shadow;
}

// Only vertices that a subset draws count, so that helper geometry left in a file does not widen
// what the object reaches.
void EMesh::ComputeVertexReach() {
    m_fVertexReachSq = 0.0f;
    const plat::Mesh &mesh = m_pMeshRecord->m_pMesh->GetMesh();
    for (const plat::AttributeRange &range : m_pMeshRecord->attributeTable) {
        for (uint32_t f = range.uFaceStart; f < range.uFaceStart + range.uFaceCount; ++f) {
            for (int c = 0; c < 3; ++c) {
                // Face f owns the three indices from f * 3. The distance is measured from the
                // mesh's own origin, not from the middle of its bounds.
                const DV &vPos = mesh.vertices[mesh.indices[f * 3 + c]].position;
                m_fVertexReachSq = std::max(m_fVertexReachSq, plat::Dot(vPos, vPos));
            }
        }
    }
    m_fVertexReach = std::sqrt(m_fVertexReachSq);
    // The largest axis scale is applied to the whole reach, so uneven scaling overestimates rather
    // than misses a vertex. A furthest vertex at (3, 4, 0) gives a reach of 5; with a scale of (1,
    // 2, 1) the scaled square is 25 * 4 = 100, or 10 units.
    const float fScale = std::max({m_vScale.x, m_vScale.y, m_vScale.z});
    m_fScaledReachSq = m_fVertexReachSq * fScale * fScale;
}

// Drops the borrowed pointers without freeing the record, which g_MeshMgr keeps for other users.
// The file name, bounds, scale and owner stay as they were.
void EMesh::Release() {
    if (!m_bCreated) {
        return;
    }
    g_Renderer.RemoveMesh(this);
    m_uMaterialCount = 0;
    std::ranges::fill(m_TextureIDs, NO_TEXTURE);
    std::ranges::fill(m_bSubsetUsed, false);
    m_pVideoMesh = nullptr;
    m_pMeshRecord = nullptr;
    m_bCreated = false;
}

// The base orientation turned by the angles an action's motion has reached, each about an axis of
// the base orientation, so that the turns do not depend on one another's order.
EOrientation EMesh::TurnedByAction() const {
    EOrientation turned = m_Orientation;
    const float *pfAngles = m_hObject->m_pParams->m_fRotation;
    // Angle 0 turns about the forward axis, 1 about the right and 2 about the up axis. The axes
    // are read from m_Orientation, so they stay put while the copy turns.
    const DV axes[3] = {m_Orientation.m_vForward, m_Orientation.m_vRight, m_Orientation.m_vUp};
    for (int i = 0; i < 3; ++i) {
        if (pfAngles[i] != 0.0f) {
            // The angles are in degrees and the turn in radians: 90 becomes about 1.571.
            turned.RotateAxis(&axes[i], pfAngles[i] * std::numbers::pi_v<float> / 180.0f);
        }
    }
    return turned;
}

void EMesh::UpdateTransform() {
    if (!m_hObject) {
        return;
    }
    m_hObject->m_pParams->m_vScale = m_vScale;
    // Must come before the matrix is built, which reads the quaternion back from the owner.
    // m_Orientation itself stays unturned, so an action's angles do not add up from call to call.
    m_hObject->m_Orientation = TurnedByAction();

    m_WorldMatrix = plat::MatrixTransformation(m_vScale, m_hObject->m_Orientation.m_Quaternion,
                                               m_hObject->m_vPosition);
    DV vCorners[BOX_CORNERS];
    GetBoxCorners(m_vBoundsMin, m_vBoundsMax, vCorners);
    // Starting values far outside the expected coordinates, so that the first corner replaces
    // them.
    m_vWorldMin = DV(1e30f, 1e30f, 1e30f);
    m_vWorldMax = DV(-1e30f, -1e30f, -1e30f);
    for (int i = 0; i < BOX_CORNERS; ++i) {
        m_vWorldCorners[i] = plat::TransformCoord(vCorners[i], m_WorldMatrix);
        // The world box is aligned to the axes and so grows with a turn: a box 2 wide and 2 deep,
        // turned 45 degrees about the vertical, spans about 2.83 both ways.
        m_vWorldMin = {std::min(m_vWorldMin.x, m_vWorldCorners[i].x),
                       std::min(m_vWorldMin.y, m_vWorldCorners[i].y),
                       std::min(m_vWorldMin.z, m_vWorldCorners[i].z)};
        m_vWorldMax = {std::max(m_vWorldMax.x, m_vWorldCorners[i].x),
                       std::max(m_vWorldMax.y, m_vWorldCorners[i].y),
                       std::max(m_vWorldMax.z, m_vWorldCorners[i].z)};
    }
    const bool bNeverQueried = (m_hObject->m_dwFlags & FLAG_NO_INTERSECT) ||
                               (m_hObject->m_dwFlags2 & FLAG2_NEVER_INTERSECT);
    // Skipping the inversion leaves the previous inverse in place, so GetInverseWorldMatrix is not
    // current for such an object. A matrix that has no inverse, as with a zero scale, gives a
    // default one.
    if (!bNeverQueried) {
        m_InverseWorldMatrix = plat::MatrixInverse(m_WorldMatrix).value_or(plat::Mat4());
    }

    // Called last, when the owner's orientation and this mesh's matrices and corners all describe
    // the same placement.
    g_IntersectSegment.Update(m_hObject);
    g_CollisionMgr.UpdateObject(m_hObject);
}

void EMesh::SetOrientation(const EOrientation *pOrientation) {
    m_Orientation = *pOrientation;
    UpdateTransform();
}

void EMesh::SetScale(const DV *pvScale) {
    m_vScale = *pvScale;
    if (m_hObject) {
        // Set before UpdateTransform, so the managers called from there find the new range on the
        // object.
        m_hObject->m_fRange = GetRange();
    }
    UpdateTransform();
    // ComputeVertexReach reads the record's geometry, so a mesh not yet created skips it. The
    // unscaled reach comes out the same; m_fScaledReachSq follows the new scale.
    if (m_pMeshRecord && m_pMeshRecord->m_pMesh) {
        ComputeVertexReach();
    }
}

float EMesh::GetRange() const {
    // A radius of 2 with a scale of (1, 3, 1) gives 6.
    return m_fRadius * std::max({m_vScale.x, m_vScale.y, m_vScale.z});
}

bool EMesh::IntersectsSegment(const DV *pvA, const DV *pvB) const {
    // Tests the corners left by the last UpdateTransform, so a move of the owner since then is not
    // seen.
    return pvA && pvB && IntersectSegmentBox(pvA, pvB, m_vWorldCorners);
}

void EMesh::SetRigidBodyParams(const strRigidBodyParams *pParams) {
    // Null leaves the present parameters as they are.
    if (pParams) {
        m_RigidBodyParams = *pParams;
    }
}

void EMesh::GetRigidBodyParams(strRigidBodyParams *pParams) const {
    if (pParams) {
        *pParams = m_RigidBodyParams;
    }
}

void EMesh::SetPathGenerationParams(const strPathGenerationParams *pParams) {
    if (pParams) {
        m_PathGenerationParams = *pParams;
    }
}

void EMesh::GetPathGenerationParams(strPathGenerationParams *pParams) const {
    if (pParams) {
        *pParams = m_PathGenerationParams;
    }
}

void EMesh::SetDisappear(bool bDisappears, float fTimeToDisappear) {
    m_bDisappears = bDisappears;
    m_fTimeToDisappear = fTimeToDisappear;
}

bool EMesh::IsSubsetUsed(int iSubset) const {
    // The limit is the size of the arrays, not the mesh's material count; subsets past the count
    // read as unused because Release clears the whole array.
    return InSubsetRange(iSubset) && m_bSubsetUsed[iSubset];
}

bool EMesh::GetSubsetFlag(int iSubset, ESubsetFlag flag) const {
    return InSubsetRange(iSubset) && m_bSubsetFlags[flag][iSubset];
}

TextureID EMesh::GetSubsetTexture(int iSubset) const {
    return InSubsetRange(iSubset) ? m_TextureIDs[iSubset] : NO_TEXTURE;
}

const strMeshMaterial *EMesh::GetSubsetMaterial(int iSubset) const {
    // Bounded by the material count, so after Release the answer is null for each index. An unused
    // subset within the count still gets a pointer, though BuildSubset did not fill its material.
    return iSubset >= 0 && iSubset < static_cast<int>(m_uMaterialCount) ? &m_Materials[iSubset]
                                                                        : nullptr;
}

void EMesh::ShowMesh(EMeshBody *pMesh, int iLevelShown) {
    // The body is not owned here, so it must outlive its time on show.
    m_pVideoMesh = pMesh;
    m_iLevelShown = iLevelShown;
}

int EMesh::GetLodSubset(int iSubset) const {
    // Until SetLodSubsetMap is called the map holds zeros, and each subset in range maps to 0. A
    // number out of range comes back unchanged.
    return InSubsetRange(iSubset) ? m_LodSubsetMap[iSubset] : iSubset;
}

void EMesh::SetLodSubsetMap(const uint8_t (&map)[MAX_MESH_MATERIALS]) {
    std::copy(std::begin(map), std::end(map), m_LodSubsetMap);
}
