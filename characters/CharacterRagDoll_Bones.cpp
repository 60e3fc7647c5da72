// Turning the particle cloud back into a skeleton: every node of the owner gets a rag-doll
// position, the biped bones an axis across the body, and the ends (hands, feet, the head's tip
// and what hangs below them) a mark.
#include <iterator>

#include "characters/CharacterRagDoll.h"
#include "characters/SkinMesh.h"

namespace {

// Fractions along the line between two computed centres, so they hold at whatever size the body
// has. The clavicles are measured from the left shoulder towards the right: with shoulders 100
// apart they sit at 42 and 58, 8 either side of the middle.
constexpr float NECK_HEIGHT = 0.73f;
constexpr float SPINE_HEIGHT = 0.15f;
constexpr float SPINE1_HEIGHT = 0.31f;
constexpr float SPINE2_HEIGHT = 0.62f;
constexpr float HEAD_HEIGHT = 0.21f;
constexpr float LEFT_CLAVICLE = 0.42f;
constexpr float RIGHT_CLAVICLE = 0.58f;

// Each centre is the mean of four particles. tu and tl take two from either side of the torso, LU
// and RU four from one side; LT and RT share RD_miednica5 and RD_miednica6.
struct strCentres {
    DV hc, tu, tl, LU, RU, LT, RT, LC, RC, LF, RF, LA, RA, LH, RH;
};

constexpr EBoneSlot END_BONES[] = {BONE_L_HAND, BONE_R_HAND, BONE_HEADNUB, BONE_L_FOOT,
                                   BONE_R_FOOT};

} // namespace

// The checks all come before the first write, so a body without a neck, upper arms or thighs keeps
// the values its nodes had. Other bones are optional.
void ECharacterRagDoll::WriteBones() {
    if (!m_pOwner || !m_pNamedPositions[0]) {
        return;
    }
    ESkinMesh &owner = *m_pOwner;
    const strSkinMeshNode *pNeck = owner.GetBoneSlot(BONE_NECK);
    const EBoneSlot required[] = {BONE_L_UPPERARM, BONE_R_UPPERARM, BONE_L_THIGH, BONE_R_THIGH};
    if (!pNeck) {
        return;
    }
    for (const EBoneSlot slot : required) {
        if (!owner.GetBoneSlot(slot)) {
            return;
        }
    }

    const auto centre = [this](int a, int b, int c, int d) {
        return (At(a) + At(b) + At(c) + At(d)) / 4.0f;
    };
    strCentres k;
    k.hc = centre(RD_glowa5, RD_glowa6, RD_glowa7, RD_glowa8);
    k.tu = centre(RD_L_tulow2, RD_L_tulow3, RD_P_tulow2, RD_P_tulow3);
    k.tl = centre(RD_L_tulow1, RD_L_tulow4, RD_P_tulow1, RD_P_tulow4);
    k.LU = centre(RD_L_tulow1, RD_L_tulow2, RD_L_tulow3, RD_L_tulow4);
    k.RU = centre(RD_P_tulow1, RD_P_tulow2, RD_P_tulow3, RD_P_tulow4);
    k.LT = centre(RD_miednica5, RD_miednica6, RD_L_miednica2, RD_L_miednica3);
    k.RT = centre(RD_miednica5, RD_miednica6, RD_P_miednica1, RD_P_miednica4);
    k.LC = centre(RD_L_udo1, RD_L_udo2, RD_L_udo3, RD_L_udo4);
    k.RC = centre(RD_P_udo1, RD_P_udo2, RD_P_udo3, RD_P_udo4);
    k.LF = centre(RD_L_lydka3, RD_L_lydka4, RD_L_lydka5, RD_L_lydka6);
    k.RF = centre(RD_P_lydka3, RD_P_lydka4, RD_P_lydka5, RD_P_lydka6);
    k.LA = centre(RD_L_ramie2, RD_L_ramie3, RD_L_ramie6, RD_L_ramie7);
    k.RA = centre(RD_P_ramie2, RD_P_ramie3, RD_P_ramie6, RD_P_ramie7);
    k.LH = centre(RD_L_przedramie1, RD_L_przedramie2, RD_L_przedramie3, RD_L_przedramie4);
    k.RH = centre(RD_P_przedramie1, RD_P_przedramie2, RD_P_przedramie3, RD_P_przedramie4);

    const DV vNeck = k.tl + NECK_HEIGHT * (k.tu - k.tl);
    const DV H = (k.LT + k.RT) / 2.0f;
    const DV S = (k.LU + k.RU) / 2.0f;
    const DV vSpine = S - H;
    const DV vBody = (k.LU + k.RU + k.LT + k.RT) / 4.0f;
    // Perpendicular to both the spine and the line across the shoulders (au) or hips (al). With
    // separate axes, a twist between shoulders and hips shows in the bones.
    const DV au = Normalize(Cross(k.RU - k.LU, vSpine));
    const DV al = Normalize(Cross(k.RT - k.LT, vSpine));
    // Not normalised, unlike au and al: the raw gap between two head particles.
    const DV ah = At(RD_glowa5) - At(RD_glowa8);

    // Defaults first: a node that fills no slot stays at the body's middle, and old end marks are
    // cleared before MarkEnds sets new ones. The axis is not reset here.
    for (int i = 0; i < owner.GetNumNodes(); i++) {
        strSkinMeshNode &node = owner.EditNode(i);
        node.vRagDollPosition = vBody;
        node.bRagDollEnd = false;
    }
    if (owner.GetNumNodes() > 0) {
        owner.EditNode(0).vRagDollPosition = H;
        owner.EditNode(0).vRagDollAxis = au;
    }
    // Positions are copied in, axes only pointed at, so au, al and ah must live as long as the
    // table.
    const struct {
        EBoneSlot slot;
        DV vPosition;
        const DV *pvAxis;
    } bones[] = {
        {BONE_BIP01, H, &au},
        {BONE_PELVIS, H, &au},
        {BONE_SPINE, H + SPINE_HEIGHT * vSpine, &au},
        {BONE_SPINE1, H + SPINE1_HEIGHT * vSpine, &au},
        {BONE_SPINE2, H + SPINE2_HEIGHT * vSpine, &au},
        {BONE_NECK, vNeck, &au},
        {BONE_HEAD, vNeck + HEAD_HEIGHT * (k.hc - vNeck), &ah},
        {BONE_HEADNUB, k.hc, &ah},
        {BONE_L_CLAVICLE, k.LU + LEFT_CLAVICLE * (k.RU - k.LU), &au},
        {BONE_R_CLAVICLE, k.LU + RIGHT_CLAVICLE * (k.RU - k.LU), &au},
        {BONE_L_UPPERARM, k.LU, &au},
        {BONE_R_UPPERARM, k.RU, &au},
        {BONE_L_FOREARM, k.LA, &au},
        {BONE_R_FOREARM, k.RA, &au},
        {BONE_L_HAND, k.LH, &au},
        {BONE_R_HAND, k.RH, &au},
        {BONE_L_THIGH, k.LT, &al},
        {BONE_R_THIGH, k.RT, &al},
        {BONE_L_CALF, k.LC, &al},
        {BONE_R_CALF, k.RC, &al},
        {BONE_L_FOOT, k.LF, &al},
        {BONE_R_FOOT, k.RF, &al},
    };
    for (const auto &bone : bones) {
        if (const strSkinMeshNode *pNode = owner.GetBoneSlot(bone.slot)) {
            // GetBoneSlot hands out a const node; its index leads to the writable one.
            strSkinMeshNode &node = owner.EditNode(pNode->iIndex);
            node.vRagDollPosition = bone.vPosition;
            node.vRagDollAxis = *bone.pvAxis;
        }
    }
    for (const EBoneSlot slot : END_BONES) {
        if (const strSkinMeshNode *pNode = owner.GetBoneSlot(slot)) {
            MarkEnds(pNode->iIndex);
        }
    }
}

void ECharacterRagDoll::MarkEnds(int iNode) {
    if (!m_pOwner) {
        return;
    }
    while (iNode >= 0 && iNode < m_pOwner->GetNumNodes()) {
        strSkinMeshNode &node = m_pOwner->EditNode(iNode);
        node.bRagDollEnd = true;
        // Recursion takes the siblings while the loop goes down through first children. The start
        // node's later siblings are marked too, with all below them. A negative link fails the
        // range test and ends the walk.
        MarkEnds(node.iNextSibling);
        iNode = node.iFirstChild;
    }
}
