// characters/SkinMeshBase.h: what all instances of one skinned model share
//
// A model is named by the path of its ".x" file; the folder before the last backslash may hold
// the "animations" tree, "animations\animations_desc.txt", "sockets.txt", "collisions.txt" or
// "physics.txt", and the "death" files of the rag doll.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "characters/SkinMeshAnimation.h"
#include "characters/SkinMeshCollision.h"
#include "platform/d3dx/FrameHierarchy.h"
#include "platform/gfx/Buffer.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/os/NoCopy.h"
#include "platform/os/StringMap.h"
#include "render/TextureID.h"

constexpr int MAX_ANIMATIONS_IN_SKINMESHBASE = 1000;
constexpr int MAX_ANIMATION_NAMES_SCANNED = 999;
constexpr int MAX_ANIMATION_NAME_BLOCK = 130;
constexpr int MAX_SKINMESH_PATH = 1024;
constexpr int MAX_SKINMESH_FILE_NAME = 256;
constexpr int MAX_SKINMESH_FOLDER = 768;
constexpr int MAX_SKINMESH_VARIANTS = 20;
constexpr int MAX_PALETTE_MATRICES = 64;
constexpr int MAX_SKIN_TEXTURE_NAME = 256;
constexpr int MAX_SKIN_SOCKET_NAME = 64;
constexpr int MAX_DESC_LINE = 2000;

class ERagDollDesc;
class ESkinMesh;
struct strSkinMeshNode;

// A frame with its number, which is its node's index in every instance.
struct strSkinFrame : plat::Frame {
    plat::Mat4 mCombined; // read by nothing
    int iFrameIdx = 0;
};

struct strSkinMeshContainer : plat::MeshContainer {
    uint32_t uNumTextures = 0; // the materials the file gave
    std::vector<std::array<char, MAX_SKIN_TEXTURE_NAME>> textureNames;
    const std::vector<TextureID> *pTextureIDs = nullptr; // the drawing instance's, during a draw
    std::shared_ptr<const plat::LoadedMesh> pSourceMesh;
    plat::SkinnedMesh skinnedMesh; // what is drawn
    uint32_t uNumAttributeGroups = 0;
    uint32_t uMaxVertexInfluences = 0;
    std::vector<plat::Mat4> boneOffsets;
    uint32_t uPaletteSize = 0;
    uint32_t uNumBones = 0;
    std::vector<int> tBonesIndexes; // the node of every bone
    // The drawing instance's palettes, one per combination, and its world matrix, during a draw.
    const std::vector<std::vector<plat::Mat4>> *pBoneMatrices = nullptr;
    const plat::Mat4 *pWorldMatrix = nullptr;
    bool bGeneratedSkin = false;
    // The skinned mesh on the card, made at its first draw.
    gfx::Ref<gfx::VertexBuffer> pDeviceVertices;
    gfx::Ref<gfx::IndexBuffer> pDeviceIndices;
    gfx::Ref<gfx::VertexDeclaration> pDeviceDeclaration;
    bool bDeviceRefused = false;    // said once, never tried again
    bool bPaletteOverLimit = false; // said once; drawn at rest

    const std::vector<plat::BoneCombination> &GetBoneCombinations() const {
        return skinnedMesh.combinations;
    }
};

struct strAnimationDesc {
    char szName[MAX_SKIN_ANIMATION_NAME] = "";
    float fPitch = 0.0f; // degrees
    float fYaw = 0.0f;
    float fRoll = 0.0f;
    double dSpeed = 0.0;
    plat::Mat4 mRotation;
};

struct strEffect;
struct strSkinMeshNode;

struct strSkinMeshSocket {
    char szName[MAX_SKIN_SOCKET_NAME] = "";
    char szNodeName[MAX_NODE_NAME] = "";
    const strSkinMeshNode *pNode = nullptr; // an instance's; null in the base's copy
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float rx = 0.0f, ry = 0.0f, rz = 0.0f; // degrees
    std::unique_ptr<strSkinMeshSocket> pNext;
};

struct strAnimationName {
    char sz[MAX_ANIMATION_NAME_BLOCK] = "";
};

// A table of animation names found in a folder tree.
struct strAnimationNames {
    int iCount = 0;
    std::unique_ptr<strAnimationName> names[MAX_ANIMATIONS_IN_SKINMESHBASE];

    void Clear();
    bool Contains(const char *szName) const;
};

// A table of animation slots; a slot below the count may be empty.
struct strAnimationSlots {
    int iCount = 0;
    strSkinMeshAnimation *slots[MAX_ANIMATIONS_IN_SKINMESHBASE] = {};

    strSkinMeshAnimation *Find(const char *szName) const;
};

class ESkinMeshAllocateHierarchy final : public plat::AllocateHierarchy {
public:
    plat::HierarchyResult CreateFrame(const char *szName, plat::Frame **ppNewFrame) override;
    plat::HierarchyResult
    CreateMeshContainer(const char *szName, const std::shared_ptr<const plat::LoadedMesh> &pMesh,
                        std::span<const plat::Material> materials,
                        std::span<const uint32_t> adjacency,
                        const std::shared_ptr<const plat::SkinInfo> &pSkinInfo,
                        plat::MeshContainer **ppNewMeshContainer) override;
    plat::HierarchyResult DestroyFrame(plat::Frame *pFrame) override;
    plat::HierarchyResult DestroyMeshContainer(plat::MeshContainer *pMeshContainer) override;
};

extern ESkinMeshAllocateHierarchy g_SkinMeshAllocateHierarchy;

class ESkinMeshBase : plat::NoCopy {
public:
    ESkinMeshBase() = default;
    ~ESkinMeshBase();

    bool Create(const char *szPath);
    void Destroy(); // refused while shared

    plat::HierarchyResult GenerateSkinnedMesh(strSkinMeshContainer *pContainer);
    plat::HierarchyResult SetupBoneMatrixPointers(plat::Frame *pFrame);
    void ApplyAnimationDesc(strSkinMeshAnimation *pAnimation) const;

    // The groups of that material whose texture is the one given, with the palettes and
    // texture ids the drawing instance has pointed the container at.
    void DrawMeshContainer(strSkinMeshContainer *pContainer, TextureID textureID,
                           uint32_t uAttribId, strEffect *pEffect) const;

    // The folder walks of animation files. Names and slots ignore case.
    static void ScanAnimationNames(const char *szFolder, strAnimationNames *pNames,
                                   char *szDefaultName);
    static int SearchAndLoadAnimation___START(const char *szFolder, const char *szName,
                                              strAnimationSlots *pSlots);
    static int FindFreeAnimationSlot(strAnimationSlots *pSlots);

    // Whether a file name counts as an animation, and the animation name it gives.
    static bool IsAnimationFile(const char *szFileName);
    static bool EndsInDefault(const char *szFileName);

    bool IsCreated() const { return m_bCreated; }
    const char *GetPath() const { return m_szPath; }
    const char *GetFileName() const { return m_szFileName; }
    const char *GetFolder() const { return m_szFolder; }
    strSkinFrame *GetFrameRoot() const { return m_pFrameRoot; }
    const strSkinMeshSocket *GetSockets() const { return m_pSockets.get(); }
    const strCollisionDesc &GetCollisionDesc() const { return m_CollisionDesc; }
    const strAnimationNames &GetAnimationNames() const { return m_AnimationNames; }
    const char *GetDefaultAnimationName() const { return m_szDefaultAnimationName; }
    int GetNumDescs() const { return static_cast<int>(m_Descs.size()); }
    const strAnimationDesc &GetDesc(int i) const { return m_Descs[i]; }
    // The nodes of the model's instances by name, ignoring case: the first node of each name.
    // Every instance's table has the frames' order, so one index serves them all; it is made
    // from the first instance's table.
    void IndexNodeNames(std::span<const strSkinMeshNode> nodes);
    int FindNodeIndex(const char *szName) const; // -1 when no node has that name
    // The rag doll of the model's "death" folder, read with the first character that asks and
    // shared by all of them; null when the model has none.
    std::shared_ptr<const ERagDollDesc> ShareRagDollDesc(const ESkinMesh &character);
    uint32_t GetVariantCounter(int i) const { return m_uVariantCounters[i]; }
    uint32_t &EditVariantCounter(int i) { return m_uVariantCounters[i]; }

    uint32_t m_iReferenceCount = 0;
    strAnimationSlots m_Animations;

private:
    void ReadAnimationDescs();
    void ReadSockets();
    void ReadHitShapes();
    void ReportNameConflicts() const;
    std::string InFolder(const char *szName) const;

    bool m_bCreated = false;
    int m_iFrameCounter = 0;
    uint32_t m_uVariantCounters[MAX_SKINMESH_VARIANTS] = {};
    char m_szPath[MAX_SKINMESH_PATH] = "";
    char m_szFileName[MAX_SKINMESH_FILE_NAME] = "";
    char m_szFolder[MAX_SKINMESH_FOLDER] = "";
    strSkinFrame *m_pFrameRoot = nullptr;
    strAnimationNames m_AnimationNames;
    std::vector<strAnimationDesc> m_Descs; // at most MAX_ANIMATIONS_IN_SKINMESHBASE
    char m_szDefaultAnimationName[MAX_SKIN_ANIMATION_NAME] = "";
    std::unique_ptr<strSkinMeshSocket> m_pSockets; // reverse file order
    strCollisionDesc m_CollisionDesc;
    plat::StringMap<int> m_NodeIndices; // folded names
    bool m_bNodesIndexed = false;
    std::shared_ptr<const ERagDollDesc> m_pRagDollDesc;
    bool m_bRagDollDescRead = false;
};
