// platform/d3dx/XMesh.h: the meshes and frames of ".x" files
#pragma once

#include <span>

#include "platform/d3dx/Matrix.h"
#include "platform/d3dx/Mesh.h"
#include "platform/d3dx/XFile.h"

namespace plat {

// What a loading answers; the numbers are those that log lines print.
enum class XResult : uint32_t {
    Ok = 0,
    InvalidCall = 0x8876086C, // no such file, or it cannot be read
    InvalidData = 0x88760B59, // the file breaks the format
};

enum VertexComponent : uint32_t {
    COMPONENT_NORMAL = 1,
    COMPONENT_UV = 2,
    COMPONENT_COLOR = 4,
    COMPONENT_TANGENT = 8,
    COMPONENT_BINORMAL = 16,
    COMPONENT_TESS_FACTOR = 32,
};

struct SkinHeader {
    uint32_t uMaxWeightsPerVertex = 0;
    uint32_t uMaxWeightsPerFace = 0;
    uint32_t uBones = 0;
};

// One bone's share of a mesh; the vertices are those of the file, before any was split.
struct BoneWeights {
    std::string sBoneName;
    std::vector<uint32_t> vertices;
    std::vector<float> weights;
    Mat4 offset;
};

// A mesh as a file gives it, with 32-bit indices. A file vertex used with different normals is
// split, so sourceVertices tells for every vertex the file vertex it came from. What the file does
// not give is zero, but the colour, which is PxVertex::DEFAULT_COLOR.
struct LoadedMesh {
    std::string sName; // of the Mesh object; empty when merged
    std::vector<PxVertex> vertices;
    std::vector<uint32_t> indices; // three to a face; polygons become fans
    std::vector<uint32_t> attributes;
    std::vector<Material> materials;
    uint32_t uComponents = 0; // VertexComponent flags
    std::vector<uint32_t> sourceVertices;

    bool bSkinned = false;
    SkinHeader skinHeader;
    std::vector<BoneWeights> bones;
};

struct XFrame {
    std::string sName;
    Mat4 transform; // relative to the parent
    std::vector<XFrame> children;
    std::vector<LoadedMesh> meshes;
};

// One Mesh object in its own space. False, with the reason in *psError, for a count larger than
// its data, an index past what it indexes, or a missing material.
bool ReadMeshObject(const XData &mesh, const XFileTree &tree, const char *szFile, LoadedMesh *pMesh,
                    std::string *psError);

// Every mesh of the file, each placed by the frames above it, merged into one with the materials
// of all of them.
XResult ReadMeshFromX(std::span<const char> file, const char *szName, LoadedMesh *pMesh,
                      std::string *psError);
// From a data path; a failure is logged.
XResult LoadMeshFromX(const char *szPath, LoadedMesh *pMesh);

// A single top-level frame is the root; otherwise an unnamed root holds the top-level frames and
// meshes in file order.
bool ReadFrameHierarchy(const XFileTree &tree, const char *szFile, XFrame *pRoot,
                        std::string *psError);

// To the engine's vertex and 16-bit indices; false for more than MAX_MESH_VERTICES vertices.
bool CloneToPxMesh(const LoadedMesh &loaded, Mesh *pMesh);

enum class XSaveFormat { Text, Binary, CompressedBinary };

// The mesh with its normals, texture coordinates, colours, tangents, binormals and tessellation
// factors, and its materials with their textures; then the extra objects, whose templates are
// declared with the GUIDs given.
struct XExtraTemplate {
    const char *szName;
    const char *szGuid;
};
std::string WriteMeshToX(const Mesh &mesh, std::span<const Material> materials, XSaveFormat format,
                         std::span<const XExtraTemplate> templates = {},
                         std::span<const XData> extraObjects = {});
// Through a temporary file; a failure is logged and answers false.
bool SaveMeshToX(const char *szPath, const Mesh &mesh, std::span<const Material> materials,
                 XSaveFormat format, std::span<const XExtraTemplate> templates = {},
                 std::span<const XData> extraObjects = {});

} // namespace plat
