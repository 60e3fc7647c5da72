/*
 * Gives one character its own nodes, bone palettes, sockets, hit shapes and rag doll from a mesh
 * base held by the manager. Create fills them in a fixed order, because bones, sockets and rag
 * doll are found through the node table and the base's name index. The bone table and the sockets
 * keep pointers into m_Nodes, so that vector must not be resized while they are in use. A pose
 * flows from the nodes' local matrices through UpdateMatrices to world matrices, palettes and
 * bounds; moving the character goes through UpdateWorldMatrix. Release undoes this and hands the
 * base back last.
 */
#include "characters/SkinMesh.h"

#include <algorithm>

#include "characters/CharacterRagDoll.h"
#include "characters/SkinMeshBase.h"
#include "characters/SkinMeshMgr.h"
#include "physics/CollisionMgr.h"
#include "physics/IntersectSegment.h"
#include "render/Renderer.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/Text.h"
#include "world/Engine.h"

namespace {

constexpr float DEGREES_TO_RADIANS = 3.1415927f / 180.0f;

// A name's place here is its slot in m_pBones, so the order must agree with constants such as
// BONE_HEAD, which stands for "Bip01_Head" at index 16.
constexpr const char *BONE_NAMES[MAX_BONE_SLOTS] = {
    "Bip01",
    "Bip01_Pelvis",
    "Bip01_Spine",
    "Bip01_Spine1",
    "Bip01_Spine2",
    "Bip01_L_Thigh",
    "Bip01_R_Thigh",
    "Bip01_R_Calf",
    "Bip01_R_Foot",
    "Bip01_R_Toe0",
    "Bip01_R_Toe0Nub",
    "Bip01_L_Calf",
    "Bip01_L_Foot",
    "Bip01_L_Toe0",
    "Bip01_L_Toe0Nub",
    "Bip01_Neck",
    "Bip01_Head",
    "Bip01_HeadNub",
    "Bip01_L_Clavicle",
    "Bip01_R_Clavicle",
    "Bip01_R_UpperArm",
    "Bip01_R_Forearm",
    "Bip01_R_Hand",
    "Bip01_L_UpperArm",
    "Bip01_L_Forearm",
    "Bip01_L_Hand",
    "Bip01_R_Finger0",
    "Bip01_R_Finger01",
    "Bip01_R_Finger02",
    "Bip01_R_Finger0Nub",
    "Bip01_R_Finger1",
    "Bip01_R_Finger11",
    "Bip01_R_Finger12",
    "Bip01_R_Finger1Nub",
    "Bip01_R_Finger2",
    "Bip01_R_Finger21",
    "Bip01_R_Finger22",
    "Bip01_R_Finger2Nub",
    "Bip01_L_Finger0",
    "Bip01_L_Finger01",
    "Bip01_L_Finger02",
    "Bip01_L_Finger0Nub",
    "Bip01_L_Finger1",
    "Bip01_L_Finger11",
    "Bip01_L_Finger12",
    "Bip01_L_Finger1Nub",
    "Bip01_L_Finger2",
    "Bip01_L_Finger21",
    "Bip01_L_Finger22",
    "Bip01_L_Finger2Nub",
};

// The bones a skeleton must have before it may fall. Names are turned into slots through
// BONE_NAMES, so one that is not in that table would count as missing. "Bip01_Spine2" and the
// outer finger joints are not required.
constexpr const char *RAG_DOLL_BONES[NUM_RAG_DOLL_BONES] = {
    "Bip01",           "Bip01_Pelvis",     "Bip01_Spine",      "Bip01_Spine1",
    "Bip01_L_Thigh",   "Bip01_R_Thigh",    "Bip01_R_Calf",     "Bip01_R_Foot",
    "Bip01_R_Toe0",    "Bip01_R_Toe0Nub",  "Bip01_L_Calf",     "Bip01_L_Foot",
    "Bip01_L_Toe0",    "Bip01_L_Toe0Nub",  "Bip01_Neck",       "Bip01_Head",
    "Bip01_HeadNub",   "Bip01_L_Clavicle", "Bip01_R_Clavicle", "Bip01_R_UpperArm",
    "Bip01_R_Forearm", "Bip01_R_Hand",     "Bip01_L_UpperArm", "Bip01_L_Forearm",
    "Bip01_L_Hand",    "Bip01_R_Finger0",  "Bip01_L_Finger0",
};

int SlotOf(const char *szName) {
    for (int i = 0; i < MAX_BONE_SLOTS; i++) {
        if (CompareNoCase(BONE_NAMES[i], szName) == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

ESkinMesh::ESkinMesh() = default;

ESkinMesh::~ESkinMesh() {
    Release();
}

// A second call on a created mesh does nothing. When loading fails m_bCreated stays false, so
// Create may be tried again and Release has nothing to undo.
void ESkinMesh::Create(const char *szFileName) {
    if (m_bCreated || !szFileName) {
        return;
    }
    if (!g_SkinMeshMgr.LoadSkinMesh(szFileName, this) || !m_pBase) {
        g_Console.Printf("ERROR in ESkinMesh::Create(): skin mesh=%s loading error!", szFileName);
        return;
    }
    m_sFileName = szFileName;
    const int iNumNodes = plat::CountFrames(m_pBase->GetFrameRoot());
    if (iNumNodes == 0) {
        g_Console.Printf("ERROR in ESkinMesh::Create(): m_iNumNodes==0 - Nie ma Nodesow..., "
                         "file=%s",
                         szFileName);
    } else {
        m_Nodes.assign(iNumNodes, {});
        g_Debug.AddAllocation("m_pNodes");
        m_iAktNodeIdx = 0;
        FillNodesTable(m_pBase->GetFrameRoot(), -1, 0);
    }
    // FindNode works through this index, so it has to be built before the bone table, the sockets
    // and the rag doll ask for nodes by name.
    m_pBase->IndexNodeNames(m_Nodes);
    CreateMeshEntries();
    RefreshLinkFields();
    m_Channel = {};
    m_eChannelState = CHANNEL_NONE;
    m_mWorld = plat::Mat4();
    g_SkinMeshCollision.CreateRuntime(m_hObject, this, &m_HitShapes, &m_pBase->GetCollisionDesc());
    UpdateMatrices();
    // Must come before CreateRagDoll, whose loading asks the bone table whether the skeleton is
    // complete.
    FillBoneTable();
    m_bCreated = true;
    CopySockets();
    CreateRagDoll();
    StartDefaultAnimation();
    LoadTextures();
}

// Numbers a frame, then its siblings by recursion, then goes down to its first child in the loop.
// For a root R with children A and B, where A has a child C, the order is R 0, A 1, B 2, C 3. A
// parent thus gets a lower index than its children, which UpdateMatrices relies on.
void ESkinMesh::FillNodesTable(const strSkinFrame *pFrame, int iParent, int iDepth) {
    while (true) {
        if (!pFrame) {
            g_Console.Print("ERROR in ESkinMesh::FillNodesTable(): pFrame==NULL");
            return;
        }
        // The table was sized by CountFrames, and a frame beyond that count would be written past
        // its end.
        if (m_iAktNodeIdx >= GetNumNodes()) {
            g_Console.Print("ERROR in ESkinMesh::FillNodesTable(): m_iAktNodeIdx>=m_iNumNodes");
            return;
        }
        const int iIndex = m_iAktNodeIdx;
        strSkinMeshNode &node = m_Nodes[iIndex];
        if (iParent >= iIndex) {
            g_Console.Printf("ERROR in ESkinMesh::FillNodesTable(): m_iAktNodeIdx=%d >= "
                             "iParentNodeIdx=%d",
                             iIndex, iParent);
        }
        node = strSkinMeshNode{};
        CopyCut(node.szName, pFrame->sName);
        node.iParent = iParent;
        if (iParent >= 0 && iParent < iIndex) {
            m_Nodes[iParent].iNumChildren++;
        }
        node.iIndex = iIndex;
        node.pFrame = const_cast<strSkinFrame *>(pFrame);
        node.iDepth = iDepth;
        // The transform is copied, so posing this character changes its own node and leaves the
        // frame as it was.
        node.mRestLocal = node.mLocal = pFrame->transform;
        if (pFrame->iFrameIdx != iIndex) {
            g_Console.Print("ERROR in ESkinMesh::FillNodesTable(): pFrame->iFrameIdx!="
                            "m_iAktNodeIdx.....");
        }
        node.pMeshContainer = static_cast<strSkinMeshContainer *>(pFrame->pMeshContainer);
        if (node.pMeshContainer && node.pMeshContainer->pNext) {
            g_Console.Print("Dziwna sprawa w ESkinMesh::FillNodesTable(): pNextMeshContainer nie "
                            "jest NULL...");
        }
        m_iAktNodeIdx++;
        if (pFrame->pSibling) {
            // The sibling is numbered right after this node because its recursion runs before the
            // children are visited.
            m_Nodes[iIndex].iNextSibling = iIndex + 1;
            FillNodesTable(static_cast<const strSkinFrame *>(pFrame->pSibling), iParent, iDepth);
        }
        if (!pFrame->pFirstChild) {
            return;
        }
        // By now the later siblings and everything below them have their numbers, so the first
        // child gets the next free index, not necessarily iIndex + 1.
        m_Nodes[iIndex].iFirstChild = m_iAktNodeIdx;
        pFrame = static_cast<const strSkinFrame *>(pFrame->pFirstChild);
        iParent = iIndex;
        iDepth++;
    }
}

void ESkinMesh::CreateMeshEntries() {
    for (const strSkinMeshNode &node : m_Nodes) {
        if (!node.pMeshContainer) {
            continue;
        }
        strSkinMeshMeshEntry &entry = m_Meshes.emplace_back();
        entry.iNode = node.iIndex;
        entry.pMeshContainer = node.pMeshContainer;
        uint32_t uGroups = node.pMeshContainer->uNumAttributeGroups;
        if (uGroups > MAX_NUM_ATTRIBUTE_GROUPS) {
            // Palettes are sized to the groups, so every group still gets one.
            g_Console.Print("ERROR in SkinMesh.cpp: MAX_NUM_ATTRIBUTE_GROUPS exceeded!");
        }
        // One palette per attribute group, each with uPaletteSize matrices; UpdateMatrices
        // overwrites the entries that have a bone.
        entry.pBoneMatrices.assign(uGroups,
                                   std::vector<plat::Mat4>(node.pMeshContainer->uPaletteSize));
    }
    if (!m_Meshes.empty()) {
        g_Debug.AddAllocation("m_pMeshes");
    }
}

// Slots whose bone the model lacks stay null, so users must test them. The head may go by a second
// name, and since the rag-doll check looks at slots, such a model passes it too.
void ESkinMesh::FillBoneTable() {
    std::ranges::fill(m_pBones, nullptr);
    for (int i = 0; i < MAX_BONE_SLOTS; i++) {
        m_pBones[i] = FindNode(BONE_NAMES[i]);
    }
    if (!m_pBones[BONE_HEAD]) {
        m_pBones[BONE_HEAD] = FindNode("Bip01_glowa");
    }
}

void ESkinMesh::CopySockets() {
    // The base's list runs in reverse file order; the copy keeps that order.
    std::unique_ptr<strSkinMeshSocket> pHead;
    // Points at the link to be filled next, at first the head and then the pNext of the last copy,
    // so appending needs no walk and no special case for an empty list.
    std::unique_ptr<strSkinMeshSocket> *ppTail = &pHead;
    for (const strSkinMeshSocket *p = m_pBase->GetSockets(); p; p = p->pNext.get()) {
        auto pCopy = std::make_unique<strSkinMeshSocket>();
        std::copy_n(p->szName, MAX_SKIN_SOCKET_NAME, pCopy->szName);
        std::copy_n(p->szNodeName, MAX_NODE_NAME, pCopy->szNodeName);
        pCopy->x = p->x, pCopy->y = p->y, pCopy->z = p->z;
        pCopy->rx = p->rx, pCopy->ry = p->ry, pCopy->rz = p->rz;
        // The copy needs its own node pointer because the nodes belong to this character. It is
        // null when no node has that name.
        pCopy->pNode = FindNode(p->szNodeName);
        g_Debug.AddAllocation("ESkinMesh___strSkinMeshSocket");
        *ppTail = std::move(pCopy);
        ppTail = &(*ppTail)->pNext;
    }
    m_pSockets = std::move(pHead);
}

// The first slot marked as default is started, and then the base's named default animation, if
// there is one. With both present, both are started, the named one second.
void ESkinMesh::StartDefaultAnimation() {
    const strAnimationSlots &slots = m_pBase->m_Animations;
    for (int i = 0; i < slots.iCount; i++) {
        if (slots.slots[i] && slots.slots[i]->bDefault) {
            StartAnimation(slots.slots[i]->szName, true);
            break;
        }
    }
    if (m_pBase->GetDefaultAnimationName()[0]) {
        StartAnimation(m_pBase->GetDefaultAnimationName(), true);
    }
}

// Returns null for a null or empty name, an unknown one, or a mesh without a base. The pointer
// leads into m_Nodes and dies when the nodes are freed.
const strSkinMeshNode *ESkinMesh::FindNode(const char *szName) const {
    if (!szName || !*szName) {
        return nullptr;
    }
    const int iIndex = m_pBase ? m_pBase->FindNodeIndex(szName) : -1;
    // The index comes from the base and not from this character's table, which may be empty, so it
    // is checked against the table's own size.
    return iIndex >= 0 && iIndex < GetNumNodes() ? &m_Nodes[iIndex] : nullptr;
}

void ESkinMesh::RefreshLinkFields() {
    for (strSkinMeshNode &node : m_Nodes) {
        node.pLinkField = node.szName[0] ? g_SkinMeshAnimation.FindLinkField(node.szName) : nullptr;
    }
}

// Null means that nothing is missing. Otherwise the name comes from the constant table, so the
// caller may keep the pointer.
const char *ESkinMesh::FindMissingRagDollNode() const {
    for (const char *szName : RAG_DOLL_BONES) {
        const int iSlot = SlotOf(szName);
        if (iSlot < 0 || !m_pBones[iSlot]) {
            return szName;
        }
    }
    return nullptr;
}

bool ESkinMesh::CheckRagDollNodes() const {
    const char *szMissing = FindMissingRagDollNode();
    if (szMissing) {
        g_Console.Printf("ERROR in RagDoll.cpp: something wrong with node: %s", szMissing);
    }
    return !szMissing;
}

// A model without a description simply gets no rag doll. One that fails to load is released and
// taken off the allocation count again, leaving m_pRagDoll null, which the two methods below test.
void ESkinMesh::CreateRagDoll() {
    std::shared_ptr<const ERagDollDesc> pDesc = m_pBase->ShareRagDollDesc(*this);
    if (!pDesc) {
        return;
    }
    auto pRagDoll = std::make_unique<ECharacterRagDoll>();
    g_Debug.AddAllocation("ECharacterRagDoll");
    if (pRagDoll->LoadFromDesc(std::move(pDesc), this)) {
        m_pRagDoll = std::move(pRagDoll);
        return;
    }
    pRagDoll->Release();
    g_Debug.RemoveAllocation("ECharacterRagDoll");
}

// Only calls Start; unlike StartRagDoll it neither writes the bones nor marks the mesh as driven
// by the rag doll.
void ESkinMesh::WakeRagDoll() {
    if (m_bCreated && m_pRagDoll && CheckRagDollNodes()) {
        m_pRagDoll->Start();
    }
}

bool ESkinMesh::StartRagDoll() {
    // The tests run left to right, so Reset is not reached unless the mesh is created and its
    // skeleton complete. On failure m_bRagDollDriven is left as it was.
    if (!m_bCreated || !m_pRagDoll || !CheckRagDollNodes() || !m_pRagDoll->Reset(true)) {
        return false;
    }
    // The bones are written before the pose is captured, and the mesh is marked as driven only
    // once both are done.
    m_pRagDoll->WriteBones();
    m_pRagDoll->CapturePose();
    m_bRagDollDriven = true;
    return true;
}

void ESkinMesh::FreeInstanceData() {
    g_SkinMeshCollision.FreeRuntime(&m_HitShapes);
    for (const strSkinMeshNode &node : m_Nodes) {
        if (node.pMeshContainer) {
            g_Debug.RemoveAllocation("pTextureIDs");
        }
    }
    // These tests mirror the ones made when the allocations were counted, so that an empty table
    // is not taken off the count.
    if (!m_Nodes.empty()) {
        g_Debug.RemoveAllocation("m_pNodes");
    }
    if (!m_Meshes.empty()) {
        g_Debug.RemoveAllocation("m_pMeshes");
    }
    m_Nodes.clear();
    m_Meshes.clear();
    // Takes the sockets off one at a time, so that each is counted and a long list is not
    // destroyed by nested destructor calls.
    while (m_pSockets) {
        m_pSockets = std::move(m_pSockets->pNext);
        g_Debug.RemoveAllocation("ESkinMesh___strSkinMeshSocket");
    }
    // The slots pointed into m_Nodes, which has just been emptied.
    std::ranges::fill(m_pBones, nullptr);
    m_Channel = {};
    m_eChannelState = CHANNEL_NONE;
    m_iNumTexturePairs = 0;
}

// Does nothing on a mesh that was not created, so the destructor may follow an explicit call. The
// rag doll goes first and the renderer drops the mesh before the nodes and palettes are freed.
void ESkinMesh::Release() {
    if (!m_bCreated) {
        return;
    }
    m_bRagDollDriven = false;
    if (m_pRagDoll) {
        m_pRagDoll->Release();
        m_pRagDoll.reset();
        g_Debug.RemoveAllocation("ECharacterRagDoll");
    }
    g_Renderer.RemoveSkinMesh(this);
    FreeInstanceData();
    m_bCreated = false;
    // The member is cleared before the manager gets the base, so this mesh no longer refers to it
    // during the release.
    ESkinMeshBase *pBase = m_pBase;
    m_pBase = nullptr;
    g_SkinMeshMgr.ReleaseSkinMesh(pBase);
}

void ESkinMesh::SetPosition(const DV *pvPos) {
    m_vPosition = *pvPos;
    UpdateWorldMatrix();
}

void ESkinMesh::SetOrientation(const EOrientation *pOrientation) {
    m_Orientation = *pOrientation;
    UpdateWorldMatrix();
}

void ESkinMesh::SetScale(const DV *pvScale) {
    m_vScale = *pvScale;
    UpdateWorldMatrix();
}

// To be called after local matrices change. Nodes are done first, since the palettes, and the
// sockets read later, are built on their world matrices.
void ESkinMesh::UpdateMatrices() {
    if (!m_pBase) {
        return;
    }
    for (strSkinMeshNode &node : m_Nodes) {
        // One pass is enough because a parent stands before its children and is already up to
        // date. The local matrix is on the left, so it applies first; a root hangs from the
        // character's own matrix.
        node.mWorld = node.mLocal * (node.iParent >= 0 ? m_Nodes[node.iParent].mWorld : m_mWorld);
    }
    for (strSkinMeshMeshEntry &entry : m_Meshes) {
        const strSkinMeshContainer &container = *entry.pMeshContainer;
        const auto &combinations = container.GetBoneCombinations();
        for (size_t g = 0; g < entry.pBoneMatrices.size() && g < combinations.size(); g++) {
            for (size_t m = 0; m < entry.pBoneMatrices[g].size(); m++) {
                const uint32_t uBone = combinations[g].boneIds[m];
                // An unused palette entry, or a bone the container does not know, keeps the matrix
                // it had.
                if (uBone == plat::NO_BONE || uBone >= container.tBonesIndexes.size()) {
                    continue;
                }
                const int iNode = container.tBonesIndexes[uBone];
                if (iNode >= 0 && iNode < GetNumNodes()) {
                    // If boneIds[2] is 7 and tBonesIndexes[7] is 12, palette entry 2 becomes
                    // boneOffsets[7] times the world matrix of node 12.
                    entry.pBoneMatrices[g][m] =
                        container.boneOffsets[uBone] * m_Nodes[iNode].mWorld;
                }
            }
        }
    }
    g_SkinMeshCollision.Update(&m_HitShapes, m_vPosition, &m_vMin, &m_vMax);
    // The farther of the two box corners from the position: with the position at 0, corners at -1
    // and 3 on one axis give 3. It has to follow the collision update, which is handed the corners
    // to set.
    m_fRadius = std::max(plat::Distance(m_vPosition, m_vMin), plat::Distance(m_vPosition, m_vMax));
    if (m_hObject) {
        g_IntersectSegment.Update(m_hObject);
        g_CollisionMgr.UpdateObject(m_hObject); // the finders follow the new bounds
    }
}

// The first socket of that name, ignoring case, is used. Either output may be null when it is not
// wanted, and on failure neither is touched. The answer rests on the node's last world matrix, so
// UpdateMatrices must have run since the character moved.
bool ESkinMesh::GetSocket(const char *szName, DV *pvPos, EOrientation *pOrientation) const {
    if (!szName) {
        return false;
    }
    const strSkinMeshSocket *pSocket = m_pSockets.get();
    while (pSocket && CompareNoCase(pSocket->szName, szName) != 0) {
        pSocket = pSocket->pNext.get();
    }
    if (!pSocket) {
        return false;
    }
    const strSkinMeshNode *pNode = pSocket->pNode ? pSocket->pNode : FindNode(pSocket->szNodeName);
    if (!pNode) {
        return false;
    }
    const plat::Mat4 &mWorld = pNode->mWorld;
    if (pvPos) {
        *pvPos = plat::TransformAffine({pSocket->x, pSocket->y, pSocket->z}, mWorld);
    }
    if (pOrientation) {
        EOrientation node;
        // Row 2 of the matrix serves as the forward axis and row 1 as the up axis.
        const DV vForward = mWorld.Row(2).Xyz();
        const DV vUp = mWorld.Row(1).Xyz();
        node.SetForwardUp(&vForward, &vUp);
        // Socket angles are in degrees and the call takes yaw, pitch, roll, so ry goes first: an
        // ry of 90 is passed as about 1.571.
        const plat::Quat qSocket = plat::QuatRotationYawPitchRoll(pSocket->ry * DEGREES_TO_RADIANS,
                                                                  pSocket->rx * DEGREES_TO_RADIANS,
                                                                  pSocket->rz * DEGREES_TO_RADIANS);
        const plat::Quat qResult = qSocket * node.m_Quaternion;
        *pOrientation = EOrientation();
        pOrientation->SetQuaternion(&qResult);
    }
    return true;
}

// Refreshes the character's matrix, hit shapes and radius, but not the nodes' world matrices or
// the palettes, which follow at the next UpdateMatrices.
void ESkinMesh::UpdateWorldMatrix() {
    m_mWorld = plat::MatrixTransformation(m_vScale, m_Orientation.m_Quaternion, m_vPosition);
    g_SkinMeshCollision.Update(&m_HitShapes, m_vPosition, &m_vMin, &m_vMax);
    m_fRadius = std::max(plat::Distance(m_vPosition, m_vMin), plat::Distance(m_vPosition, m_vMax));
    g_IntersectSegment.Update(m_hObject);
}
