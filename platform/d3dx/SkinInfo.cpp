/*
 * Turns bone weights listed by bone into influences listed by vertex, and uses them to split a
 * loaded mesh into combinations: runs of faces that share an attribute and a palette of bones. The
 * influences are filtered and rescaled on request, and the conversion builds both palettes and
 * vertices from that result. The functions on SkinnedMesh then work in place and rely on the
 * layout the conversion leaves: faces in order of combination, and no vertex shared between two
 * combinations. Cleaning renews the face ranges that welding and validation read.
 */
#include "platform/d3dx/SkinInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

namespace plat {

// Where a bone's two lists differ in length, the surplus is ignored, as are vertices outside the
// file's range. The body reads m_Bones because the parameter has been moved from.
SkinInfo::SkinInfo(uint32_t uFileVertices, std::vector<BoneWeights> bones)
    : m_uFileVertices(uFileVertices), m_Bones(std::move(bones)), m_VertexBones(uFileVertices) {
    for (uint32_t b = 0; b < m_Bones.size(); b++) {
        const BoneWeights &bone = m_Bones[b];
        const size_t uCount = std::min(bone.vertices.size(), bone.weights.size());
        for (size_t i = 0; i < uCount; i++) {
            if (bone.vertices[i] < uFileVertices) {
                // Bones are visited in ascending order, so each vertex's list is in bone order;
                // this settles ties in GetVertexInfluences.
                m_VertexBones[bone.vertices[i]].push_back({b, bone.weights[i]});
            }
        }
    }
}

// Every vertex hangs on bone 0 with weight 1, so it has exactly one influence as long as
// m_fMinInfluence is at most 1.
SkinInfo SkinInfo::OneBone(uint32_t uFileVertices, const std::string &sBoneName) {
    BoneWeights bone;
    bone.sBoneName = sBoneName;
    for (uint32_t v = 0; v < uFileVertices; v++) {
        bone.vertices.push_back(v);
        bone.weights.push_back(1.0f);
    }
    return SkinInfo(uFileVertices, {std::move(bone)});
}

// Counts what is left after the filter and the cap, so the result never exceeds
// MAX_VERTEX_INFLUENCES and is 0 when no weight passes.
uint32_t SkinInfo::GetMaxVertexInfluences() const {
    size_t uMost = 0;
    for (uint32_t v = 0; v < m_uFileVertices; v++) {
        uMost = std::max(uMost, GetVertexInfluences(v).size());
    }
    return static_cast<uint32_t>(uMost);
}

// Drops weak influences, keeps the strongest and rescales them to a sum of 1. With a minimum of
// 0.1, weights 0.6, 0.2 and 0.05 become 0.75 and 0.25 if the cap allows two. A vertex out of range
// gives an empty list.
std::vector<BoneInfluence> SkinInfo::GetVertexInfluences(uint32_t uFileVertex) const {
    std::vector<BoneInfluence> influences;
    if (uFileVertex >= m_uFileVertices) {
        return influences;
    }
    for (const BoneInfluence &influence : m_VertexBones[uFileVertex]) {
        // NaN fails the test too.
        if (influence.fWeight > 0.0f && influence.fWeight >= m_fMinInfluence) {
            influences.push_back(influence);
        }
    }
    // The strongest come first so that the cut below removes the weakest; the stable sort keeps
    // equal weights in bone order, which makes the choice repeatable.
    std::ranges::stable_sort(influences, [](const BoneInfluence &a, const BoneInfluence &b) {
        return a.fWeight > b.fWeight;
    });
    if (influences.size() > MAX_VERTEX_INFLUENCES) {
        influences.resize(MAX_VERTEX_INFLUENCES);
    }
    float fSum = 0.0f;
    for (const BoneInfluence &influence : influences) {
        fSum += influence.fWeight;
    }
    // An empty list sums to 0, and an infinite weight passes the filter above; in both cases
    // dividing would be meaningless, so the weights stay as they are.
    if (fSum > 0.0f && std::isfinite(fSum)) {
        for (BoneInfluence &influence : influences) {
            influence.fWeight /= fSum;
        }
    }
    return influences;
}

namespace {

SkinnedVertex ToSkinned(const PxVertex &vertex) {
    SkinnedVertex skinned;
    skinned.position = vertex.position;
    skinned.normal = vertex.normal;
    skinned.tangent = vertex.tangent;
    skinned.binormal = vertex.binormal;
    skinned.uv = vertex.uv;
    return skinned;
}

// The bones of one face, without repeats.
std::set<uint32_t> FaceBones(const std::vector<std::vector<BoneInfluence>> &influences,
                             const uint32_t *pCorners) {
    std::set<uint32_t> bones;
    for (int c = 0; c < 3; c++) {
        for (const BoneInfluence &influence : influences[pCorners[c]]) {
            bones.insert(influence.uBone);
        }
    }
    return bones;
}

// A combination while it is being filled. A bone's position in the list becomes its palette index,
// and the faces are numbers in the source mesh.
struct Combination {
    uint32_t uAttribId = 0;
    std::vector<uint32_t> bones; // in the order they joined: the palette
    std::vector<size_t> faces;
};

} // namespace

// First deals all faces out to combinations, then writes them. A failure therefore leaves *pMesh
// without vertices, faces or combinations.
bool SkinInfo::ConvertToIndexedBlendedMesh(const LoadedMesh &source, uint32_t uPaletteSize,
                                           SkinnedMesh *pMesh, std::string *psError) const {
    *pMesh = {};
    // GetVertexInfluences would answer a foreign vertex with an empty list, so a mismatch has to
    // be caught here.
    if (source.sourceVertices.size() != source.vertices.size() ||
        std::ranges::any_of(source.sourceVertices,
                            [&](uint32_t v) { return v >= m_uFileVertices; })) {
        *psError = "the mesh's vertices do not come from the skin's " +
                   std::to_string(m_uFileVertices) + " vertices";
        return false;
    }
    std::vector<std::vector<BoneInfluence>> influences(source.vertices.size());
    // Starts at 1, so a mesh without any influences still reports one per vertex.
    uint32_t uMost = 1;
    for (size_t v = 0; v < source.vertices.size(); v++) {
        influences[v] = GetVertexInfluences(source.sourceVertices[v]);
        uMost = std::max(uMost, static_cast<uint32_t>(influences[v].size()));
    }
    pMesh->uMaxVertexInfluences = uMost;

    const size_t uFaces = source.attributes.size();
    // The ordered map makes combinations come out by ascending attribute, with the faces of one
    // attribute in their source order.
    std::map<uint32_t, std::vector<size_t>> facesByMaterial;
    for (size_t f = 0; f < uFaces; f++) {
        facesByMaterial[source.attributes[f]].push_back(f);
    }
    std::vector<Combination> combinations;
    for (const auto &[uAttribId, faces] : facesByMaterial) {
        Combination *pCurrent = nullptr;
        std::set<uint32_t> current;
        for (const size_t f : faces) {
            const std::set<uint32_t> faceBones = FaceBones(influences, &source.indices[f * 3]);
            // A face cannot be divided between palettes, so no grouping could help here.
            if (faceBones.size() > uPaletteSize) {
                *psError = "face " + std::to_string(f) + " needs " +
                           std::to_string(faceBones.size()) + " bones, the palette holds " +
                           std::to_string(uPaletteSize);
                return false;
            }
            std::set<uint32_t> joined = current;
            joined.insert(faceBones.begin(), faceBones.end());
            // Only the latest combination is tried. With a palette of 4 and bones 0, 1, 2 in it, a
            // face with bones 2 and 3 still joins; a following face with 3 and 4 would make five
            // and opens a new combination.
            if (!pCurrent || joined.size() > uPaletteSize) {
                // Growing the vector may move earlier combinations, so the pointer is replaced in
                // the same step and no older one is kept.
                pCurrent = &combinations.emplace_back();
                pCurrent->uAttribId = uAttribId;
                current.clear();
                joined = faceBones;
            }
            // Runs before current is replaced, since it needs the set without this face. New bones
            // go to the end, so palette positions already given stay put.
            for (const uint32_t uBone : faceBones) {
                if (!current.contains(uBone)) {
                    pCurrent->bones.push_back(uBone);
                }
            }
            current = std::move(joined);
            pCurrent->faces.push_back(f);
        }
    }

    for (const Combination &combination : combinations) {
        BoneCombination &out = pMesh->combinations.emplace_back();
        out.uAttribId = combination.uAttribId;
        out.uFaceStart = static_cast<uint32_t>(pMesh->attributes.size());
        out.uFaceCount = static_cast<uint32_t>(combination.faces.size());
        out.uVertexStart = static_cast<uint32_t>(pMesh->vertices.size());
        // The palette always has its full length; slots past the last bone keep NO_BONE.
        out.boneIds.assign(uPaletteSize, NO_BONE);
        std::unordered_map<uint32_t, uint8_t> paletteOf;
        for (size_t i = 0; i < combination.bones.size(); i++) {
            out.boneIds[i] = combination.bones[i];
            paletteOf[combination.bones[i]] = static_cast<uint8_t>(i);
        }
        // Begins empty for each combination: a source vertex used by two of them is copied into
        // both, because its bone indices refer to one palette.
        std::unordered_map<uint32_t, uint32_t> copyOf;
        // An output face's attribute is the number of its combination, no longer the source
        // attribute, which is kept in uAttribId. RecountFaces and ValidateSkinnedMesh depend on
        // this.
        const auto uIndex = static_cast<uint32_t>(pMesh->combinations.size() - 1);
        for (const size_t f : combination.faces) {
            for (int c = 0; c < 3; c++) {
                const uint32_t v = source.indices[f * 3 + c];
                const auto [it, bNew] =
                    copyOf.try_emplace(v, static_cast<uint32_t>(pMesh->vertices.size()));
                // The index was taken from the vertex count before this append, so it is the place
                // the new vertex lands in.
                if (bNew) {
                    SkinnedVertex &vertex =
                        pMesh->vertices.emplace_back(ToSkinned(source.vertices[v]));
                    for (size_t i = 0; i < influences[v].size(); i++) {
                        vertex.weights[i] = influences[v][i].fWeight;
                        vertex.indices[i] = paletteOf[influences[v][i].uBone];
                    }
                }
                pMesh->indices.push_back(it->second);
            }
            pMesh->attributes.push_back(uIndex);
        }
        out.uVertexCount = static_cast<uint32_t>(pMesh->vertices.size()) - out.uVertexStart;
    }
    return true;
}

// One more than the highest source number: sources 0, 4 and 2 give 5. Without source numbers, the
// mesh's own vertices are counted.
uint32_t CountFileVertices(const LoadedMesh &mesh) {
    uint32_t uCount = 0;
    for (const uint32_t v : mesh.sourceVertices) {
        uCount = std::max(uCount, v + 1);
    }
    return mesh.sourceVertices.empty() ? static_cast<uint32_t>(mesh.vertices.size()) : uCount;
}

namespace {

// Rebuilds the combinations' face ranges after faces went; their vertex ranges stay.
void RecountFaces(SkinnedMesh *pMesh) {
    for (BoneCombination &combination : pMesh->combinations) {
        combination.uFaceCount = 0;
    }
    uint32_t uStart = 0;
    for (uint32_t g = 0; g < pMesh->combinations.size(); g++) {
        pMesh->combinations[g].uFaceStart = uStart;
        // Counting from uStart gives a true range only while faces are in order of combination:
        // attributes 0, 0, 2 give counts 2, 0 and 1. An emptied combination stays, so the numbers
        // in the attributes remain valid.
        const auto uCount = static_cast<uint32_t>(
            std::count(pMesh->attributes.begin() + uStart, pMesh->attributes.end(), g));
        pMesh->combinations[g].uFaceCount = uCount;
        uStart += uCount;
    }
}

} // namespace

// Drops faces that use a vertex twice or repeat the vertices of an earlier face. The others keep
// their order, as RecountFaces needs. Vertices are not removed here, and when no face is left the
// mesh has already been emptied.
bool CleanSkinnedMesh(SkinnedMesh *pMesh, std::string *psError) {
    std::vector<uint32_t> indices;
    std::vector<uint32_t> attributes;
    std::set<std::array<uint32_t, 3>> seen;
    for (size_t f = 0; f < pMesh->GetFaceCount(); f++) {
        const uint32_t *pCorner = &pMesh->indices[f * 3];
        if (pCorner[0] == pCorner[1] || pCorner[1] == pCorner[2] || pCorner[0] == pCorner[2]) {
            continue;
        }
        std::array<uint32_t, 3> key{pCorner[0], pCorner[1], pCorner[2]};
        // Sorting makes the key blind to winding, so 3, 2, 1 counts as a repeat of 1, 2, 3 and
        // only the first is kept.
        std::ranges::sort(key);
        if (!seen.insert(key).second) {
            continue;
        }
        indices.insert(indices.end(), pCorner, pCorner + 3);
        attributes.push_back(pMesh->attributes[f]);
    }
    pMesh->indices = std::move(indices);
    pMesh->attributes = std::move(attributes);
    RecountFaces(pMesh);
    if (pMesh->attributes.empty()) {
        *psError = "no face is left";
        return false;
    }
    return true;
}

namespace {

// Stricter than comparing floats in one way: 0.0 and -0.0 differ here.
bool SameBytes(const SkinnedVertex &a, const SkinnedVertex &b) {
    return std::memcmp(&a, &b, sizeof(SkinnedVertex)) == 0;
}

// Reads the same bytes that SameBytes compares, so equal vertices hash alike, as unordered_map
// requires.
struct VertexBytesHash {
    size_t operator()(const SkinnedVertex &vertex) const {
        const auto *pBytes = reinterpret_cast<const unsigned char *>(&vertex);
        uint64_t uHash = 1469598103934665603ull;
        for (size_t i = 0; i < sizeof(SkinnedVertex); i++) {
            uHash = (uHash ^ pBytes[i]) * 1099511628211ull;
        }
        return static_cast<size_t>(uHash);
    }
};

struct VertexBytesEqual {
    bool operator()(const SkinnedVertex &a, const SkinnedVertex &b) const {
        return SameBytes(a, b);
    }
};

} // namespace

// Merges vertices equal in every byte and stores them in order of first use; those no face uses
// vanish. If corners use 5, 2 and 7, and 7 equals 5, they become 0, 1 and 0. Tangents count in the
// comparison, so computing them beforehand can keep vertices apart.
void WeldSkinnedVertices(SkinnedMesh *pMesh) {
    std::vector<SkinnedVertex> vertices;
    // NO_BONE serves here as the mark for a vertex that has no new place yet.
    std::vector<uint32_t> newIndex(pMesh->vertices.size(), NO_BONE);
    for (uint32_t g = 0; g < pMesh->combinations.size(); g++) {
        BoneCombination &combination = pMesh->combinations[g];
        // One map for each combination, since equal bytes under another palette may mean other
        // bones, and each vertex range has to stay contiguous.
        std::unordered_map<SkinnedVertex, uint32_t, VertexBytesHash, VertexBytesEqual> firstOf;
        const auto uStart = static_cast<uint32_t>(vertices.size());
        const uint32_t uFaceEnd = combination.uFaceStart + combination.uFaceCount;
        for (uint32_t f = combination.uFaceStart; f < uFaceEnd; f++) {
            for (int c = 0; c < 3; c++) {
                // The reference overwrites the old index in place, so each corner must be visited
                // once; overlapping face ranges would translate an index twice.
                uint32_t &uIndex = pMesh->indices[f * 3 + c];
                if (newIndex[uIndex] == NO_BONE) {
                    const SkinnedVertex &vertex = pMesh->vertices[uIndex];
                    const auto [it, bNew] =
                        firstOf.try_emplace(vertex, static_cast<uint32_t>(vertices.size()));
                    if (bNew) {
                        vertices.push_back(vertex);
                    }
                    newIndex[uIndex] = it->second;
                }
                uIndex = newIndex[uIndex];
            }
        }
        combination.uVertexStart = uStart;
        combination.uVertexCount = static_cast<uint32_t>(vertices.size()) - uStart;
    }
    pMesh->vertices = std::move(vertices);
}

// Stops at the first fault and names it. The combination number is tested before it is used to
// look up the ranges.
bool ValidateSkinnedMesh(const SkinnedMesh &mesh, std::string *psError) {
    if (mesh.attributes.empty() || mesh.indices.size() != mesh.attributes.size() * 3) {
        *psError = "the mesh has no faces";
        return false;
    }
    for (size_t f = 0; f < mesh.GetFaceCount(); f++) {
        const uint32_t g = mesh.attributes[f];
        if (g >= mesh.combinations.size()) {
            *psError = "face " + std::to_string(f) + " names combination " + std::to_string(g);
            return false;
        }
        const BoneCombination &combination = mesh.combinations[g];
        if (f < combination.uFaceStart || f >= combination.uFaceStart + combination.uFaceCount) {
            *psError = "face " + std::to_string(f) + " lies outside its combination";
            return false;
        }
        for (int c = 0; c < 3; c++) {
            const uint32_t v = mesh.indices[f * 3 + c];
            // The last test is needed as well, because a combination's range may itself reach past
            // the vertex array.
            if (v < combination.uVertexStart ||
                v >= combination.uVertexStart + combination.uVertexCount ||
                v >= mesh.vertices.size()) {
                *psError = "face " + std::to_string(f) + " uses vertex " + std::to_string(v) +
                           " outside its combination";
                return false;
            }
        }
    }
    return true;
}

// Sets each tangent to the direction in which the second texture coordinate, v, grows, summed over
// the vertex's faces; binormals are left alone. Edges (1,0,0) and (0,1,0) with texture steps (1,0)
// and (0,-1) give a determinant of -1 and the direction (0,-1,0).
void ComputeSkinnedTangents(SkinnedMesh *pMesh) {
    std::vector<Vec3> sums(pMesh->vertices.size());
    for (size_t f = 0; f < pMesh->GetFaceCount(); f++) {
        const uint32_t *pCorner = &pMesh->indices[f * 3];
        const SkinnedVertex &v0 = pMesh->vertices[pCorner[0]];
        const SkinnedVertex &v1 = pMesh->vertices[pCorner[1]];
        const SkinnedVertex &v2 = pMesh->vertices[pCorner[2]];
        const Vec3 vEdge1 = v1.position - v0.position;
        const Vec3 vEdge2 = v2.position - v0.position;
        const float fU1 = v1.uv.x - v0.uv.x;
        const float fV1 = v1.uv.y - v0.uv.y;
        const float fU2 = v2.uv.x - v0.uv.x;
        const float fV2 = v2.uv.y - v0.uv.y;
        const float fDet = fU1 * fV2 - fU2 * fV1;
        // A face without area in texture space has no such direction and adds nothing; dividing by
        // 0 would spoil the sums of all its corners.
        if (fDet == 0.0f || !std::isfinite(fDet)) {
            continue;
        }
        // dP/dV from P = P0 + u dP/dU + v dP/dV over the two edges.
        const Vec3 vAlongV = (vEdge2 * fU1 - vEdge1 * fU2) / fDet;
        for (int c = 0; c < 3; c++) {
            sums[pCorner[c]] += vAlongV;
        }
    }
    for (size_t v = 0; v < pMesh->vertices.size(); v++) {
        SkinnedVertex &vertex = pMesh->vertices[v];
        const Vec3 vNormal = Normalize(vertex.normal);
        // Takes out the part along the normal: a sum of (0,3,4) with normal (0,0,1) leaves
        // (0,3,0), so the tangent is (0,1,0).
        vertex.tangent = Normalize(sums[v] - vNormal * Dot(sums[v], vNormal));
    }
}

} // namespace plat
