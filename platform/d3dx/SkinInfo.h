// platform/d3dx/SkinInfo.h: how bones move the vertices of a mesh, and the mesh they skin
//
// A skinned mesh is drawn in bone combinations: every combination is a run of faces of one
// material whose vertices are moved by at most the palette's number of bones, and its vertices
// name their bones by their place in that palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx/XMesh.h"

namespace plat {

// The one vertex of skinned meshes: 76 bytes, the layout the skinning vertex programs read.
struct SkinnedVertex {
    Vec3 position;
    float weights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint8_t indices[4] = {0, 0, 0, 0}; // into the palette of the vertex's combination
    Vec3 normal;
    Vec3 tangent;
    Vec3 binormal;
    Vec2 uv;
};
static_assert(sizeof(SkinnedVertex) == 76);
static_assert(offsetof(SkinnedVertex, weights) == 12 && offsetof(SkinnedVertex, indices) == 28 &&
              offsetof(SkinnedVertex, normal) == 32 && offsetof(SkinnedVertex, tangent) == 44 &&
              offsetof(SkinnedVertex, binormal) == 56 && offsetof(SkinnedVertex, uv) == 68);

constexpr uint32_t NO_BONE = 0xffffffff;
constexpr int MAX_VERTEX_INFLUENCES = 4;

struct BoneCombination {
    uint32_t uAttribId = 0; // the material
    uint32_t uFaceStart = 0;
    uint32_t uFaceCount = 0;
    uint32_t uVertexStart = 0;
    uint32_t uVertexCount = 0;
    std::vector<uint32_t> boneIds; // one per palette entry; NO_BONE where unused
};

// Faces are sorted by combination, and the attribute of a face is its combination's index.
struct SkinnedMesh {
    std::vector<SkinnedVertex> vertices;
    std::vector<uint32_t> indices; // three to a face
    std::vector<uint32_t> attributes;
    std::vector<BoneCombination> combinations;
    uint32_t uMaxVertexInfluences = 0;

    size_t GetFaceCount() const { return attributes.size(); }
};

struct BoneInfluence {
    uint32_t uBone = 0;
    float fWeight = 0.0f;
};

class SkinInfo {
public:
    // The bones of a file's mesh; their vertices are those of the file, before any was split.
    SkinInfo(uint32_t uFileVertices, std::vector<BoneWeights> bones);

    // One bone that moves every vertex with its full weight.
    static SkinInfo OneBone(uint32_t uFileVertices, const std::string &sBoneName);

    uint32_t GetNumBones() const { return static_cast<uint32_t>(m_Bones.size()); }
    const std::string &GetBoneName(uint32_t uBone) const { return m_Bones[uBone].sBoneName; }
    const Mat4 &GetBoneOffsetMatrix(uint32_t uBone) const { return m_Bones[uBone].offset; }
    uint32_t GetFileVertexCount() const { return m_uFileVertices; }

    // Weights below it do not count.
    void SetMinBoneInfluence(float fWeight) { m_fMinInfluence = fWeight; }

    // The most bones that move one file vertex, over all of them.
    uint32_t GetMaxVertexInfluences() const;

    // The strongest bones of a file vertex, at most four, strongest first, with weights that
    // add up to 1; none for a vertex that no bone moves.
    std::vector<BoneInfluence> GetVertexInfluences(uint32_t uFileVertex) const;

    // Splits the faces of each material, in order, into combinations of at most uPaletteSize
    // bones, and copies their vertices into each combination that uses them. The weights keep
    // all four influences. False, with the reason, for a palette smaller than a face needs or
    // a mesh whose vertices do not come from this skin's file vertices.
    bool ConvertToIndexedBlendedMesh(const LoadedMesh &source, uint32_t uPaletteSize,
                                     SkinnedMesh *pMesh, std::string *psError) const;

private:
    uint32_t m_uFileVertices;
    std::vector<BoneWeights> m_Bones;
    float m_fMinInfluence = 0.0f;
    std::vector<std::vector<BoneInfluence>> m_VertexBones; // per file vertex, all of them
};

// The number of file vertices a loaded mesh was made from.
uint32_t CountFileVertices(const LoadedMesh &mesh);

// Drops the faces that use a vertex twice, and every face after the first on the same three
// vertices. False, with the reason, when no face is left.
bool CleanSkinnedMesh(SkinnedMesh *pMesh, std::string *psError);

// Vertices of one combination that are equal in every byte become one; unused ones go. The
// combinations' vertex ranges follow.
void WeldSkinnedVertices(SkinnedMesh *pMesh);

// Indices in range, at least one face, and each combination one unbroken run of faces and
// vertices. False with the reason otherwise.
bool ValidateSkinnedMesh(const SkinnedMesh &mesh, std::string *psError);

// The tangent of every vertex is its direction of growing texture v, summed over its faces,
// made perpendicular to its normal and normalised; normals and binormals are kept.
void ComputeSkinnedTangents(SkinnedMesh *pMesh);

} // namespace plat
