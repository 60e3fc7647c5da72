// Posing the owner's skeleton from the rag doll's bone targets. Each biped bone that points at
// another (the thigh at the calf, the neck at the head) turns as the line between their
// rag-doll positions and the axis across the body turn from where they were when the fall
// began; every node keeps its place in its parent, and the skeleton stands where the rag
// doll's hips are.
#include <cmath>
#include <iterator>
#include <optional>

#include "characters/CharacterRagDoll.h"
#include "characters/SkinMesh.h"

namespace {

// A bone and the bone it points at.
constexpr EBoneSlot AIMS[][2] = {
    {BONE_BIP01, BONE_NECK},
    {BONE_PELVIS, BONE_NECK},
    {BONE_SPINE, BONE_NECK},
    {BONE_SPINE1, BONE_NECK},
    {BONE_SPINE2, BONE_NECK},
    {BONE_NECK, BONE_HEAD},
    {BONE_HEAD, BONE_HEADNUB},
    {BONE_L_CLAVICLE, BONE_L_UPPERARM},
    {BONE_L_UPPERARM, BONE_L_FOREARM},
    {BONE_L_FOREARM, BONE_L_HAND},
    {BONE_R_CLAVICLE, BONE_R_UPPERARM},
    {BONE_R_UPPERARM, BONE_R_FOREARM},
    {BONE_R_FOREARM, BONE_R_HAND},
    {BONE_L_THIGH, BONE_L_CALF},
    {BONE_L_CALF, BONE_L_FOOT},
    {BONE_R_THIGH, BONE_R_CALF},
    {BONE_R_CALF, BONE_R_FOOT},
};

// Rows: the direction, the axis made square to it, and the third; null for a direction of
// no length or an axis along it.
std::optional<plat::Mat4> Frame(const DV &vDirection, const DV &vAxis) {
    const float fLength = Length(vDirection);
    if (!(fLength > 0.0f)) {
        return std::nullopt;
    }
    const DV x = vDirection / fLength;
    const DV vSide = vAxis - Dot(vAxis, x) * x;
    const float fSide = Length(vSide);
    if (!(fSide > 0.0f)) {
        return std::nullopt;
    }
    const DV z = vSide / fSide;
    const DV y = Cross(z, x);
    return plat::Mat4({x, 0}, {y, 0}, {z, 0}, {0, 0, 0, 1});
}

void SetTranslation(plat::Mat4 *pMatrix, const DV &v) {
    pMatrix->m[3][0] = v.x;
    pMatrix->m[3][1] = v.y;
    pMatrix->m[3][2] = v.z;
    pMatrix->m[3][3] = 1.0f;
}

// From the skeleton's hips, the midpoint of its thighs, to the rag doll's.
DV HipsShift(const ESkinMesh &owner, const std::vector<plat::Mat4> &world) {
    const strSkinMeshNode *pLeft = owner.GetBoneSlot(BONE_L_THIGH);
    const strSkinMeshNode *pRight = owner.GetBoneSlot(BONE_R_THIGH);
    if (!pLeft || !pRight) {
        return DV();
    }
    const DV vTarget = (pLeft->vRagDollPosition + pRight->vRagDollPosition) / 2.0f;
    const DV vNow = (world[pLeft->iIndex].Row(3).Xyz() + world[pRight->iIndex].Row(3).Xyz()) / 2.0f;
    return vTarget - vNow;
}

} // namespace

void ECharacterRagDoll::CapturePose() {
    if (!m_pOwner) {
        return;
    }
    m_StartPose.clear();
    for (int i = 0; i < m_pOwner->GetNumNodes(); i++) {
        const strSkinMeshNode &node = m_pOwner->GetNode(i);
        m_StartPose.push_back({node.mWorld, node.vRagDollPosition, node.vRagDollAxis});
    }
}

void ECharacterRagDoll::PoseBones() {
    ESkinMesh *pOwner = m_pOwner;
    if (!pOwner || static_cast<int>(m_StartPose.size()) != pOwner->GetNumNodes()) {
        return;
    }
    const int iNodes = pOwner->GetNumNodes();
    std::vector<plat::Mat4> world(iNodes);
    std::vector<bool> aimed(iNodes, false);
    for (const auto &aim : AIMS) {
        const strSkinMeshNode *pBone = pOwner->GetBoneSlot(aim[0]);
        const strSkinMeshNode *pTarget = pOwner->GetBoneSlot(aim[1]);
        if (!pBone || !pTarget) {
            continue;
        }
        const strStartNode &bone = m_StartPose[pBone->iIndex];
        const strStartNode &target = m_StartPose[pTarget->iIndex];
        const auto from = Frame(target.vRagDollPosition - bone.vRagDollPosition, bone.vRagDollAxis);
        const auto to =
            Frame(pTarget->vRagDollPosition - pBone->vRagDollPosition, pBone->vRagDollAxis);
        if (!from || !to) {
            continue;
        }
        // The turn only: where the bone sits is found below.
        world[pBone->iIndex] = bone.mWorld * plat::MatrixTranspose(*from) * *to;
        aimed[pBone->iIndex] = true;
    }

    // Parents come first in the table, so each node can follow its parent's new place. A bone
    // keeps its offset in its parent, so that no bone grows or shrinks however far the bone
    // targets, averages of particle rings, stray from the skeleton's proportions.
    const plat::Mat4 mMeshWorld = pOwner->GetWorldMatrix();
    std::vector<bool> posed(iNodes, false);
    for (int i = 0; i < iNodes; i++) {
        const strSkinMeshNode &node = pOwner->GetNode(i);
        const plat::Mat4 &mParentStart =
            node.iParent >= 0 ? m_StartPose[node.iParent].mWorld : mMeshWorld;
        const plat::Mat4 &mParent = node.iParent >= 0 ? world[node.iParent] : mMeshWorld;
        const plat::Mat4 mLocal =
            m_StartPose[i].mWorld * plat::MatrixInverse(mParentStart).value_or(plat::Mat4());
        const bool bBelowPosed = node.iParent >= 0 && posed[node.iParent];
        if (!aimed[i]) {
            world[i] = mLocal * mParent;
        } else {
            const DV vOffset(mLocal.m[3][0], mLocal.m[3][1], mLocal.m[3][2]);
            SetTranslation(&world[i], bBelowPosed ? plat::TransformCoord(vOffset, mParent)
                                                  : node.vRagDollPosition);
        }
        posed[i] = aimed[i] || bBelowPosed;
    }

    // The whole turned skeleton then moves, as one, to where the rag doll's hips are.
    const DV vShift = HipsShift(*pOwner, world);
    for (int i = 0; i < iNodes; i++) {
        if (posed[i]) {
            SetTranslation(&world[i], world[i].Row(3).Xyz() + vShift);
        }
    }
    for (int i = 0; i < iNodes; i++) {
        strSkinMeshNode &node = pOwner->EditNode(i);
        const plat::Mat4 &mParent = node.iParent >= 0 ? world[node.iParent] : mMeshWorld;
        node.mLocal = world[i] * plat::MatrixInverse(mParent).value_or(plat::Mat4());
    }
}
