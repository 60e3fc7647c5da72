// characters/SkinMesh.h: the render object of a character: its skeleton, sockets, hit shapes and
// animation
//
// Every instance points to the base of its model, which all instances of that model share, and
// keeps its own table of nodes, one per frame in the frames' numbering, so a parent always comes
// before its children.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "characters/SkinMeshAnimation.h"
#include "characters/SkinMeshCollision.h"
#include "characters/SkinMeshNode.h"
#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"

class ECharacterRagDoll;
class ESkinMeshBase;
struct strEffect;
struct strSkinMeshSocket;

constexpr int MAX_NUM_ATTRIBUTE_GROUPS = 50;
constexpr int MAX_BONE_SLOTS = 50;
constexpr int NUM_RAG_DOLL_BONES = 27;

// The bones of a biped, in the slots of the bone table.
enum EBoneSlot : int {
    BONE_BIP01,
    BONE_PELVIS,
    BONE_SPINE,
    BONE_SPINE1,
    BONE_SPINE2,
    BONE_L_THIGH,
    BONE_R_THIGH,
    BONE_R_CALF,
    BONE_R_FOOT,
    BONE_L_CALF = 11,
    BONE_L_FOOT,
    BONE_NECK = 15,
    BONE_HEAD,
    BONE_HEADNUB,
    BONE_L_CLAVICLE,
    BONE_R_CLAVICLE,
    BONE_R_UPPERARM,
    BONE_R_FOREARM,
    BONE_R_HAND,
    BONE_L_UPPERARM,
    BONE_L_FOREARM,
    BONE_L_HAND,
};

// One mesh of the instance's model, with a palette for every bone combination.
struct strSkinMeshMeshEntry {
    int iNode = 0;
    const struct strSkinMeshContainer *pMeshContainer = nullptr;
    std::vector<std::vector<plat::Mat4>> pBoneMatrices; // [combination][palette entry]
};

// Engine objects of these kinds are never animated nor drawn, or rest while hidden in a race.
constexpr uint32_t KIND_NEVER_ANIMATED = 1024;
constexpr uint32_t KIND_RESTS_WHEN_HIDDEN_A = 64;
constexpr uint32_t KIND_RESTS_WHEN_HIDDEN_B = 256;
constexpr uint32_t LAST_LEVEL_FRAME_HIDDEN_ANIMATED = 350;

constexpr int MAX_TEXTURE_PAIRS = 32;
constexpr int MAX_SKIN_TEXTURE_NAME_PAIR = 256;

// The animation an instance plays: it blends in from the pose the nodes held, then runs.
struct strAnimChannel {
    int iAnimation = -1;                              // slot in the base's table
    const strSkinMeshAnimation *pAnimation = nullptr; // that slot's, while the base lives
    strAnimSampling sampling; // loop, time, finished, loop counts, local time
    double dStep = 0.0;       // how far the time went in the last frame
    double dBlendTotal = 0.0;
    double dBlendRemaining = 0.0;
    char szName[MAX_SKIN_ANIMATION_NAME] = "";
};

enum EChannelState : int {
    CHANNEL_NONE = 0,
    CHANNEL_RUNNING = 1,
    CHANNEL_BLENDING_IN = 4,
};

class ESkinMesh : plat::NoCopy {
public:
    ESkinMesh();
    ~ESkinMesh();

    void Create(const char *szFileName); // success shows in IsCreated
    void Release();
    bool IsCreated() const { return m_bCreated; }
    const char *GetFileName() const { return m_sFileName.c_str(); }
    float GetRange() const { return m_fRadius; }
    ESkinMeshBase *GetBase() const { return m_pBase; }
    void SetBase(ESkinMeshBase *pBase) { m_pBase = pBase; }

    void SetPosition(const DV *pvPos);
    void SetOrientation(const EOrientation *pOrientation);
    void SetScale(const DV *pvScale);
    void GetPosition(DV *pvPos) const { *pvPos = m_vPosition; }
    void GetOrientation(EOrientation *pOrientation) const { *pOrientation = m_Orientation; }
    void GetScale(DV *pvScale) const { *pvScale = m_vScale; }

    // ---- The animation channel
    // The slot of the animation among the model's, then the common ones, loaded on first use;
    // -1 when neither offers it.
    int FindAnimationAndLoadIfNotPresent(const char *szName);
    // Blends from the present pose into the animation's first over the blend time, then runs
    // it. -1, leaving the channel be, for a name that is not found; 0 for a null one.
    int SetAnimation(const char *szName, bool bLoop, double dBlendTime);
    // Runs the animation from its start at once; an unknown name changes nothing.
    void StartAnimation(const char *szName, bool bLoop);
    bool IsAnimationFinished() const;
    // Advances the animation by the engine's frame time and poses the nodes.
    void Update();
    // Advances by the given frame time without asking the object; Update's work.
    void Advance(double dFrameTime);
    EChannelState GetChannelState() const { return m_eChannelState; }

    // ---- Matrices and drawing
    // Node world matrices, bone palettes, hit shapes and bounds from the current pose.
    void UpdateMatrices();
    // The groups of every mesh of that material whose texture is the one given.
    void RenderSubsets(TextureID textureID, uint32_t uAttribId, strEffect *pEffect);

    bool GetSocket(const char *szName, DV *pvPos, EOrientation *pOrientation) const;
    const strSkinMeshNode *FindNode(const char *szName) const;
    void RefreshLinkFields();
    bool CheckRagDollNodes() const;
    // The first of the bones a rag doll needs that the skeleton lacks, or null; says nothing.
    const char *FindMissingRagDollNode() const;
    // Null when the model's "death" folder gave none.
    ECharacterRagDoll *GetRagDoll() const { return m_pRagDoll.get(); }
    void WakeRagDoll();
    // The character falls as its rag doll from the pose it has: from now on its updates step
    // the rag doll and pose the skeleton after it, until the rag doll comes to rest. False
    // without a rag doll or a skeleton that can carry one.
    bool StartRagDoll();
    bool IsRagDollDriven() const { return m_bRagDollDriven; }

    int GetNumNodes() const { return static_cast<int>(m_Nodes.size()); }
    const strSkinMeshNode &GetNode(int i) const { return m_Nodes[i]; }
    strSkinMeshNode &EditNode(int i) { return m_Nodes[i]; } // for the rag doll's values
    const std::vector<strSkinMeshMeshEntry> &GetMeshes() const { return m_Meshes; }
    const strSkinMeshNode *GetBoneSlot(int iSlot) const { return m_pBones[iSlot]; }
    const strSkinMeshHitShapes &GetHitShapes() const { return m_HitShapes; }
    const strAnimChannel &GetChannel() const { return m_Channel; }
    void GetBounds(DV *pvMin, DV *pvMax) const {
        *pvMin = m_vMin;
        *pvMax = m_vMax;
    }
    const plat::Mat4 &GetWorldMatrix() const { return m_mWorld; }

    HOBJECT m_hObject = nullptr;
    bool m_bAdvance = true; // while clear the animation stands at m_dHeldTime
    double m_dHeldTime = 0.0;

private:
    void FillNodesTable(const strSkinFrame *pFrame, int iParent, int iDepth);
    void CreateMeshEntries();
    void FillBoneTable();
    void CopySockets();
    void StartDefaultAnimation();
    bool ResetChannelTo(const char *szName, bool bLoop, double dBlendTime);
    bool SharesNodesWith(const strSkinMeshAnimation &animation) const;
    void BeginBlend();
    void BlendStep(double dFrameTime);
    void SampleStep(double dFrameTime);
    void PoseFromLinkFields();
    void ApplyRootRotation();
    void LoadTextures();
    const char *ChooseTextureVariant(const char *szName, int *piPick);
    void UpdateWorldMatrix();
    void FreeInstanceData();
    void CreateRagDoll();

    std::string m_sFileName;
    int m_iAktNodeIdx = 0;
    ESkinMeshBase *m_pBase = nullptr;
    strAnimChannel m_Channel;
    std::vector<strSkinMeshNode> m_Nodes;
    std::vector<strSkinMeshMeshEntry> m_Meshes;
    std::unique_ptr<strSkinMeshSocket> m_pSockets;
    strSkinMeshHitShapes m_HitShapes;
    DV m_vPosition;
    EOrientation m_Orientation;
    DV m_vScale{1.0f, 1.0f, 1.0f};
    bool m_bCreated = false;
    float m_fRadius = 64.0f;
    DV m_vMin, m_vMax;
    plat::Mat4 m_mWorld;
    const strSkinMeshNode *m_pBones[MAX_BONE_SLOTS] = {};
    EChannelState m_eChannelState = CHANNEL_NONE;
    char m_szTextureNames[MAX_TEXTURE_PAIRS][MAX_SKIN_TEXTURE_NAME_PAIR] = {};
    char m_szTextureVariants[MAX_TEXTURE_PAIRS][MAX_SKIN_TEXTURE_NAME_PAIR] = {};
    int m_iNumTexturePairs = 0;
    std::unique_ptr<ECharacterRagDoll> m_pRagDoll;
    bool m_bRagDollDriven = false;
};
