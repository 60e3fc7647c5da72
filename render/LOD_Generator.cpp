/*
 * Reduces a mesh by merging nearby vertices and writes the result as a text model file.
 * GenerateLODPrefab checks the object and its limits, then passes its mesh to Simplify. There
 * CVertexGrid gathers the vertices around each seed, Average makes one vertex of each cluster, and
 * the faces are renumbered to clusters and filtered. Clusters depend on vertex order, since a
 * vertex goes to the first seed that reaches it.
 */
#include "render/LOD_Generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "render/CreateXFile.h"
#include "render/Mesh.h"
#include "shell/Console.h"
#include "world/Object.h"

namespace {

struct strDVec3 {
    double x = 0, y = 0, z = 0;
};

// Cells as large as the radius, so that a vertex's partners lie in the 27 cells around its own.
// The vertices are kept sorted by cell, and the cells in an open-addressed table of their own:
// the 27 lookups of every seed are what the clustering spends its time on.
class CVertexGrid {
public:
    // Keeps a reference to the vertices, which must outlive the grid and stay unchanged. dCell
    // must be above zero and at least as large as any radius given to TakeCluster, or partners
    // could lie beyond the neighbouring cells.
    CVertexGrid(const std::vector<plat::PxVertex> &vertices, double dCell)
        : m_Vertices(vertices), m_dCell(dCell) {
        std::vector<std::pair<uint64_t, uint32_t>> byCell(vertices.size());
        for (uint32_t i = 0; i < vertices.size(); ++i) {
            byCell[i] = {KeyOf(CellOf(vertices[i].position)), i};
        }
        // Sorting pairs puts equal keys side by side, so each cell becomes one unbroken run in
        // m_Members.
        std::ranges::sort(byCell);
        // A power of two lets FindSlot wrap with a mask, and at least twice as many slots as
        // vertices means a search always meets an empty one. 1000 vertices get 2048 slots.
        size_t uSlots = 16;
        while (uSlots < byCell.size() * 2) {
            uSlots *= 2;
        }
        m_Slots.assign(uSlots, NO_CELL);
        for (size_t i = 0; i < byCell.size(); ++i) {
            m_Members.push_back(byCell[i].second);
            if (i == 0 || byCell[i].first != byCell[i - 1].first) {
                m_CellKeys.push_back(byCell[i].first);
                m_CellStarts.push_back(static_cast<uint32_t>(i));
                m_Slots[FindSlot(byCell[i].first)] = static_cast<uint32_t>(m_CellKeys.size() - 1);
            }
        }
        // The closing entry gives the last cell an end, so a cell's members always run from its
        // start to the next start.
        m_CellStarts.push_back(static_cast<uint32_t>(byCell.size()));
    }

    // Untaken vertices within dRadius of vertex uSeed, itself included, in vertex order; they
    // are taken.
    void TakeCluster(uint32_t uSeed, double dRadius, std::vector<bool> *pTaken,
                     std::vector<uint32_t> *pMembers) const {
        std::vector<uint32_t> &members = *pMembers;
        members.clear();
        const plat::Vec3 &seed = m_Vertices[uSeed].position;
        const auto cell = CellOf(seed);
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const uint32_t uCell =
                        m_Slots[FindSlot(KeyOf({cell[0] + dx, cell[1] + dy, cell[2] + dz}))];
                    if (uCell == NO_CELL) {
                        continue;
                    }
                    for (uint32_t m = m_CellStarts[uCell]; m < m_CellStarts[uCell + 1]; ++m) {
                        const uint32_t j = m_Members[m];
                        // The distance decides, not the cell: neighbouring cells reach past the
                        // radius, and far apart cells can share a key.
                        if (!(*pTaken)[j] && Distance(seed, m_Vertices[j].position) <= dRadius) {
                            members.push_back(j);
                        }
                    }
                }
            }
        }
        // The cells were visited by position. Vertex order keeps the sums in Average, and so their
        // rounding, independent of the grid.
        std::ranges::sort(members);
        for (const uint32_t j : members) {
            (*pTaken)[j] = true;
        }
    }

private:
    using Cell = std::array<int64_t, 3>;
    static constexpr uint32_t NO_CELL = 0xffffffff;

    Cell CellOf(const plat::Vec3 &v) const {
        return {static_cast<int64_t>(std::floor(v.x / m_dCell)),
                static_cast<int64_t>(std::floor(v.y / m_dCell)),
                static_cast<int64_t>(std::floor(v.z / m_dCell))};
    }
    // Packs 21 bits of each coordinate, negative ones included. Cells 2097152 apart on an axis get
    // the same key, but the 27 around one seed always differ.
    static uint64_t KeyOf(const Cell &cell) {
        return static_cast<uint64_t>(cell[0] & 0x1fffff) |
               static_cast<uint64_t>(cell[1] & 0x1fffff) << 21 |
               static_cast<uint64_t>(cell[2] & 0x1fffff) << 42;
    }
    // The slot of that cell, or the empty one where it would go.
    size_t FindSlot(uint64_t uKey) const {
        const size_t uMask = m_Slots.size() - 1;
        // The product mixes the three coordinates before the mask picks a slot; taken modulo the
        // table size alone, the key would show little more than the low bits of x.
        size_t uSlot = static_cast<size_t>((uKey * 0x9E3779B97F4A7C15ull) >> 20) & uMask;
        while (m_Slots[uSlot] != NO_CELL && m_CellKeys[m_Slots[uSlot]] != uKey) {
            uSlot = (uSlot + 1) & uMask;
        }
        return uSlot;
    }
    static double Distance(const plat::Vec3 &a, const plat::Vec3 &b) {
        const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    const std::vector<plat::PxVertex> &m_Vertices;
    double m_dCell;
    std::vector<uint32_t> m_Members; // vertex numbers, cell by cell
    std::vector<uint64_t> m_CellKeys;
    std::vector<uint32_t> m_CellStarts; // into m_Members, one more than there are cells
    std::vector<uint32_t> m_Slots;      // cell numbers
};

// The members must not be empty, since the sums are divided by their count; TakeCluster provides
// at least the seed. Colour channels become 0 to 1 before they are averaged.
plat::XLodVertex Average(const std::vector<plat::PxVertex> &vertices,
                         const std::vector<uint32_t> &members) {
    plat::XLodVertex out{};
    strDVec3 normal;
    for (const uint32_t i : members) {
        const plat::PxVertex &v = vertices[i];
        out.x += v.position.x;
        out.y += v.position.y;
        out.z += v.position.z;
        normal.x += v.normal.x;
        normal.y += v.normal.y;
        normal.z += v.normal.z;
        out.u += v.uv.x;
        out.v += v.uv.y;
        out.r += ((v.color >> 16) & 0xff) / 255.0;
        out.g += ((v.color >> 8) & 0xff) / 255.0;
        out.b += (v.color & 0xff) / 255.0;
        out.a += (v.color >> 24) / 255.0;
    }
    const double dCount = static_cast<double>(members.size());
    for (double *p : {&out.x, &out.y, &out.z, &out.u, &out.v, &out.r, &out.g, &out.b, &out.a}) {
        *p /= dCount;
    }
    const double dLength =
        std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    // Opposite normals can cancel to zero length; the result then stays zero instead of being
    // divided by zero.
    const double dScale = dLength > 0.0 ? 1.0 / dLength : 1.0;
    out.nx = normal.x * dScale;
    out.ny = normal.y * dScale;
    out.nz = normal.z * dScale;
    return out;
}

double UvArea(double u0, double v0, double u1, double v1, double u2, double v2) {
    return std::abs((u1 - u0) * (v2 - v0) - (u2 - u0) * (v1 - v0)) * 0.5;
}

// Sorted corners give the same key for any order: 7, 2, 5 and 5, 7, 2 both become 2, 5, 7. A face
// wound the other way thus counts as a repeat. Each corner has 21 bits, ample for
// MAX_LOD_VERTICES.
uint64_t FaceKey(int32_t a, int32_t b, int32_t c) {
    int32_t corners[3] = {a, b, c};
    std::sort(corners, corners + 3);
    return static_cast<uint64_t>(corners[0]) << 42 | static_cast<uint64_t>(corners[1]) << 21 |
           static_cast<uint64_t>(corners[2]);
}

} // namespace

// Reads through m_pMesh, so the caller must have checked it. Subsets without faces do not count,
// as Simplify makes no material for them.
bool CLOD_Generator::FitsWorkTables(const strmesh &record) {
    const plat::Mesh &mesh = record.m_pMesh->GetMesh();
    const auto subsets = std::ranges::count_if(
        record.attributeTable, [](const plat::AttributeRange &r) { return r.uFaceCount > 0; });
    return mesh.vertices.size() <= MAX_LOD_VERTICES && mesh.GetFaceCount() <= MAX_LOD_FACES &&
           subsets <= MAX_LOD_MATERIALS;
}

plat::XLodMesh CLOD_Generator::Simplify(const EMeshBody &body, const strmesh &record, float f) {
    const plat::Mesh &mesh = body.GetMesh();
    plat::XLodMesh out;
    out.bHasColors = true;

    // A face that no range covers keeps -1 and is dropped further down.
    std::vector<int32_t> faceMaterial(mesh.GetFaceCount(), -1);
    for (const plat::AttributeRange &range : record.attributeTable) {
        if (range.uFaceCount == 0) {
            continue;
        }
        // Materials are numbered by the subsets that have faces, not by attribute id. If ids 0 and
        // 2 have faces and id 1 has none, id 2 becomes material 1. An id past the material list
        // gets an empty texture name.
        const int32_t iMaterial = static_cast<int32_t>(out.textureNames.size());
        const uint32_t uId = range.uAttribId;
        out.textureNames.push_back(
            uId < record.materials.size() ? record.materials[uId].sTextureFile : "");
        for (uint32_t i = range.uFaceStart; i < range.uFaceStart + range.uFaceCount; ++i) {
            faceMaterial[i] = iMaterial;
        }
    }

    const double dDiagonal = std::sqrt(double(
        plat::Dot(record.boundsMax - record.boundsMin, record.boundsMax - record.boundsMin)));
    const double t = std::clamp(double(f), -1.0, 1.0);
    // Maps detail 1 to radius 0 and -1 to the whole diagonal; 0.5 gives 1 - 0.75, a quarter of it.
    // At radius 0 only vertices at the same position still join.
    const double dRadius = dDiagonal * (1.0 - (t + 1.0) / 2.0);
    // The lower bounds keep the cell size above zero when the radius or even the whole mesh has no
    // extent.
    CVertexGrid grid(mesh.vertices, std::max({dRadius, dDiagonal * 1e-4, 1e-6}));
    std::vector<bool> taken(mesh.vertices.size(), false);
    std::vector<int32_t> clusterOf(mesh.vertices.size(), -1);
    std::vector<uint32_t> members;
    for (uint32_t i = 0; i < mesh.vertices.size(); ++i) {
        if (taken[i]) {
            continue;
        }
        grid.TakeCluster(i, dRadius, &taken, &members);
        for (const uint32_t j : members) {
            // The cluster's number is the index its averaged vertex is about to get, so this must
            // come before the push_back.
            clusterOf[j] = static_cast<int32_t>(out.vertices.size());
        }
        out.vertices.push_back(Average(mesh.vertices, members));
    }

    std::unordered_set<uint64_t> faces;
    faces.reserve(mesh.GetFaceCount());
    for (size_t uFace = 0; uFace < mesh.GetFaceCount(); ++uFace) {
        const uint16_t *pCorner = &mesh.indices[uFace * 3];
        const int32_t a = clusterOf[pCorner[0]], b = clusterOf[pCorner[1]],
                      c = clusterOf[pCorner[2]];
        // Two corners in one cluster leave a line or a point, not a triangle.
        if (a == b || b == c || a == c || faceMaterial[uFace] < 0) {
            continue;
        }
        const plat::Vec2 &uv0 = mesh.vertices[pCorner[0]].uv, &uv1 = mesh.vertices[pCorner[1]].uv,
                         &uv2 = mesh.vertices[pCorner[2]].uv;
        const plat::XLodVertex &p = out.vertices[a], &q = out.vertices[b], &s = out.vertices[c];
        // Only faces that had texture area and lost it go; one whose coordinates were already flat
        // in the source stays.
        if (UvArea(uv0.x, uv0.y, uv1.x, uv1.y, uv2.x, uv2.y) > 0.0 &&
            UvArea(p.u, p.v, q.u, q.v, s.u, s.v) == 0.0) {
            continue;
        }
        if (!faces.insert(FaceKey(a, b, c)).second) {
            continue;
        }
        out.faces.push_back({{a, b, c}, faceMaterial[uFace]});
    }
    return out;
}

void CLOD_Generator::GenerateLODPrefab(HOBJECT hObject, float f, const char *szFile) {
    if (!hObject || hObject->m_Type != OT_MESH || !szFile) {
        return;
    }
    const EMesh *pMesh = hObject->GetMesh();
    if (!pMesh) {
        g_Console.Print("ERROR #1 in CLOD_Generator::GenerateLODPrefab()");
        return;
    }
    const strmesh *pRecord = pMesh->GetMeshRecord();
    if (!pRecord || !pRecord->m_pMesh) {
        g_Console.Print("ERROR #2 in CLOD_Generator::GenerateLODPrefab()");
        return;
    }
    // Must follow the null checks above, because it reads the mesh. A mesh over the limits writes
    // no file and prints nothing.
    if (!FitsWorkTables(*pRecord)) {
        return;
    }
    EDITOR_CreateXFile::CreateXFile(szFile, Simplify(*pRecord->m_pMesh, *pRecord, f));
}
