/*
 * Turns the frame tree of a ".x" file into linked Frame and MeshContainer objects that the
 * caller's allocator creates. The bytes become an XFileTree, then a tree of XFrame, which
 * BuildFrame walks depth first, calling BuildMeshes for each frame before its children. Each
 * object is linked in as soon as it exists, so after a failure one FrameDestroy from the root
 * gives back all that was made.
 */
#include "platform/d3dx/FrameHierarchy.h"

#include "platform/d3dx/MeshOperations.h"
#include "platform/os/File.h"

namespace plat {

namespace {

// When the mesh cannot be cloned, each index gets an entry saying that there is no neighbour, and
// the load goes on.
std::vector<uint32_t> MeshAdjacency(const LoadedMesh &loaded) {
    Mesh mesh;
    if (!CloneToPxMesh(loaded, &mesh)) {
        return std::vector<uint32_t>(loaded.indices.size(), NO_NEIGHBOUR);
    }
    return GenerateAdjacency(mesh, 0.0f);
}

std::shared_ptr<const SkinInfo> MakeSkinInfo(const LoadedMesh &mesh) {
    if (!mesh.bSkinned || mesh.bones.empty()) {
        return nullptr;
    }
    return std::make_shared<const SkinInfo>(CountFileVertices(mesh), mesh.bones);
}

HierarchyResult BuildMeshes(const XFrame &source, AllocateHierarchy *pAllocator, Frame *pFrame,
                            std::string *psError) {
    // The slot where the next container goes. The list so keeps file order, and those already made
    // stay within reach of FrameDestroy when a later one is refused.
    MeshContainer **ppLast = &pFrame->pMeshContainer;
    for (const LoadedMesh &loaded : source.meshes) {
        // A copy, as the source tree is a local of BuildMeshHierarchy and the container may
        // outlive it.
        auto pMesh = std::make_shared<const LoadedMesh>(loaded);
        const std::vector<uint32_t> adjacency = MeshAdjacency(loaded);
        MeshContainer *pContainer = nullptr;
        const HierarchyResult result =
            pAllocator->CreateMeshContainer(loaded.sName.c_str(), pMesh, loaded.materials,
                                            adjacency, MakeSkinInfo(loaded), &pContainer);
        // Success without a container counts as a failure too; a failure code from the allocator
        // is passed on unchanged.
        if (result != HIERARCHY_OK || !pContainer) {
            *psError =
                "the mesh \"" + loaded.sName + "\" of frame \"" + source.sName + "\" was refused";
            return result != HIERARCHY_OK ? result : HIERARCHY_FAIL;
        }
        *ppLast = pContainer;
        ppLast = &pContainer->pNext;
    }
    return HIERARCHY_OK;
}

// The new frame is linked in before its meshes and children are built, so a failure below it
// leaves one tree for FrameDestroy.
HierarchyResult BuildFrame(const XFrame &source, AllocateHierarchy *pAllocator, Frame **ppSlot,
                           std::string *psError) {
    Frame *pFrame = nullptr;
    HierarchyResult result = pAllocator->CreateFrame(source.sName.c_str(), &pFrame);
    if (result != HIERARCHY_OK || !pFrame) {
        *psError = "the frame \"" + source.sName + "\" was refused";
        return result != HIERARCHY_OK ? result : HIERARCHY_FAIL;
    }
    *ppSlot = pFrame;
    pFrame->transform = source.transform;
    result = BuildMeshes(source, pAllocator, pFrame, psError);
    Frame **ppChild = &pFrame->pFirstChild;
    for (size_t i = 0; result == HIERARCHY_OK && i < source.children.size(); i++) {
        result = BuildFrame(source.children[i], pAllocator, ppChild, psError);
        // Moves on only past a child that was made. One that failed further down is linked
        // already, and its result ends the loop.
        if (*ppChild) {
            ppChild = &(*ppChild)->pSibling;
        }
    }
    return result;
}

} // namespace

XResult BuildMeshHierarchy(std::span<const char> file, const char *szName,
                           AllocateHierarchy *pAllocator, Frame **ppRoot, std::string *psError) {
    *ppRoot = nullptr;
    const std::optional<XFileTree> tree = ReadXFile(file, szName, psError);
    XFrame root;
    if (!tree || !ReadFrameHierarchy(*tree, szName, &root, psError)) {
        return XResult::InvalidData;
    }
    Frame *pRoot = nullptr;
    std::string sReason;
    if (BuildFrame(root, pAllocator, &pRoot, &sReason) != HIERARCHY_OK) {
        *psError = std::string(szName) + ": " + sReason;
        // pRoot holds the part that was built, or null when the root itself was refused, for which
        // FrameDestroy does nothing.
        FrameDestroy(pRoot, pAllocator);
        return XResult::InvalidData;
    }
    *ppRoot = pRoot;
    return XResult::Ok;
}

XResult LoadMeshHierarchyFromX(const char *szFolder, const char *szFile,
                               AllocateHierarchy *pAllocator, Frame **ppRoot,
                               std::string *psError) {
    *ppRoot = nullptr;
    const std::string sPath =
        szFolder && *szFolder ? std::string(szFolder) + "\\" + szFile : std::string(szFile);
    const std::optional<std::string> file = ReadWholeFile(sPath.c_str());
    if (!file) {
        *psError = sPath + ": the file cannot be read";
        // Tells an unreadable file apart from one with bad contents, which ends as InvalidData.
        return XResult::InvalidCall;
    }
    return BuildMeshHierarchy(std::span(*file), sPath.c_str(), pAllocator, ppRoot, psError);
}

Frame *FrameFind(Frame *pRoot, const char *szName) {
    // The loop runs along the siblings and only children recurse, so the call depth follows the
    // depth of the tree. A null name finds nothing.
    for (Frame *pFrame = pRoot; pFrame && szName; pFrame = pFrame->pSibling) {
        if (pFrame->sName == szName) {
            return pFrame;
        }
        if (Frame *pFound = FrameFind(pFrame->pFirstChild, szName)) {
            return pFound;
        }
    }
    return nullptr;
}

void FrameDestroy(Frame *pRoot, AllocateHierarchy *pAllocator) {
    while (pRoot) {
        // Links are read before the object holding them is destroyed, and children and meshes go
        // before their frame.
        Frame *pNextSibling = pRoot->pSibling;
        FrameDestroy(pRoot->pFirstChild, pAllocator);
        for (MeshContainer *pContainer = pRoot->pMeshContainer; pContainer;) {
            MeshContainer *pNext = pContainer->pNext;
            pAllocator->DestroyMeshContainer(pContainer);
            pContainer = pNext;
        }
        pAllocator->DestroyFrame(pRoot);
        pRoot = pNextSibling;
    }
}

int CountFrames(const Frame *pRoot) {
    int iCount = 0;
    for (const Frame *pFrame = pRoot; pFrame; pFrame = pFrame->pSibling) {
        // A root with two children, one of which has a child of its own, counts 4.
        iCount += 1 + CountFrames(pFrame->pFirstChild);
    }
    return iCount;
}

} // namespace plat
