/*
 * Repairs, welds, checks and reorders indexed triangle meshes and derives their adjacency,
 * attribute table and tangent frames. Adjacency is found by position, so faces can be neighbours
 * without sharing vertex numbers, while the search for bowties also asks for a shared vertex
 * number. Repair and check both rest on that pair of tests. Steps that drop or renumber vertices
 * rewrite the indices with them, and the attribute table is built last because it records face and
 * vertex spans. Indices are 16-bit, so a repair that needs too many vertices fails instead of
 * wrapping.
 */
#include "platform/d3dx/MeshOperations.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include <meshoptimizer.h>

namespace plat {

namespace {

// Lies above any 16-bit index. It marks a vertex with no new number yet, and also a vertex that no
// face has given an attribute.
constexpr uint32_t NO_VERTEX = 0xffffffff;

uint32_t Corner(const Mesh &mesh, size_t uFace, int iCorner) {
    return mesh.indices[uFace * 3 + iCorner];
}

bool IsWithin(const Vec3 &a, const Vec3 &b, float fEpsilon) {
    return std::abs(a.x - b.x) <= fEpsilon && std::abs(a.y - b.y) <= fEpsilon &&
           std::abs(a.z - b.z) <= fEpsilon;
}

// Points in cubes of the epsilon's side, so that a point is only compared with those of the 27
// cubes around its own. The cubes sit in an open-addressed table, each the head of a list of its
// points: welding asks for 27 cubes a vertex, and a general hash map spent most of the build there.
class PointGrid {
public:
    // The lower bound on the side keeps an epsilon of 0 from dividing by zero. The slot count
    // starts at a power of two and only doubles, because FindSlot masks with the size less one.
    explicit PointGrid(float fEpsilon) : m_fCell(std::max(fEpsilon, 1e-6f)) { m_Slots.resize(64); }

    void Add(const Vec3 &v, uint32_t uId) {
        // At most half the slots are used, so a probe is sure to meet a free one. With 64 slots
        // and 32 cubes in use, 33 * 2 is above 64 and the table doubles. This comes before the
        // lookup because growing moves the slots.
        if ((m_uUsed + 1) * 2 > m_Slots.size()) {
            Grow();
        }
        const uint64_t uKey = GetKey(Cell(v.x), Cell(v.y), Cell(v.z));
        Slot &slot = m_Slots[FindSlot(uKey)];
        if (slot.uHead == NO_POINT) {
            slot.uKey = uKey;
            m_uUsed++;
        }
        if (uId >= m_Next.size()) {
            m_Next.resize(uId + 1, NO_POINT);
        }
        // The new point becomes the head of its cube's list, so visits run from the latest to the
        // earliest. An id may be added once only, or its link would be overwritten.
        m_Next[uId] = slot.uHead;
        slot.uHead = uId;
    }

    // Gives candidates, not matches: the cubes reach further than the epsilon, and cubes with the
    // same key share one list. Callers therefore test the distance themselves, and must not rely
    // on the order or on meeting a point just once.
    template <typename Visit>
    void VisitNear(const Vec3 &v, Visit visit) const {
        const int64_t x = Cell(v.x), y = Cell(v.y), z = Cell(v.z);
        for (int64_t dz = -1; dz <= 1; dz++) {
            for (int64_t dy = -1; dy <= 1; dy++) {
                for (int64_t dx = -1; dx <= 1; dx++) {
                    const Slot &slot = m_Slots[FindSlot(GetKey(x + dx, y + dy, z + dz))];
                    for (uint32_t uId = slot.uHead; uId != NO_POINT; uId = m_Next[uId]) {
                        visit(uId);
                    }
                }
            }
        }
    }

private:
    static constexpr uint32_t NO_POINT = 0xffffffff;
    struct Slot {
        uint64_t uKey = 0;
        uint32_t uHead = NO_POINT; // no point: the slot is free
    };

    int64_t Cell(float f) const {
        // Rounding down keeps cubes equally wide across zero: with a side of 0.5, -0.2 falls in
        // cube -1, where truncation would put it in cube 0. Values that are not finite go to cube
        // 0, and the clamp keeps the conversion and the neighbour steps within int64_t.
        const double fCell = std::floor(double(f) / m_fCell);
        return std::isfinite(fCell) ? static_cast<int64_t>(std::clamp(fCell, -1e15, 1e15)) : 0;
    }
    // The products wrap, and different cubes may get the same key. That costs extra candidates but
    // loses no point.
    static uint64_t GetKey(int64_t x, int64_t y, int64_t z) {
        return uint64_t(x) * 73856093u ^ uint64_t(y) * 19349663u ^ uint64_t(z) * 83492791u;
    }
    // The slot of that key, or the free one where it would go.
    size_t FindSlot(uint64_t uKey) const {
        const size_t uMask = m_Slots.size() - 1;
        // The multiplication spreads the key and the shift takes its better mixed bits. Collisions
        // step on to the next slot; since slots are not freed again, a free one ends the search
        // for certain.
        size_t uSlot = static_cast<size_t>((uKey * 0x9E3779B97F4A7C15ull) >> 24) & uMask;
        while (m_Slots[uSlot].uHead != NO_POINT && m_Slots[uSlot].uKey != uKey) {
            uSlot = (uSlot + 1) & uMask;
        }
        return uSlot;
    }
    void Grow() {
        std::vector<Slot> old(m_Slots.size() * 2);
        // After the swap the member is the larger, empty table. Only the list heads are placed
        // anew; the links in m_Next go by point id and stay valid.
        old.swap(m_Slots);
        for (const Slot &slot : old) {
            if (slot.uHead != NO_POINT) {
                m_Slots[FindSlot(slot.uKey)] = slot;
            }
        }
    }

    float m_fCell;
    std::vector<Slot> m_Slots;
    size_t m_uUsed = 0;
    std::vector<uint32_t> m_Next; // by point: the next point of its cube
};

struct PositionKey {
    bool operator==(const PositionKey &) const = default;

    uint32_t bits[3];
};

struct PositionKeyHash {
    size_t operator()(const PositionKey &key) const {
        return (size_t(key.bits[0]) * 73856093u) ^ (size_t(key.bits[1]) * 19349663u) ^
               (size_t(key.bits[2]) * 83492791u);
    }
};

// Equal positions give equal keys; -0 counts as 0.
PositionKey GetPositionKey(const Vec3 &v) {
    PositionKey key;
    for (int i = 0; i < 3; i++) {
        const float f = v[i] == 0.0f ? 0.0f : v[i];
        std::memcpy(&key.bits[i], &f, 4);
    }
    return key;
}

// For every vertex, the first vertex at its position within the epsilon.
std::vector<uint32_t> FindPositionGroups(const Mesh &mesh, float fEpsilon) {
    std::vector<uint32_t> groups(mesh.vertices.size());
    if (fEpsilon == 0.0f) {
        std::unordered_map<PositionKey, uint32_t, PositionKeyHash> firsts;
        firsts.reserve(mesh.vertices.size());
        for (uint32_t v = 0; v < mesh.vertices.size(); v++) {
            // try_emplace leaves an existing entry alone, so later vertices at the same position
            // get the number of the first.
            groups[v] =
                firsts.try_emplace(GetPositionKey(mesh.vertices[v].position), v).first->second;
        }
        return groups;
    }
    PointGrid grid(fEpsilon);
    for (uint32_t v = 0; v < mesh.vertices.size(); v++) {
        const Vec3 &position = mesh.vertices[v].position;
        uint32_t uGroup = v;
        grid.VisitNear(position, [&](uint32_t uOther) {
            if (uOther < uGroup && IsWithin(mesh.vertices[uOther].position, position, fEpsilon)) {
                uGroup = uOther;
            }
        });
        groups[v] = uGroup;
        // Only the first vertex of a group enters the grid, so groups don't chain. With an epsilon
        // of 1 and x at 0, 0.8 and 1.6, the second joins the first, but the third is 1.6 away from
        // it and starts its own.
        if (uGroup == v) {
            grid.Add(position, v);
        }
    }
    return groups;
}

// The faces of every vertex, in face order, all in one array.
struct VertexFaces {
    std::span<const uint32_t> Of(uint32_t v) const {
        return {faces.data() + offsets[v], faces.data() + offsets[v + 1]};
    }

    std::vector<uint32_t> offsets; // one more than there are vertices
    std::vector<uint32_t> faces;
};

// A counting sort by vertex; the indices must be within the vertex array. Counts go one place
// further on, so the running sum turns them into starts: faces (0, 1, 2) and (2, 1, 3) give the
// offsets 0, 1, 3, 5, 6, and vertex 2 finds faces 0 and 1 at places 3 and 4.
VertexFaces FindVertexFaces(const Mesh &mesh) {
    VertexFaces found;
    found.offsets.assign(mesh.vertices.size() + 1, 0);
    for (const uint16_t uIndex : mesh.indices) {
        found.offsets[uIndex + 1]++;
    }
    std::partial_sum(found.offsets.begin(), found.offsets.end(), found.offsets.begin());
    found.faces.resize(mesh.indices.size());
    std::vector<uint32_t> next(found.offsets.begin(), found.offsets.end() - 1);
    for (uint32_t i = 0; i < mesh.indices.size(); i++) {
        found.faces[next[mesh.indices[i]]++] = i / 3;
    }
    return found;
}

// The root of a union-find set. Each step also points the entry at its grandparent, which shortens
// later searches.
uint32_t FindRoot(std::vector<uint32_t> &parents, uint32_t u) {
    while (parents[u] != u) {
        u = parents[u] = parents[parents[u]];
    }
    return u;
}

// The fans of faces around vertex v, as the first face of each face's fan: faces are joined by an
// edge that has v at one end.
void FindFans(const Mesh &mesh, const std::vector<uint32_t> &adjacency, uint32_t v,
              std::span<const uint32_t> faces, std::vector<uint32_t> *pFans) {
    std::vector<uint32_t> &fans = *pFans;
    fans.resize(faces.size());
    std::iota(fans.begin(), fans.end(), 0u);
    for (size_t i = 0; i < faces.size(); i++) {
        const uint32_t f = faces[i];
        for (int e = 0; e < 3; e++) {
            // Edge e runs from corner e to the next corner, the same numbering as in the
            // adjacency.
            const bool bTouches = Corner(mesh, f, e) == v || Corner(mesh, f, (e + 1) % 3) == v;
            const uint32_t uNeighbour = adjacency[f * 3 + e];
            if (!bTouches || uNeighbour == NO_NEIGHBOUR) {
                continue;
            }
            // Neighbours are matched by position, so the face across the edge may use another
            // vertex at the same place. Such a face isn't in the list of v and doesn't join the
            // fan.
            const auto it = std::ranges::find(faces, uNeighbour);
            if (it != faces.end()) {
                const uint32_t a = FindRoot(fans, static_cast<uint32_t>(i));
                const uint32_t b = FindRoot(fans, static_cast<uint32_t>(it - faces.begin()));
                // The smaller root wins, so a fan is named by the place in the list, not the face
                // number, of its first face. The fan of the list's first face is therefore 0,
                // which callers test for.
                fans[std::max(a, b)] = std::min(a, b);
            }
        }
    }
    for (size_t i = 0; i < faces.size(); i++) {
        fans[i] = FindRoot(fans, static_cast<uint32_t>(i));
    }
}

void DropFaces(Mesh *pMesh, const std::vector<bool> &drop) {
    size_t uKept = 0;
    for (size_t f = 0; f < pMesh->GetFaceCount(); f++) {
        if (drop[f]) {
            continue;
        }
        // Kept faces move down in place; uKept is at most f, so no unread face is overwritten. The
        // vertices and the attribute table are left alone.
        std::copy_n(&pMesh->indices[f * 3], 3, &pMesh->indices[uKept * 3]);
        pMesh->attributes[uKept++] = pMesh->attributes[f];
    }
    pMesh->indices.resize(uKept * 3);
    pMesh->attributes.resize(uKept);
}

bool IsIndexDegenerate(const Mesh &mesh, size_t f) {
    const uint32_t a = Corner(mesh, f, 0), b = Corner(mesh, f, 1), c = Corner(mesh, f, 2);
    return a == b || b == c || a == c;
}

void DropDegenerateFaces(Mesh *pMesh) {
    std::vector<bool> drop(pMesh->GetFaceCount());
    for (size_t f = 0; f < drop.size(); f++) {
        drop[f] = IsIndexDegenerate(*pMesh, f);
    }
    DropFaces(pMesh, drop);
}

// A mesh that is full keeps the vertex shared, and CleanMesh then refuses it.
uint16_t CopyVertex(Mesh *pMesh, uint32_t v) {
    // The highest index given out is 65534. Growing past the limit is the signal of failure, since
    // the return value can't show it.
    if (pMesh->vertices.size() >= MAX_MESH_VERTICES) {
        pMesh->vertices.push_back(pMesh->vertices[v]); // only counted
        return static_cast<uint16_t>(v);
    }
    pMesh->vertices.push_back(pMesh->vertices[v]);
    return static_cast<uint16_t>(pMesh->vertices.size() - 1);
}

// A face on the same three vertices as an earlier one, wound the other way, takes copies of them:
// two faces back to back on shared vertices make the edges between them ambiguous.
void SeparateBackToBackFaces(Mesh *pMesh) {
    std::unordered_map<uint64_t, uint32_t> firstFaces;
    for (uint32_t f = 0; f < pMesh->GetFaceCount(); f++) {
        uint32_t sorted[3] = {Corner(*pMesh, f, 0), Corner(*pMesh, f, 1), Corner(*pMesh, f, 2)};
        std::sort(sorted, sorted + 3);
        // The sorted corners make the key independent of winding and starting corner. Indices have
        // 16 bits, so the three fields don't overlap.
        const uint64_t uKey = uint64_t(sorted[0]) << 32 | sorted[1] << 16 | sorted[2];
        const auto [it, bNew] = firstFaces.try_emplace(uKey, f);
        if (bNew) {
            continue;
        }
        // The other winding puts the first face's corner 1 right after its corner 0 here.
        const uint32_t uFirst = it->second;
        const uint16_t *pCorners = pMesh->indices.data() + f * 3;
        // With the first face (0, 1, 2) and this one (0, 2, 1), iAt is 0 and the corner two places
        // on is 1, the first face's corner 1, so the winding is reversed. The same winding would
        // have 2 there, and the face keeps its vertices. The three corners must differ, which is
        // why degenerate faces go first.
        const int iAt = static_cast<int>(
            std::find(pCorners, pCorners + 3, Corner(*pMesh, uFirst, 0)) - pCorners);
        if (Corner(*pMesh, f, (iAt + 2) % 3) == Corner(*pMesh, uFirst, 1)) {
            for (int c = 0; c < 3; c++) {
                pMesh->indices[f * 3 + c] = CopyVertex(pMesh, Corner(*pMesh, f, c));
            }
        }
    }
}

// A bowtie is a vertex where fans of faces meet without a common edge. The first fan keeps the
// vertex and each further fan gets one copy of it. Adjacency and face lists can be made once up
// front: splitting v changes only the corners that hold v, so the lists of later vertices still
// hold.
void SplitBowties(Mesh *pMesh) {
    const std::vector<uint32_t> adjacency = GenerateAdjacency(*pMesh, 0.0f);
    const VertexFaces vertexFaces = FindVertexFaces(*pMesh);
    // The count is taken before copies are added. A copy serves a single fan and needs no visit.
    const uint32_t uVertices = static_cast<uint32_t>(pMesh->vertices.size());
    std::vector<uint32_t> fans;
    std::vector<std::pair<uint32_t, uint16_t>> copies; // by fan
    for (uint32_t v = 0; v < uVertices; v++) {
        const std::span<const uint32_t> faces = vertexFaces.Of(v);
        FindFans(*pMesh, adjacency, v, faces, &fans);
        copies.clear();
        for (size_t i = 0; i < faces.size(); i++) {
            if (fans[i] == 0) {
                continue;
            }
            auto it = std::ranges::find(copies, fans[i], &std::pair<uint32_t, uint16_t>::first);
            if (it == copies.end()) {
                copies.emplace_back(fans[i], CopyVertex(pMesh, v));
                it = copies.end() - 1;
            }
            for (int c = 0; c < 3; c++) {
                uint16_t &uIndex = pMesh->indices[faces[i] * 3 + c];
                uIndex = uIndex == v ? it->second : uIndex;
            }
        }
    }
}

// Keeps the vertices that faces use, in the order they are first used.
void CompactVertices(Mesh *pMesh) {
    // Indices 7, 3, 7 become 0, 1, 0. Any array made earlier by vertex number no longer fits
    // afterwards.
    std::vector<uint32_t> remap(pMesh->vertices.size(), NO_VERTEX);
    std::vector<PxVertex> vertices;
    for (uint16_t &uIndex : pMesh->indices) {
        if (remap[uIndex] == NO_VERTEX) {
            remap[uIndex] = static_cast<uint32_t>(vertices.size());
            vertices.push_back(pMesh->vertices[uIndex]);
        }
        uIndex = static_cast<uint16_t>(remap[uIndex]);
    }
    pMesh->vertices = std::move(vertices);
}

std::vector<uint32_t> GetVertexAttributes(const Mesh &mesh) {
    std::vector<uint32_t> attributes(mesh.vertices.size(), NO_VERTEX);
    for (size_t i = 0; i < mesh.indices.size(); i++) {
        uint32_t &uAttribute = attributes[mesh.indices[i]];
        // Where faces of several attributes share a vertex, the first face decides.
        uAttribute = uAttribute == NO_VERTEX ? mesh.attributes[i / 3] : uAttribute;
    }
    return attributes;
}

bool IsSameVertex(const PxVertex &a, const PxVertex &b) {
    // The fields fill the 64 bytes without padding, so comparing bytes is sound. It is stricter
    // than ==, as 0 and -0 differ.
    return std::memcmp(&a, &b, sizeof(PxVertex)) == 0;
}

} // namespace

// The result has three entries for each face: entry f * 3 + e is the face across the edge from
// corner e to the next, or NO_NEIGHBOUR. Two edges pair up only when they run in opposite
// directions between the same two position groups.
std::vector<uint32_t> GenerateAdjacency(const Mesh &mesh, float fEpsilon) {
    const std::vector<uint32_t> groups = FindPositionGroups(mesh, fEpsilon);
    const size_t uEdges = mesh.GetFaceCount() * 3;
    // Every edge by the groups at its ends, so that an edge and its reverse sort side by side.
    struct HalfEdge {
        uint64_t uKey;
        uint32_t uEdge;
    };
    std::vector<HalfEdge> edges;
    edges.reserve(uEdges);
    for (uint32_t e = 0; e < uEdges; e++) {
        const uint32_t a = groups[mesh.indices[e]];
        const uint32_t b = groups[mesh.indices[e % 3 == 2 ? e - 2 : e + 1]];
        // An edge whose ends fall into one group has no length at this epsilon and stays without a
        // neighbour.
        if (a != b) {
            edges.push_back({uint64_t(a) << 32 | b, e});
        }
    }
    std::ranges::sort(edges, [](const HalfEdge &x, const HalfEdge &y) {
        // Equal keys are ordered by edge number, so the pairing is the same on every run.
        return x.uKey != y.uKey ? x.uKey < y.uKey : x.uEdge < y.uEdge;
    });
    std::vector<uint32_t> adjacency(uEdges, NO_NEIGHBOUR);
    std::vector<bool> paired(uEdges);
    for (const HalfEdge &edge : edges) {
        if (paired[edge.uEdge]) {
            continue;
        }
        // Swapping the halves gives the reverse edge: from group 2 to 5 the key is
        // 0x0000000200000005, and its reverse is 0x0000000500000002.
        const uint64_t uReverse = edge.uKey << 32 | edge.uKey >> 32;
        auto it = std::ranges::lower_bound(edges, uReverse, {}, &HalfEdge::uKey);
        for (; it != edges.end() && it->uKey == uReverse; ++it) {
            // Where more than two faces meet at an edge, the first free edge of another face is
            // taken and both are marked. An entry is thus set at most once, and neighbours name
            // each other.
            if (!paired[it->uEdge] && it->uEdge / 3 != edge.uEdge / 3) {
                adjacency[edge.uEdge] = it->uEdge / 3;
                adjacency[it->uEdge] = edge.uEdge / 3;
                paired[edge.uEdge] = paired[it->uEdge] = true;
                break;
            }
        }
    }
    return adjacency;
}

// The order matters: separating faces needs three distinct corners, and the bowtie search must see
// the vertices that separation made. Both repairs can add vertices, so the limit is checked after
// them. On failure the mesh stays as far changed as it got.
bool CleanMesh(Mesh *pMesh, std::string *psError) {
    DropDegenerateFaces(pMesh);
    if (pMesh->GetFaceCount() == 0) {
        *psError = "the mesh has no faces";
        return false;
    }
    SeparateBackToBackFaces(pMesh);
    SplitBowties(pMesh);
    if (pMesh->vertices.size() > MAX_MESH_VERTICES) {
        *psError = "the repaired mesh has more than 65535 vertices";
        return false;
    }
    return true;
}

void WeldVertices(Mesh *pMesh, const WeldEpsilons &epsilons) {
    std::vector<PxVertex> &vertices = pMesh->vertices;
    // Taken before any index changes, because the loop below compares attributes by the old vertex
    // numbers.
    const std::vector<uint32_t> attributes = GetVertexAttributes(*pMesh);
    std::vector<uint32_t> remap(vertices.size());
    PointGrid grid(epsilons.fPosition);
    std::vector<uint32_t> near;
    for (uint32_t v = 0; v < vertices.size(); v++) {
        // The kept vertices near enough, lowest first: the first gives the position; of those at
        // that position, the first with a near normal gives the normal. Those lie in the cubes
        // around this vertex too.
        near.clear();
        grid.VisitNear(vertices[v].position, [&](uint32_t uOther) {
            if (IsWithin(vertices[uOther].position, vertices[v].position, epsilons.fPosition)) {
                near.push_back(uOther);
            }
        });
        std::ranges::sort(near);
        remap[v] = v;
        if (near.empty()) {
            grid.Add(vertices[v].position, v);
            continue;
        }
        PxVertex &vertex = vertices[v];
        // Snapping happens even if the vertices don't merge in the end: with an epsilon of 0.01,
        // an x of 1.005 near a kept 1.000 becomes 1.000, which closes the gap between faces.
        vertex.position = vertices[near[0]].position;
        const auto itNormal = std::ranges::find_if(near, [&](uint32_t uOther) {
            return vertices[uOther].position == vertex.position &&
                   IsWithin(vertices[uOther].normal, vertex.normal, epsilons.fNormal);
        });
        if (itNormal != near.end()) {
            vertex.normal = vertices[*itNormal].normal;
        }
        // Merging needs every byte equal after snapping, and the same attribute. A vertex with
        // another uv or colour is kept and enters the grid at its snapped position. As the grid
        // holds kept vertices only, remap leads to its target in one step.
        const auto itSame = std::ranges::find_if(near, [&](uint32_t uOther) {
            return IsSameVertex(vertices[uOther], vertex) && attributes[uOther] == attributes[v];
        });
        if (itSame != near.end()) {
            remap[v] = *itSame;
        } else {
            grid.Add(vertex.position, v);
        }
    }
    for (uint16_t &uIndex : pMesh->indices) {
        uIndex = static_cast<uint16_t>(remap[uIndex]);
    }
    // Merged corners can leave a face with the same vertex twice. Such faces go first, so that
    // vertices used by them alone are dropped as well.
    DropDegenerateFaces(pMesh);
    CompactVertices(pMesh);
}

bool ValidateMesh(const Mesh &mesh, std::string *psError) {
    if (mesh.GetFaceCount() == 0 || mesh.indices.size() != mesh.GetFaceCount() * 3) {
        *psError = "the mesh has no faces";
        return false;
    }
    // This must come before the adjacency and the face lists, which use the indices to address
    // arrays without a check.
    for (size_t i = 0; i < mesh.indices.size(); i++) {
        if (mesh.indices[i] >= mesh.vertices.size()) {
            *psError = "face " + std::to_string(i / 3) + " uses vertex " +
                       std::to_string(mesh.indices[i]) + " past the " +
                       std::to_string(mesh.vertices.size());
            return false;
        }
    }
    const std::vector<uint32_t> adjacency = GenerateAdjacency(mesh, 0.0f);
    const VertexFaces vertexFaces = FindVertexFaces(mesh);
    std::vector<uint32_t> fans;
    for (uint32_t v = 0; v < mesh.vertices.size(); v++) {
        FindFans(mesh, adjacency, v, vertexFaces.Of(v), &fans);
        // A fan other than 0 means that the faces around the vertex fall into separate parts. A
        // vertex without faces has no fans and passes.
        if (std::ranges::any_of(fans, [](uint32_t uFan) { return uFan != 0; })) {
            *psError = "vertex " + std::to_string(v) + " is a bowtie";
            return false;
        }
    }
    return true;
}

void OptimizeMesh(Mesh *pMesh, uint32_t uFlags) {
    if (uFlags & OPTIMIZE_ATTRIBUTE_SORT) {
        std::vector<uint32_t> order(pMesh->GetFaceCount());
        std::iota(order.begin(), order.end(), 0u);
        // The sort is stable, so faces of one attribute keep their order. The copy of the mesh
        // below is needed because faces would otherwise be overwritten before they are read.
        std::ranges::stable_sort(order, {}, [&](uint32_t f) { return pMesh->attributes[f]; });
        const Mesh source = *pMesh;
        for (size_t i = 0; i < order.size(); i++) {
            std::copy_n(&source.indices[order[i] * 3], 3, &pMesh->indices[i * 3]);
            pMesh->attributes[i] = source.attributes[order[i]];
        }
    }
    if (uFlags & OPTIMIZE_VERTEX_CACHE) {
        // Within each run of one attribute, so that the sort stays.
        for (size_t uStart = 0; uStart < pMesh->GetFaceCount();) {
            size_t uEnd = uStart;
            while (uEnd < pMesh->GetFaceCount() &&
                   pMesh->attributes[uEnd] == pMesh->attributes[uStart]) {
                uEnd++;
            }
            uint16_t *pIndices = &pMesh->indices[uStart * 3];
            // Only the order of triangles within the run changes. The attributes need no move, as
            // they are equal throughout the run.
            meshopt_optimizeVertexCache(pIndices, pIndices, (uEnd - uStart) * 3,
                                        pMesh->vertices.size());
            uStart = uEnd;
        }
    }
    // Vertices are numbered by first use, so this waits for the final face order, and the table
    // waits for the final vertex numbers.
    CompactVertices(pMesh);
    BuildAttributeTable(pMesh);
}

// Faces must already be grouped by attribute, since a second run of an id would replace the range
// of the first. Attributes 0, 0, 2 with uAttributeCount 2 give three ranges, the one for id 1 with
// no faces.
void BuildAttributeTable(Mesh *pMesh) {
    uint32_t uCount = pMesh->uAttributeCount;
    for (const uint32_t uAttribute : pMesh->attributes) {
        uCount = std::max(uCount, uAttribute + 1);
    }
    pMesh->attributeTable.assign(uCount, {});
    for (uint32_t a = 0; a < uCount; a++) {
        pMesh->attributeTable[a].uAttribId = a;
    }
    for (size_t f = 0; f < pMesh->GetFaceCount();) {
        AttributeRange &range = pMesh->attributeTable[pMesh->attributes[f]];
        range.uFaceStart = static_cast<uint32_t>(f);
        uint32_t uLow = UINT32_MAX, uHigh = 0;
        for (; f < pMesh->GetFaceCount() && pMesh->attributes[f] == range.uAttribId; f++) {
            for (int c = 0; c < 3; c++) {
                uLow = std::min<uint32_t>(uLow, Corner(*pMesh, f, c));
                uHigh = std::max<uint32_t>(uHigh, Corner(*pMesh, f, c));
            }
        }
        range.uFaceCount = static_cast<uint32_t>(f) - range.uFaceStart;
        range.uVertexStart = uLow;
        // The span includes both ends: lowest corner 4 and highest 9 give start 4 and count 6. It
        // may contain vertices that this range doesn't use.
        range.uVertexCount = uHigh - uLow + 1;
    }
}

// Sums the texture gradients of the faces at each vertex, then makes them perpendicular to the
// normal and to each other. The stored normal itself is not changed.
void ComputeTangentFrame(Mesh *pMesh) {
    std::vector<Vec3> tangents(pMesh->vertices.size()), binormals(pMesh->vertices.size());
    for (size_t f = 0; f < pMesh->GetFaceCount(); f++) {
        const PxVertex &a = pMesh->vertices[Corner(*pMesh, f, 0)];
        const PxVertex &b = pMesh->vertices[Corner(*pMesh, f, 1)];
        const PxVertex &c = pMesh->vertices[Corner(*pMesh, f, 2)];
        const Vec3 e1 = b.position - a.position, e2 = c.position - a.position;
        const float du1 = b.uv.x - a.uv.x, dv1 = b.uv.y - a.uv.y;
        const float du2 = c.uv.x - a.uv.x, dv2 = c.uv.y - a.uv.y;
        // Solves e1 = du1 * T + dv1 * B and e2 = du2 * T + dv2 * B. With uv (0, 0), (1, 0) and (0,
        // 1) the determinant is 1, so T is e1 and B is e2.
        const float fDeterminant = du1 * dv2 - du2 * dv1;
        if (fDeterminant == 0.0f) {
            continue; // no texture gradient on this face
        }
        const Vec3 tangent = (e1 * dv2 - e2 * dv1) / fDeterminant;
        const Vec3 binormal = (e2 * du1 - e1 * du2) / fDeterminant;
        for (int i = 0; i < 3; i++) {
            tangents[Corner(*pMesh, f, i)] += tangent;
            binormals[Corner(*pMesh, f, i)] += binormal;
        }
    }
    for (size_t v = 0; v < pMesh->vertices.size(); v++) {
        PxVertex &vertex = pMesh->vertices[v];
        const Vec3 n = Normalize(vertex.normal);
        Vec3 t = Normalize(tangents[v] - n * Dot(n, tangents[v]));
        // No tangent is left when no face gave a gradient or the sum lies along the normal. Any
        // direction across the normal then serves; X is used unless the normal is nearly parallel
        // to it, where the cross product would be close to zero.
        if (t == Vec3() && n != Vec3()) {
            t = Normalize(Cross(std::abs(n.x) < 0.9f ? AXIS_X : AXIS_Y, n));
            t = Normalize(t - n * Dot(n, t));
        }
        // The binormal comes from its own sum, not from a cross product, so mirrored texture
        // coordinates keep their handedness. The cross product only steps in when nothing is left
        // of the sum.
        Vec3 b = Normalize(binormals[v] - n * Dot(n, binormals[v]) - t * Dot(t, binormals[v]));
        if (b == Vec3()) {
            b = Normalize(Cross(n, t));
        }
        vertex.tangent = t;
        vertex.binormal = b;
    }
}

} // namespace plat
