// Placing the rag doll's named particles around the owner's skeleton, so that it starts from the
// pose the character has. The placed shape is also the body's rest shape: the constraints are
// measured from it. Each routine reads what the earlier ones placed, so their order binds.
#include <cmath>
#include <iterator>

#include "characters/CharacterRagDoll.h"
#include "characters/SkinMesh.h"
#include "shell/Console.h"
#include "shell/Geometry.h"

namespace {

// The bones placement reads, and the letters the routines use for them.
enum EPlacedBone : int {
    LT,
    RT,
    LC,
    RC,
    LF,
    RF,
    LU,
    RU,
    LA,
    RA,
    LH,
    RH,
    SP,
    NK,
    HN,
    NUM_PLACED_BONES
};

// Entries match EPlacedBone index for index, as do PLACED_BONE_NAMES. A bone added or moved in one
// must change in all three, or PlaceParticles stores one bone's position under another's letter.
constexpr int PLACED_BONE_SLOTS[NUM_PLACED_BONES] = {
    BONE_L_THIGH, BONE_R_THIGH,    BONE_L_CALF,     BONE_R_CALF,    BONE_L_FOOT,
    BONE_R_FOOT,  BONE_L_UPPERARM, BONE_R_UPPERARM, BONE_L_FOREARM, BONE_R_FOREARM,
    BONE_L_HAND,  BONE_R_HAND,     BONE_SPINE,      BONE_NECK,      BONE_HEADNUB};

// Used only in the console message about an absent bone; the lookup itself goes by slot.
constexpr const char *PLACED_BONE_NAMES[NUM_PLACED_BONES] = {
    "Bip01_L_Thigh", "Bip01_R_Thigh",    "Bip01_L_Calf",     "Bip01_R_Calf",    "Bip01_L_Foot",
    "Bip01_R_Foot",  "Bip01_L_UpperArm", "Bip01_R_UpperArm", "Bip01_L_Forearm", "Bip01_R_Forearm",
    "Bip01_L_Hand",  "Bip01_R_Hand",     "Bip01_Spine",      "Bip01_Neck",      "Bip01_HeadNub"};

// The values down to HEAD_SIDE are lengths for a body of scale 1 and are multiplied by the scale
// where they are used. Those from THIGH_TOP on are fractions, taken of a bone, an angle or a
// distance, and must stay unscaled.
constexpr float PELVIS_DEPTH = 7.0f;
constexpr float TORSO_HALF = 7.0f;
constexpr float THIGH_TOP_DEPTH = 7.0f;
constexpr float SHOULDER_HALF = 7.0f;
constexpr float ELBOW_HALF = 3.0f;
constexpr float HEAD_FRONT = 10.8f;
constexpr float HEAD_BACK = 6.0f;
constexpr float HEAD_SIDE = 9.0f;
constexpr float THIGH_TOP = 0.1f;
constexpr float ANKLE_RING = 0.15f;
constexpr float FOREARM_RING = 0.16f;
constexpr float RING_DEPTH = 0.7f;
constexpr float FRACTION_THIRD = 0.333f;
constexpr float FRACTION_HALF = 0.5f;

// v turned by the rotation that carries vFrom onto vTo.
struct strTurn {
    // Built once per pair of directions and then applied to several axes, so that the axes of one
    // limb segment turn together and keep the angles between them.
    plat::Mat4 mRotation;
    strTurn(const DV &vFrom, const DV &vTo) {
        GetRotationBetweenVectors(&vFrom, &vTo, &mRotation, nullptr, nullptr);
    }
    DV operator()(const DV &v) const {
        DV vOut;
        TransformPoint(&vOut, &v, &mRotation);
        return vOut;
    }
};

struct strFrames {
    // MakeFrames leaves this at 1 and PlaceParticles fills it in afterwards. PlaceLeg and PlaceArm
    // read the scale here because they are free functions without a rag doll at hand.
    float fScale = 1.0f; // of the rag doll's lengths
    DV vBone[NUM_PLACED_BONES];
    DV H, S;        // hips and shoulders
    // In each of the three sets the first axis runs from the left side to the right one, the
    // second upwards, and the third is their cross product. "Left" positions are therefore found
    // by subtracting the first axis.
    DV l, u, f;     // body
    DV l1, u1, f1;  // shoulders
    DV l2, u2, f2;  // hips
    float r = 0.0f; // half the hip width
};

// Derives the three sets of unit axes from the bone positions alone, so bone rotations play no
// part. The first two axes of a set need not be square to each other when the character leans or
// twists; the third is square to both.
strFrames MakeFrames(const DV vBone[NUM_PLACED_BONES]) {
    strFrames frames;
    std::copy_n(vBone, NUM_PLACED_BONES, frames.vBone);
    const DV *b = vBone;
    frames.H = (b[LT] + b[RT]) / 2.0f;
    frames.S = (b[LU] + b[RU]) / 2.0f;
    // The two spans are added before they are normalized, so the wider one counts for more: with
    // shoulders 40 apart and hips 20, the shoulders have twice the say in the body's direction.
    frames.l = Normalize(((b[RT] - b[LT]) + (b[RU] - b[LU])) / 2.0f);
    frames.u = Normalize(frames.S - frames.H);
    // The order of the operands matters: exchanged, they would flip the axis and every front
    // particle would change places with its back one.
    frames.f = Normalize(Cross(frames.l, frames.u));
    frames.l1 = Normalize(b[RU] - b[LU]);
    // The shoulders' upward axis starts at the spine bone, not at the middle of the hips as the
    // body's does, so a bent back tilts the two differently.
    frames.u1 = Normalize(frames.S - b[SP]);
    frames.f1 = Normalize(Cross(frames.l1, frames.u1));
    frames.l2 = Normalize(b[RT] - b[LT]);
    frames.u2 = frames.u;
    frames.f2 = Normalize(Cross(frames.l2, frames.u2));
    // Serves as the half width of the leg rings, and as their half depth too except at the top of
    // the thigh.
    frames.r = Length(b[RT] - b[LT]) / 2.0f;
    return frames;
}

// Of the placement that runs (on the main thread); the routines share it.
strFrames s_Frames;

// The particles of one side's leg or arm, in the order their tables give them.
struct strLegNames {
    // The tables below fill these members by position, so a member can't be moved without moving
    // its entry in both tables. The first four are the ring at the calf bone, the next four the
    // ring at the top of the thigh.
    int udo1, udo2, udo3, udo4, udo9, udo8, udo5, udo6;
    // First the four at the foot, then the four just below the knee.
    int lydka3, lydka4, lydka5, lydka6, lydka1, lydka2, lydka8, lydka7;
};
constexpr strLegNames LEFT_LEG = {RD_L_udo1,   RD_L_udo2,   RD_L_udo3,   RD_L_udo4,
                                  RD_L_udo9,   RD_L_udo8,   RD_L_udo5,   RD_L_udo6,
                                  RD_L_lydka3, RD_L_lydka4, RD_L_lydka5, RD_L_lydka6,
                                  RD_L_lydka1, RD_L_lydka2, RD_L_lydka8, RD_L_lydka7};
// The RD_P_ names are the right side. Entry for entry this mirrors LEFT_LEG, which lets PlaceLeg
// serve both legs without a case for the side.
constexpr strLegNames RIGHT_LEG = {RD_P_udo1,   RD_P_udo2,   RD_P_udo3,   RD_P_udo4,
                                   RD_P_udo9,   RD_P_udo8,   RD_P_udo5,   RD_P_udo6,
                                   RD_P_lydka3, RD_P_lydka4, RD_P_lydka5, RD_P_lydka6,
                                   RD_P_lydka1, RD_P_lydka2, RD_P_lydka8, RD_P_lydka7};

struct strArmNames {
    int ramie1, ramie4, ramie5, ramie8, ramie2, ramie3, ramie6, ramie7;
    int przedramie1, przedramie2, przedramie3, przedramie4;
    int przedramie5, przedramie6, przedramie7, przedramie8;
};
constexpr strArmNames LEFT_ARM = {
    RD_L_ramie1,      RD_L_ramie4,      RD_L_ramie5,      RD_L_ramie8,
    RD_L_ramie2,      RD_L_ramie3,      RD_L_ramie6,      RD_L_ramie7,
    RD_L_przedramie1, RD_L_przedramie2, RD_L_przedramie3, RD_L_przedramie4,
    RD_L_przedramie5, RD_L_przedramie6, RD_L_przedramie7, RD_L_przedramie8};
constexpr strArmNames RIGHT_ARM = {
    RD_P_ramie1,      RD_P_ramie4,      RD_P_ramie5,      RD_P_ramie8,
    RD_P_ramie2,      RD_P_ramie3,      RD_P_ramie6,      RD_P_ramie7,
    RD_P_przedramie1, RD_P_przedramie2, RD_P_przedramie3, RD_P_przedramie4,
    RD_P_przedramie5, RD_P_przedramie6, RD_P_przedramie7, RD_P_przedramie8};

// A joint's six particles between the four of the ring above and the four of the ring below.
struct strJointRing {
    // PlaceRing writes j1 + 1 to j1 + 5 by counting on from this name, so the six must stay
    // consecutive.
    int j1;             // j1 to j6 follow it in the name table
    // a6 to a7 and a2 to a3 are the two edges that run through the depth of the limb; a6 and a2
    // face each other across its width. The lower ring has to be listed to match: b6 and b7 on the
    // side of a6, b5 and b8 on the side of a2.
    int a6, a7, a2, a3; // the upper ring
    int b6, b5, b7, b8; // the lower ring
    float fFraction;
    bool bSwapMiddle; // the buttocks exchange j5 and j6
};

constexpr strJointRing LEFT_ELBOW = {RD_L_lokiec1,
                                     RD_L_ramie6,
                                     RD_L_ramie7,
                                     RD_L_ramie2,
                                     RD_L_ramie3,
                                     RD_L_przedramie6,
                                     RD_L_przedramie5,
                                     RD_L_przedramie7,
                                     RD_L_przedramie8,
                                     FRACTION_THIRD,
                                     false};
constexpr strJointRing RIGHT_ELBOW = {RD_P_lokiec1,
                                      RD_P_ramie6,
                                      RD_P_ramie7,
                                      RD_P_ramie2,
                                      RD_P_ramie3,
                                      RD_P_przedramie6,
                                      RD_P_przedramie5,
                                      RD_P_przedramie7,
                                      RD_P_przedramie8,
                                      FRACTION_THIRD,
                                      false};
// The inner edge is the middle pair of the pelvis, RD_miednica5 and RD_miednica6, which the right
// buttock uses as well. Both legs thus hang on the same two particles.
constexpr strJointRing LEFT_BUTTOCK = {RD_L_poldupek1, RD_miednica5,   RD_miednica6, RD_L_miednica2,
                                       RD_L_miednica3, RD_L_udo5,      RD_L_udo6,    RD_L_udo9,
                                       RD_L_udo8,      FRACTION_THIRD, true};
constexpr strJointRing RIGHT_BUTTOCK = {
    RD_P_poldupek1, RD_P_miednica1, RD_P_miednica4, RD_miednica5,   RD_miednica6, RD_P_udo5,
    RD_P_udo6,      RD_P_udo9,      RD_P_udo8,      FRACTION_THIRD, true};
// The left knee turns by half the angle, the right one by a third: the bodies were tuned so.
constexpr strJointRing LEFT_KNEE = {RD_L_kolano1, RD_L_udo3,     RD_L_udo1,   RD_L_udo4,
                                    RD_L_udo2,    RD_L_lydka1,   RD_L_lydka2, RD_L_lydka8,
                                    RD_L_lydka7,  FRACTION_HALF, false};
constexpr strJointRing RIGHT_KNEE = {RD_P_kolano1, RD_P_udo3,      RD_P_udo1,   RD_P_udo4,
                                     RD_P_udo2,    RD_P_lydka1,    RD_P_lydka2, RD_P_lydka8,
                                     RD_P_lydka7,  FRACTION_THIRD, false};

// v rescaled to the length; a zero vector stays zero.
DV Rescaled(const DV &v, float fLength) {
    return Normalize(v) * fLength;
}

} // namespace

// Adds up the left leg and the spine, divides by the design height and rounds to the nearest power
// of ten, so it finds the unit the model was built in and not how tall the character is. A ratio
// of 1.2 has the logarithm 0.08 and gives 1; a ratio of 0.02 has -1.7 and gives 0.01. The switch
// lies near 3.16: a ratio of 3 still gives 1, a ratio of 4 gives 10.
float ECharacterRagDoll::MeasureScale() const {
    // Foot to the head's tip along the bones: a length that no pose changes.
    constexpr int CHAIN[] = {BONE_L_FOOT, BONE_L_CALF, BONE_L_THIGH,
                             BONE_SPINE,  BONE_NECK,   BONE_HEADNUB};
    float fHeight = 0.0f;
    const strSkinMeshNode *pLast = nullptr;
    for (const int iSlot : CHAIN) {
        const strSkinMeshNode *pNode = m_pOwner ? m_pOwner->GetBoneSlot(iSlot) : nullptr;
        if (!pNode) {
            return 1.0f;
        }
        if (pLast) {
            fHeight += Distance(pLast->GetWorldPosition(), pNode->GetWorldPosition());
        }
        pLast = pNode;
    }
    // The logarithm below needs a positive, finite number. The negated comparison also catches
    // NaN, which a plain "<= 0" would let through.
    if (!(fHeight > 0.0f) || !std::isfinite(fHeight)) {
        return 1.0f;
    }
    return std::pow(10.0f, std::round(std::log10(fHeight / RAGDOLL_DESIGN_HEIGHT)));
}

// Reads every bone before it writes anything, so a skeleton with a bone absent leaves the
// particles and the scale as they were. The head measures the torso, the buttocks read pelvis and
// thighs, and the elbows and knees read the rings of their limb; legs and arms themselves need
// only s_Frames.
bool ECharacterRagDoll::PlaceParticles() {
    if (!m_pOwner) {
        return false;
    }
    DV vBone[NUM_PLACED_BONES];
    for (int i = 0; i < NUM_PLACED_BONES; i++) {
        const strSkinMeshNode *pNode = m_pOwner->GetBoneSlot(PLACED_BONE_SLOTS[i]);
        if (!pNode) {
            g_Console.Printf("ERROR in ECharacterRagDoll::PlaceParticles(): %s has no bone %s",
                             m_pOwner->GetFileName(), PLACED_BONE_NAMES[i]);
            return false;
        }
        vBone[i] = pNode->GetWorldPosition();
    }
    m_fScale = MeasureScale();
    s_Frames = MakeFrames(vBone);
    // Has to come after the assignment above, which replaces the whole struct and with it the
    // scale.
    s_Frames.fScale = m_fScale;
    PlacePelvis();
    PlaceTorso();
    PlaceHead();
    PlaceLeftLeg();
    PlaceRightLeg();
    PlaceLeftArm();
    PlaceRightArm();
    PlaceLeftElbow();
    PlaceRightElbow();
    PlaceLeftButtock();
    PlaceRightButtock();
    PlaceLeftKnee();
    PlaceRightKnee();
    for (int i = 0; i < m_iNumParticles; i++) {
        ZParticle &particle = m_Particles[i];
        // Integrate takes a particle's speed from the difference between its position and its
        // previous one, so equal positions mean that the body starts at rest. A collision count
        // left from an earlier fall would make the first step treat the particle as touching
        // something.
        particle.previousPosition = particle.endOfStepPosition = particle.position;
        particle.collisionCount = 0;
    }
    return true;
}

void ECharacterRagDoll::PlacePelvis() {
    const strFrames &fr = s_Frames;
    // The full distance between the thighs, used as the offset to each side. With thighs 10 apart
    // the joints lie 5 from the middle and the outer particles 10, so the pelvis box is twice as
    // wide as the joints.
    const float w = Length(fr.vBone[RT] - fr.vBone[LT]);
    const DV vFront = PELVIS_DEPTH * m_fScale * fr.f;
    At(RD_miednica5) = fr.H + vFront;
    At(RD_miednica6) = fr.H - vFront;
    At(RD_P_miednica1) = fr.H + w * fr.l + vFront;
    At(RD_P_miednica4) = fr.H + w * fr.l - vFront;
    At(RD_L_miednica2) = fr.H - w * fr.l + vFront;
    At(RD_L_miednica3) = fr.H - w * fr.l - vFront;
}

void ECharacterRagDoll::PlaceTorso() {
    const strFrames &fr = s_Frames;
    // Half the width of the shoulders, since S is their midpoint.
    const float s = Length(fr.vBone[RU] - fr.S);
    const DV vFront = TORSO_HALF * m_fScale * fr.f;
    const DV vUp = TORSO_HALF * m_fScale * fr.u;
    const int LEFT[] = {RD_L_tulow1, RD_L_tulow2, RD_L_tulow3, RD_L_tulow4};
    const int RIGHT[] = {RD_P_tulow1, RD_P_tulow2, RD_P_tulow3, RD_P_tulow4};
    // Corners 1 to 4 run front low, front high, back high, back low. PlaceHead relies on 2 and 3
    // being the high pair, and the pelvis push region on 1 and 4 being the low pair.
    const DV vCorners[4] = {vFront - vUp, vFront + vUp, -vFront + vUp, -vFront - vUp};
    for (int i = 0; i < 4; i++) {
        At(LEFT[i]) = fr.S - s * fr.l + vCorners[i];
        At(RIGHT[i]) = fr.S + s * fr.l + vCorners[i];
    }
}

void ECharacterRagDoll::PlaceHead() {
    const strFrames &fr = s_Frames;
    const DV &vNeck = fr.vBone[NK];
    const DV &vTip = fr.vBone[HN];
    // The shoulders' axes are turned as far as the neck leans away from their upward axis, so the
    // head follows the neck's tilt. The head bone's own twist isn't read.
    const strTurn turn(fr.u1, vTip - vNeck);
    const DV lh = turn(fr.l1);
    const DV fh = turn(fr.f1);
    // The ring at the neck takes its size from the torso already placed: half its depth, 7 at
    // scale 1, and half the distance between the shoulders.
    const float o = Length(At(RD_P_tulow2) - At(RD_P_tulow3)) / 2.0f;
    const float k = Length(At(RD_P_tulow2) - At(RD_L_tulow2)) / 2.0f;
    At(RD_glowa1) = vNeck + o * fh + k * lh;
    At(RD_glowa2) = vNeck + o * fh - k * lh;
    At(RD_glowa3) = vNeck - o * fh - k * lh;
    At(RD_glowa4) = vNeck - o * fh + k * lh;
    // The ring at the tip is not centred on the bone: at scale 1 it reaches 10.8 forwards and 6
    // back, and 9 to each side.
    const float fFront = HEAD_FRONT * m_fScale;
    const float fBack = HEAD_BACK * m_fScale;
    const float fSide = HEAD_SIDE * m_fScale;
    At(RD_glowa5) = vTip + fFront * fh + fSide * lh;
    At(RD_glowa6) = vTip + fFront * fh - fSide * lh;
    At(RD_glowa7) = vTip - fBack * fh - fSide * lh;
    At(RD_glowa8) = vTip - fBack * fh + fSide * lh;
}

namespace {

// Places four rings of four, two on the thigh and two on the calf. The gap between the ring at C
// and the one a little below it is left for the knee, which PlaceRing fills later.
void PlaceLeg(const strLegNames &n, const DV &T, const DV &C, const DV &F, DV *const pPositions[]) {
    const strFrames &fr = s_Frames;
    const float r = fr.r;
    // A straight leg points against the upward axis, hence the minus: for a character standing
    // upright this turn is nothing and the thigh keeps the axes of the hips.
    const strTurn thigh(-fr.u2, C - T);
    const DV lt = thigh(fr.l2);
    const DV ft = thigh(fr.f2);
    // Continues from the thigh's turned axes instead of starting again from the hips, so the calf
    // inherits the thigh's direction and adds only the bend of the knee.
    const strTurn calf(C - T, F - C);
    const DV lc = calf(lt);
    const DV fc = calf(ft);
    const DV vTop = T + THIGH_TOP * (C - T);
    // Despite the constant's name this ring lies at the knee end, 15% of the way from C to F: on a
    // calf 40 long, 6 below C.
    const DV vKnee = C + ANKLE_RING * (F - C);
    const auto at = [pPositions](int iName) -> DV & { return *pPositions[iName]; };
    at(n.udo1) = C + r * ft + r * lt;
    at(n.udo2) = C + r * ft - r * lt;
    at(n.udo3) = C - r * ft + r * lt;
    at(n.udo4) = C - r * ft - r * lt;
    // Only the depth is a fixed length here, the same 7 as the pelvis has, so the top of the thigh
    // matches the pelvis ring the buttock joins it to.
    const float fDepth = THIGH_TOP_DEPTH * fr.fScale;
    at(n.udo9) = vTop + fDepth * ft + r * lt;
    at(n.udo8) = vTop + fDepth * ft - r * lt;
    at(n.udo5) = vTop - fDepth * ft + r * lt;
    at(n.udo6) = vTop - fDepth * ft - r * lt;
    at(n.lydka3) = F + r * fc + r * lc;
    at(n.lydka4) = F + r * fc - r * lc;
    at(n.lydka5) = F - r * fc + r * lc;
    at(n.lydka6) = F - r * fc - r * lc;
    at(n.lydka1) = vKnee + r * fc + r * lc;
    at(n.lydka2) = vKnee + r * fc - r * lc;
    at(n.lydka8) = vKnee - r * fc + r * lc;
    at(n.lydka7) = vKnee - r * fc - r * lc;
}

// vStart is the direction the arm would have if held straight out to its side. The shoulder's axes
// are turned from there onto the upper arm and then on by the bend at the elbow, as in PlaceLeg.
void PlaceArm(const strArmNames &n, const DV &U, const DV &A, const DV &D, const DV &vStart,
              DV *const pPositions[]) {
    const strFrames &fr = s_Frames;
    const strTurn upper(vStart, A - U);
    const DV ua = upper(fr.u1);
    const DV fa = upper(fr.f1);
    const strTurn fore(A - U, D - A);
    const DV ue = fore(ua);
    const DV fe = fore(fa);
    const DV vElbow = A + FOREARM_RING * (D - A);
    const auto at = [pPositions](int iName) -> DV & { return *pPositions[iName]; };
    const float s = SHOULDER_HALF * fr.fScale;
    const float e = ELBOW_HALF * fr.fScale;
    at(n.ramie1) = U - s * ua + s * fa;
    at(n.ramie4) = U - s * ua - s * fa;
    at(n.ramie5) = U + s * ua + s * fa;
    at(n.ramie8) = U + s * ua - s * fa;
    at(n.ramie2) = A - e * ua + e * fa;
    at(n.ramie3) = A - e * ua - e * fa;
    at(n.ramie6) = A + e * ua + e * fa;
    at(n.ramie7) = A + e * ua - e * fa;
    // The forearm's particles are numbered round the ring, unlike those of the upper arm, so equal
    // numbers don't stand for equal corners. The elbow tables account for that.
    at(n.przedramie1) = D - e * ue + e * fe;
    at(n.przedramie2) = D - e * ue - e * fe;
    at(n.przedramie3) = D + e * ue - e * fe;
    at(n.przedramie4) = D + e * ue + e * fe;
    at(n.przedramie5) = vElbow - e * ue - e * fe;
    at(n.przedramie6) = vElbow + e * ue - e * fe;
    at(n.przedramie7) = vElbow + e * ue + e * fe;
    at(n.przedramie8) = vElbow - e * ue + e * fe;
}

// Fills a joint in two parts: two particles on the outer side of the bend, found by turning the
// edges of the upper ring, and four forming a block whose sides are as long as the upper ring is
// wide. Both rings must have been placed.
void PlaceRing(const strJointRing &ring, DV *const pPositions[]) {
    const auto at = [pPositions](int iName) -> DV & { return *pPositions[iName]; };
    const DV a6 = at(ring.a6), a7 = at(ring.a7), a2 = at(ring.a2), a3 = at(ring.a3);
    const DV b6 = at(ring.b6), b5 = at(ring.b5), b7 = at(ring.b7), b8 = at(ring.b8);

    DV vAxis1, vAxis2;
    float fAngle1 = 0.0f;
    // Each angle opens between an edge of the upper ring and the line from that edge's start to
    // the far corner of the lower ring.
    const DV v76 = a7 - a6, vB6 = b6 - a6, v32 = a3 - a2, vB5 = b5 - a2;
    GetRotationBetweenVectors(&v76, &vB6, nullptr, &vAxis1, &fAngle1);
    GetRotationBetweenVectors(&v32, &vB5, nullptr, &vAxis2, nullptr);
    const plat::Mat4 mQ1 = plat::MatrixRotationAxis(vAxis1, ring.fFraction * fAngle1);
    // The second edge turns about its own axis but by the angle of the first, so both open
    // equally. With 90 degrees between the edges and a fraction of a third, each turns by about
    // 30. Turning keeps the length, so the new particle is as far from the edge's start as the
    // edge's end is.
    const plat::Mat4 mQ2 = plat::MatrixRotationAxis(vAxis2, ring.fFraction * fAngle1);
    DV vTurned;
    at(ring.j1) = a6 + *TransformPoint(&vTurned, &v76, &mQ1);
    at(ring.j1 + 1) = a2 + *TransformPoint(&vTurned, &v32, &mQ2);

    // The middle of the side that faces away from the two particles just placed.
    const DV M = (a6 + a2 + b7 + b8) / 4.0f;
    const DV vUpper = (a2 + a3 + a6 + a7) / 4.0f;
    const DV vLower = (b5 + b6 + b7 + b8) / 4.0f;
    const float h = Length(a6 - a2) / 2.0f;
    // Points across the limb's width, towards the a2 and b8 side, and is as long as half the upper
    // ring's width.
    const DV d = Rescaled((a2 + b8) / 2.0f - M, h);
    // Points from M through the inside of the joint, at a spot 70% of the way from the upper
    // ring's centre to the lower one's.
    const DV c = Rescaled(vUpper + RING_DEPTH * (vLower - vUpper) - M, h);
    at(ring.j1 + 2) = M + 2.0f * c - d;
    at(ring.j1 + 3) = M + 2.0f * c + d;
    // The exchange only decides which of the two names gets which corner; the shape is the same.
    // It must agree with how the constraints pair these particles.
    at(ring.j1 + 4) = ring.bSwapMiddle ? M - d : M + d;
    at(ring.j1 + 5) = ring.bSwapMiddle ? M + d : M - d;
}

} // namespace

void ECharacterRagDoll::PlaceLeftLeg() {
    PlaceLeg(LEFT_LEG, s_Frames.vBone[LT], s_Frames.vBone[LC], s_Frames.vBone[LF],
             m_pNamedPositions);
}

void ECharacterRagDoll::PlaceRightLeg() {
    PlaceLeg(RIGHT_LEG, s_Frames.vBone[RT], s_Frames.vBone[RC], s_Frames.vBone[RF],
             m_pNamedPositions);
}

void ECharacterRagDoll::PlaceLeftArm() {
    // The shoulder axis runs from left to right, so the left arm's outward direction is its
    // negative; the right arm takes it as it is.
    PlaceArm(LEFT_ARM, s_Frames.vBone[LU], s_Frames.vBone[LA], s_Frames.vBone[LH], -s_Frames.l1,
             m_pNamedPositions);
}

void ECharacterRagDoll::PlaceRightArm() {
    PlaceArm(RIGHT_ARM, s_Frames.vBone[RU], s_Frames.vBone[RA], s_Frames.vBone[RH], s_Frames.l1,
             m_pNamedPositions);
}

void ECharacterRagDoll::PlaceLeftElbow() {
    PlaceRing(LEFT_ELBOW, m_pNamedPositions);
}

void ECharacterRagDoll::PlaceRightElbow() {
    PlaceRing(RIGHT_ELBOW, m_pNamedPositions);
}

void ECharacterRagDoll::PlaceLeftButtock() {
    // Needs the pelvis as well as the leg, unlike the elbow and knee, which need only their own
    // limb.
    PlaceRing(LEFT_BUTTOCK, m_pNamedPositions);
}

void ECharacterRagDoll::PlaceRightButtock() {
    PlaceRing(RIGHT_BUTTOCK, m_pNamedPositions);
}

void ECharacterRagDoll::PlaceLeftKnee() {
    PlaceRing(LEFT_KNEE, m_pNamedPositions);
}

void ECharacterRagDoll::PlaceRightKnee() {
    PlaceRing(RIGHT_KNEE, m_pNamedPositions);
}
