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

class ESkinMeshBase;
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
    BONE_HEAD = 16,
};

// One mesh of the instance's model, with a palette for every bone combination.
struct strSkinMeshMeshEntry {
    int iNode = 0;
    const struct strSkinMeshContainer *pMeshContainer = nullptr;
    std::vector<std::vector<plat::Mat4>> pBoneMatrices; // [combination][palette entry]
};

// The animation an instance plays. Blending between animations is not done yet.
struct strAnimChannel {
    const strSkinMeshAnimation *pAnimation = nullptr;
    strAnimSampling sampling;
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

    // Finds the animation among the model's, then the common ones, loading it on first use.
    void SetAnimation(const char *szName, bool bLoop, float fBlendTime);
    bool IsAnimationFinished() const;
    // Advances the animation by the engine's frame time and poses the nodes.
    void Update();
    // Advances by the given time; Update's work.
    void Advance(double dSeconds);
    // Node world matrices, bone palettes, hit shapes and bounds from the current pose.
    void UpdateMatrices();

    bool GetSocket(const char *szName, DV *pvPos, EOrientation *pOrientation) const;
    const strSkinMeshNode *FindNode(const char *szName) const;
    void RefreshLinkFields();
    bool CheckRagDollNodes() const;

    int GetNumNodes() const { return static_cast<int>(m_Nodes.size()); }
    const strSkinMeshNode &GetNode(int i) const { return m_Nodes[i]; }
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
    void PoseFromLinkFields();
    void UpdateWorldMatrix();
    void FreeInstanceData();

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
};
