// characters/SkinMesh_Animation.cpp: the animation channel of a skinned-mesh instance
//
// Starting an animation with SetAnimation blends every node from the pose it holds to the new
// animation's first pose; the blend runs at the console's SkinMeshSpeed alone, and the
// animation's own time stands still meanwhile. Then the animation runs at SkinMeshSpeed times
// its own speed, looping or holding its last pose.
#include <algorithm>

#include "characters/CharacterRagDoll.h"
#include "characters/SkinMesh.h"
#include "characters/SkinMeshBase.h"
#include "characters/SkinMeshMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "shell/Text.h"
#include "world/Engine.h"
#include "world/Object.h"
#include "world/ObjectFlags.h"

namespace {

// Slots below iCount may be empty, so each is tested before its name is compared, ignoring case.
// The result is an index into this one set of slots.
int FindLoadedSlot(const strAnimationSlots &slots, const char *szName) {
    for (int i = 0; i < slots.iCount; i++) {
        if (slots.slots[i] && CompareNoCase(slots.slots[i]->szName, szName) == 0) {
            return i;
        }
    }
    return -1;
}

// With an identity local matrix the node sits exactly on its parent.
void SetToIdentity(strSkinMeshNode *pNode) {
    pNode->vTranslation = DV();
    pNode->qRotation = plat::Quat();
    pNode->vScale = DV(1.0f, 1.0f, 1.0f);
    pNode->mLocal = plat::Mat4();
}

} // namespace

// Returns the animation's slot in this model's base, loading it on first use, or -1 with a console
// line. A null name or a missing base gives -1 silently.
int ESkinMesh::FindAnimationAndLoadIfNotPresent(const char *szName) {
    if (!szName || !m_pBase) {
        return -1;
    }
    int iSlot = FindLoadedSlot(m_pBase->m_Animations, szName);
    if (iSlot >= 0) {
        return iSlot;
    }
    // The model's own names come first, so a model animation hides a common one of its name.
    if (m_pBase->GetAnimationNames().Contains(szName)) {
        g_SkinMeshMgr.LoadModelAnimation(this, szName);
        iSlot = FindLoadedSlot(m_pBase->m_Animations, szName);
        if (iSlot < 0) {
            g_Console.Print("FATAL INTERNAL ERROR in FindAnimationAndLoadIfNotPresent(): #1");
        }
        return iSlot;
    }
    if (g_SkinMeshMgr.GetCommonNames().Contains(szName)) {
        g_SkinMeshMgr.LoadAnimationToCommonCache(szName);
        // The load reports nothing back, and a base with full slots does not receive the
        // animation, so only this second search tells whether it arrived.
        iSlot = FindLoadedSlot(m_pBase->m_Animations, szName);
        if (iSlot < 0) {
            g_Console.Print("FATAL INTERNAL ERROR in FindAnimationAndLoadIfNotPresent(): #2");
        }
        return iSlot;
    }
    g_Console.Printf("SkinMesh %s has no animation %s", GetFileName(), szName);
    return -1;
}

// A track and a node belong together when they point to the same link field, so the nodes' links
// must be up to date. One match is enough for true. The loop still visits every track to find a
// missing bone, and names just the first: with three tracks of which two match, it prints one line
// and returns true.
bool ESkinMesh::SharesNodesWith(const strSkinMeshAnimation &animation) const {
    bool bShares = false;
    const char *szLacking = nullptr;
    for (const tNodeAnim &track : animation.tracks) {
        const bool bFound = std::ranges::any_of(m_Nodes, [&track](const strSkinMeshNode &node) {
            // Without the null test, an unlinked node would match a track that has no link field
            // either.
            return node.pLinkField && node.pLinkField == track.pLinkField;
        });
        bShares = bShares || bFound;
        if (!bFound && !szLacking) {
            szLacking = track.szNodeName;
        }
    }
    if (szLacking) {
        g_Console.Printf("Animation %s moves bone %s, which skinmesh %s lacks", animation.szName,
                         szLacking, GetFileName());
    }
    return bShares;
}

// The channel is not touched until the animation is loaded and shares a bone, so a failed start
// leaves the current animation running. Past that point the reset clears the old time, step and
// finished mark.
bool ESkinMesh::ResetChannelTo(const char *szName, bool bLoop, double dBlendTime) {
    const int iSlot = FindAnimationAndLoadIfNotPresent(szName);
    if (iSlot < 0) {
        return false;
    }
    const strSkinMeshAnimation *pAnimation = m_pBase->m_Animations.slots[iSlot];
    // An animation of another skeleton would fold every node onto its parent.
    if (!SharesNodesWith(*pAnimation)) {
        g_Console.Printf("Animation %s is left out: it moves no bone of skinmesh %s", szName,
                         GetFileName());
        return false;
    }
    m_Channel = {};
    m_Channel.iAnimation = iSlot;
    m_Channel.pAnimation = pAnimation;
    m_Channel.dBlendTotal = m_Channel.dBlendRemaining = dBlendTime;
    m_Channel.sampling.bLoop = bLoop;
    CopyCut(m_Channel.szName, szName);
    return true;
}

// Returns 0 when the blend has begun and -1 when the mesh is not created or the animation cannot
// be used. A null name also returns 0 and changes nothing.
int ESkinMesh::SetAnimation(const char *szName, bool bLoop, double dBlendTime) {
    if (!szName) {
        return 0;
    }
    if (!m_bCreated || !ResetChannelTo(szName, bLoop, dBlendTime)) {
        return -1;
    }
    m_eChannelState = CHANNEL_BLENDING_IN;
    BeginBlend();
    return 0;
}

// Skips the blend: the nodes keep their old pose until the next Advance samples the new animation.
// A failure is not returned to the caller.
void ESkinMesh::StartAnimation(const char *szName, bool bLoop) {
    if (szName && m_bCreated && ResetChannelTo(szName, bLoop, 0.0)) {
        m_eChannelState = CHANNEL_RUNNING;
    }
}

// A blend counts as unfinished however short the animation is, and a channel in neither of these
// two states counts as finished.
bool ESkinMesh::IsAnimationFinished() const {
    switch (m_eChannelState) {
    case CHANNEL_RUNNING:
        return m_Channel.sampling.bFinished;
    case CHANNEL_BLENDING_IN:
        return false;
    default:
        return true;
    }
}

// Fixes both ends of the blend. A blend begun in the middle of another starts from the
// half-blended pose, because BlendStep writes its results back to the nodes.
void ESkinMesh::BeginBlend() {
    for (strSkinMeshNode &node : m_Nodes) {
        node.vBlendStartTranslation = node.vTranslation;
        node.qBlendStartRotation = node.qRotation;
        node.vBlendStartScale = node.vScale;
    }
    m_Channel.dStep = 0.0;
    m_Channel.sampling.dTime = 0.0;
    g_SkinMeshAnimation.SampleOnRest(m_Channel.pAnimation, &m_Channel.sampling);
    // The targets are copied at once, since another instance's sampling may overwrite the shared
    // link fields before the blend ends. A node without a link field heads for identity, the pose
    // that PoseFromLinkFields will give it afterwards.
    for (strSkinMeshNode &node : m_Nodes) {
        const strLinkField *pField = node.pLinkField;
        node.vBlendTargetTranslation = pField ? pField->vTranslation : DV();
        node.qBlendTargetRotation = pField ? pField->qRotation : plat::Quat();
        node.vBlendTargetScale = pField ? pField->vScale : DV(1.0f, 1.0f, 1.0f);
    }
}

void ESkinMesh::Update() {
    if (!m_bCreated || !g_Config.UpdateModels) {
        return;
    }
    if (m_hObject) {
        const uint32_t dwKind = m_hObject->m_dwKind;
        if (dwKind == KIND_NEVER_ANIMATED) {
            return;
        }
        const bool bRestsWhenHidden =
            dwKind == KIND_RESTS_WHEN_HIDDEN_A || dwKind == KIND_RESTS_WHEN_HIDDEN_B;
        // Hidden objects of these kinds still animate up to and including the last such level
        // frame, and stand still after it.
        if (bRestsWhenHidden && !(m_hObject->m_dwFlags & FLAG_VISIBLE) &&
            g_pGame->GetLevelFrame() > LAST_LEVEL_FRAME_HIDDEN_ANIMATED) {
            return;
        }
    }
    Advance(g_Engine.GetFrameTime());
}

// Moves the pose on by the given seconds without the checks on configuration and object kind that
// Update makes. While the rag doll drives the body, the channel does not advance.
void ESkinMesh::Advance(double dFrameTime) {
    if (m_bRagDollDriven && m_pRagDoll) {
        // A body at rest keeps the pose it came to.
        m_pRagDoll->UpdateBy(static_cast<float>(dFrameTime));
        m_pRagDoll->PoseBones();
        return;
    }
    if (!m_bCreated || !m_Channel.pAnimation) {
        return;
    }
    if (m_eChannelState == CHANNEL_BLENDING_IN) {
        BlendStep(dFrameTime);
    }
    // This is a second test rather than an else, because BlendStep may just have switched the
    // state to running, and the frame would otherwise get no new pose.
    if (m_eChannelState == CHANNEL_RUNNING) {
        SampleStep(dFrameTime);
    }
}

void ESkinMesh::BlendStep(double dFrameTime) {
    m_Channel.dBlendRemaining -= dFrameTime * g_Config.SkinMeshSpeed;
    // The overshoot is not carried over: with 0.05 left and a scaled frame of 0.1, the animation
    // still takes a whole frame's step. At exactly 0 the blend lasts one more frame and shows the
    // target pose.
    if (m_Channel.dBlendRemaining < 0.0) {
        // The frame in which the blend ends samples the animation instead.
        m_eChannelState = CHANNEL_RUNNING;
        m_Channel.dBlendRemaining = 0.0;
        return;
    }
    const double dTotal = m_Channel.dBlendTotal;
    // With a total of 0.5 and 0.4 remaining the weight is 0.2. The first test also covers a blend
    // time of 0 with a frame time of 0, where the division would be 0 by 0.
    const float fWeight =
        m_Channel.dBlendRemaining >= dTotal
            ? 0.0f
            : static_cast<float>(std::clamp(1.0 - m_Channel.dBlendRemaining / dTotal, 0.0, 1.0));
    for (strSkinMeshNode &node : m_Nodes) {
        node.vTranslation = node.vBlendStartTranslation +
                            (node.vBlendTargetTranslation - node.vBlendStartTranslation) * fWeight;
        node.vScale =
            node.vBlendStartScale + (node.vBlendTargetScale - node.vBlendStartScale) * fWeight;
        node.qRotation =
            plat::QuatSlerp(node.qBlendStartRotation, node.qBlendTargetRotation, fWeight);
        node.mLocal = plat::MatrixTransformation(node.vScale, node.qRotation, node.vTranslation);
    }
    ApplyRootRotation();
}

// A frame of 0.02 at SkinMeshSpeed 1 and an animation speed of 1.5 adds 0.03 to the time. When the
// instance does not advance, the time is pinned to m_dHeldTime and the pose is still sampled.
void ESkinMesh::SampleStep(double dFrameTime) {
    strAnimSampling &sampling = m_Channel.sampling;
    if (m_bAdvance) {
        m_Channel.dStep = dFrameTime * g_Config.SkinMeshSpeed * m_Channel.pAnimation->dSpeed;
        sampling.dTime += m_Channel.dStep;
    } else {
        m_Channel.dStep = 0.0;
        sampling.dTime = m_dHeldTime;
    }
    PoseFromLinkFields();
}

void ESkinMesh::PoseFromLinkFields() {
    // Sampling and the copy are one step: the link fields are shared by all instances.
    g_SkinMeshAnimation.SampleOnRest(m_Channel.pAnimation, &m_Channel.sampling);
    for (strSkinMeshNode &node : m_Nodes) {
        const strLinkField *pField = node.pLinkField;
        if (!pField) {
            SetToIdentity(&node);
            continue;
        }
        node.vTranslation = pField->vTranslation;
        node.qRotation = pField->qRotation;
        node.vScale = pField->vScale;
        node.mLocal = pField->mLocal;
    }
    ApplyRootRotation();
}

// Must run once after each rebuild of the root's mLocal, or the turn would build up from frame to
// frame. The node's separate rotation and translation stay unturned, so a later blend starts from
// values without the old animation's turn.
void ESkinMesh::ApplyRootRotation() {
    if (!m_Nodes.empty()) {
        m_Nodes[0].mLocal = m_Nodes[0].mLocal * m_Channel.pAnimation->mRootRotation;
    }
}
