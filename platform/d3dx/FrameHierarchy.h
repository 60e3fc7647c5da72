// platform/d3dx/FrameHierarchy.h: the frames of a ".x" file, with their meshes and skins, built
// through the caller's own allocator
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/d3dx/SkinInfo.h"
#include "platform/d3dx/XMesh.h"

namespace plat {

// What the allocator's calls answer: 0 for success, the rest failures.
using HierarchyResult = int32_t;
constexpr HierarchyResult HIERARCHY_OK = 0;
constexpr HierarchyResult HIERARCHY_FAIL = static_cast<int32_t>(0x80004005);
constexpr HierarchyResult HIERARCHY_OUT_OF_MEMORY = static_cast<int32_t>(0x8007000E);

struct MeshContainer;

// A frame's children form a list through their siblings. Allocators derive their own frames.
struct Frame {
    virtual ~Frame() = default;

    std::string sName;
    Mat4 transform; // relative to the parent
    MeshContainer *pMeshContainer = nullptr;
    Frame *pSibling = nullptr;
    Frame *pFirstChild = nullptr;
};

// The meshes of one frame form a list through pNext. Allocators derive their own containers.
struct MeshContainer {
    virtual ~MeshContainer() = default;

    std::string sName;
    std::shared_ptr<const LoadedMesh> pMesh;
    std::vector<Material> materials;
    std::vector<uint32_t> adjacency; // three to a face
    std::shared_ptr<const SkinInfo> pSkinInfo;
    MeshContainer *pNext = nullptr;
};

// The loader asks for every frame and mesh it meets and gives them back to be destroyed.
class AllocateHierarchy {
public:
    virtual HierarchyResult CreateFrame(const char *szName, Frame **ppNewFrame) = 0;
    // pSkinInfo is null for a mesh that the file gives no bones.
    virtual HierarchyResult CreateMeshContainer(const char *szName,
                                                const std::shared_ptr<const LoadedMesh> &pMesh,
                                                std::span<const Material> materials,
                                                std::span<const uint32_t> adjacency,
                                                const std::shared_ptr<const SkinInfo> &pSkinInfo,
                                                MeshContainer **ppNewMeshContainer) = 0;
    virtual HierarchyResult DestroyFrame(Frame *pFrame) = 0;
    virtual HierarchyResult DestroyMeshContainer(MeshContainer *pMeshContainer) = 0;

protected:
    ~AllocateHierarchy() = default;
};

// Reads szFile from the data folder szFolder ("" for the current one) without making that folder
// current, and builds its frames in file order. The root is that of ReadFrameHierarchy. Any
// refusal of the file or the allocator leaves nothing behind, with the reason in *psError.
XResult LoadMeshHierarchyFromX(const char *szFolder, const char *szFile,
                               AllocateHierarchy *pAllocator, Frame **ppRoot, std::string *psError);

// The same from the bytes of a file.
XResult BuildMeshHierarchy(std::span<const char> file, const char *szName,
                           AllocateHierarchy *pAllocator, Frame **ppRoot, std::string *psError);

// The first frame of exactly that name: the frame itself, then its children, then its siblings.
Frame *FrameFind(Frame *pRoot, const char *szName);

// Gives the frame, its siblings, their children and all their meshes back to the allocator.
void FrameDestroy(Frame *pRoot, AllocateHierarchy *pAllocator);

// The frames under the root, siblings of the root included.
int CountFrames(const Frame *pRoot);

} // namespace plat
