// The rules that keep the particle cloud a body: joints that bend one way only, blocks that do
// not fold through themselves, the head kept off the chest, and the whole-body rules around the
// step (rolling off the side, the early turn-over test, and the test that ends the fall).
//
// Each limit names a plane by three particles, n = (A - C) x (B - C), and pairs P / Q that
// must keep (P - Q) . n >= 0. A pair on the wrong side is moved to its midpoint and, in the
// push groups, pushed apart along n. n is taken once per group, from where the group began;
// every test reads its pair as the tests before it left it.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "characters/CharacterRagDoll.h"
#include "characters/SkinMesh.h"
#include "shell/Geometry.h"

// RIGHT_CALF's second group fills all six rows; a seventh would not compile. Shorter groups leave
// zeroed rows, which iNumPairs keeps out of the loop.
constexpr int MAX_LIMIT_PAIRS = 6;

// One plane and the pairs tested against it, as constant data for RunLimitGroups. Swapping two of
// a, b and c turns the normal round and so reverses the side the pairs must keep to; swapping P
// and Q in a pair does the same for that pair.
struct strLimitGroup {
    int a, b, c; // the plane
    int iNumPairs;
    int pairs[MAX_LIMIT_PAIRS][2];
    // Multiplies the raw normal, so the push grows with the plane's size. At scale 1, with edges
    // of 10 at a right angle, 0.004 gives 0.004 * 100 = 0.4 for each end and leaves the pair 0.8
    // apart.
    float fPush; // 0 for the midpoint alone
    int iCounter;
};

namespace {

constexpr int NO_COUNTER = -1;
constexpr int TORSO_COUNTER = 0;
constexpr int HEAD_COUNTER = 1;

// left knee
constexpr strLimitGroup LEFT_KNEE[] = {
    {RD_L_udo2,
     RD_L_udo4,
     RD_L_udo3,
     2,
     {{RD_L_kolano1, RD_L_udo1}, {RD_L_kolano2, RD_L_udo2}},
     0.0f,
     NO_COUNTER},
    {RD_L_kolano2,
     RD_L_udo4,
     RD_L_udo3,
     2,
     {{RD_L_kolano3, RD_L_kolano1}, {RD_L_kolano4, RD_L_kolano2}},
     0.0f,
     NO_COUNTER},
    {RD_L_kolano4,
     RD_L_kolano5,
     RD_L_kolano6,
     2,
     {{RD_L_lydka1, RD_L_kolano3}, {RD_L_lydka2, RD_L_kolano4}},
     0.0f,
     NO_COUNTER},
};
// right knee
constexpr strLimitGroup RIGHT_KNEE[] = {
    {RD_P_udo2,
     RD_P_udo4,
     RD_P_udo3,
     2,
     {{RD_P_kolano1, RD_P_udo1}, {RD_P_kolano2, RD_P_udo2}},
     0.0f,
     NO_COUNTER},
    {RD_P_kolano2,
     RD_P_udo4,
     RD_P_udo3,
     2,
     {{RD_P_kolano3, RD_P_kolano1}, {RD_P_kolano4, RD_P_kolano2}},
     0.0f,
     NO_COUNTER},
    {RD_P_kolano4,
     RD_P_kolano5,
     RD_P_kolano6,
     2,
     {{RD_P_lydka1, RD_P_kolano3}, {RD_P_lydka2, RD_P_kolano4}},
     0.0f,
     NO_COUNTER},
};
// left hip
constexpr strLimitGroup LEFT_HIP[] = {
    {RD_L_miednica2,
     RD_L_miednica3,
     RD_miednica6,
     3,
     {{RD_L_poldupek2, RD_L_miednica3}, {RD_L_poldupek1, RD_miednica6}, {RD_L_udo9, RD_miednica5}},
     0.0f,
     NO_COUNTER},
    {RD_L_poldupek3,
     RD_L_udo8,
     RD_L_poldupek4,
     2,
     {{RD_L_udo6, RD_L_poldupek4}, {RD_L_udo5, RD_L_poldupek3}},
     0.0f,
     NO_COUNTER},
};
// right hip
constexpr strLimitGroup RIGHT_HIP[] = {
    {RD_P_miednica4,
     RD_miednica5,
     RD_miednica6,
     3,
     {{RD_P_poldupek2, RD_miednica6}, {RD_P_poldupek1, RD_P_miednica4}, {RD_P_udo8, RD_miednica5}},
     0.0f,
     NO_COUNTER},
    {RD_P_poldupek3,
     RD_P_udo8,
     RD_P_poldupek4,
     2,
     {{RD_P_udo6, RD_P_poldupek4}, {RD_P_udo5, RD_P_poldupek3}},
     0.0f,
     NO_COUNTER},
};
// left elbow
constexpr strLimitGroup LEFT_ELBOW[] = {
    {RD_L_lokiec1,
     RD_L_ramie2,
     RD_L_ramie6,
     2,
     {{RD_L_lokiec1, RD_L_ramie7}, {RD_L_lokiec2, RD_L_ramie3}},
     0.0f,
     NO_COUNTER},
    {RD_L_lokiec1,
     RD_L_lokiec2,
     RD_L_ramie2,
     2,
     {{RD_L_lokiec3, RD_L_lokiec1}, {RD_L_lokiec4, RD_L_lokiec2}},
     0.0f,
     NO_COUNTER},
    {RD_L_lokiec3,
     RD_L_lokiec4,
     RD_L_lokiec5,
     2,
     {{RD_L_przedramie6, RD_L_lokiec3}, {RD_L_przedramie5, RD_L_lokiec4}},
     0.0f,
     NO_COUNTER},
};
// right elbow
constexpr strLimitGroup RIGHT_ELBOW[] = {
    {RD_P_lokiec1,
     RD_P_ramie6,
     RD_P_ramie2,
     2,
     {{RD_P_lokiec1, RD_P_ramie7}, {RD_P_lokiec2, RD_P_ramie3}},
     0.0f,
     NO_COUNTER},
    {RD_P_lokiec1,
     RD_P_ramie2,
     RD_P_lokiec2,
     2,
     {{RD_P_lokiec3, RD_P_lokiec1}, {RD_P_lokiec4, RD_P_lokiec2}},
     0.0f,
     NO_COUNTER},
    {RD_P_lokiec3,
     RD_P_lokiec5,
     RD_P_lokiec4,
     2,
     {{RD_P_przedramie6, RD_P_lokiec3}, {RD_P_przedramie5, RD_P_lokiec4}},
     0.0f,
     NO_COUNTER},
};
// torso
constexpr strLimitGroup TORSO[] = {
    {RD_L_tulow4,
     RD_P_tulow4,
     RD_P_tulow1,
     4,
     {{RD_P_tulow1, RD_P_tulow2},
      {RD_P_tulow4, RD_P_tulow3},
      {RD_L_tulow1, RD_L_tulow2},
      {RD_L_tulow4, RD_L_tulow3}},
     0.025f * 0.05f,
     TORSO_COUNTER},
    {RD_L_tulow2,
     RD_P_tulow1,
     RD_P_tulow2,
     4,
     {{RD_P_tulow1, RD_P_tulow4},
      {RD_P_tulow2, RD_P_tulow3},
      {RD_L_tulow2, RD_L_tulow3},
      {RD_L_tulow1, RD_L_tulow4}},
     0.005f,
     TORSO_COUNTER},
};
// head
constexpr strLimitGroup HEAD[] = {
    {RD_glowa1,
     RD_glowa3,
     RD_glowa4,
     4,
     {{RD_glowa1, RD_glowa5},
      {RD_glowa2, RD_glowa6},
      {RD_glowa3, RD_glowa7},
      {RD_glowa4, RD_glowa8}},
     0.0f,
     HEAD_COUNTER},
    {RD_glowa1,
     RD_glowa5,
     RD_glowa6,
     4,
     {{RD_glowa5, RD_glowa8},
      {RD_glowa6, RD_glowa7},
      {RD_glowa2, RD_glowa3},
      {RD_glowa1, RD_glowa4}},
     0.0f,
     HEAD_COUNTER},
    {RD_glowa2,
     RD_glowa6,
     RD_glowa7,
     4,
     {{RD_glowa6, RD_glowa5},
      {RD_glowa7, RD_glowa8},
      {RD_glowa3, RD_glowa4},
      {RD_glowa2, RD_glowa1}},
     0.0f,
     HEAD_COUNTER},
};
// left calf
constexpr strLimitGroup LEFT_CALF[] = {
    {RD_L_lydka1,
     RD_L_lydka8,
     RD_L_lydka7,
     4,
     {{RD_L_lydka1, RD_L_lydka3},
      {RD_L_lydka2, RD_L_lydka4},
      {RD_L_lydka7, RD_L_lydka6},
      {RD_L_lydka8, RD_L_lydka5}},
     0.0f,
     NO_COUNTER},
    {RD_L_lydka1,
     RD_L_lydka2,
     RD_L_lydka3,
     4,
     {{RD_L_lydka1, RD_L_lydka8},
      {RD_L_lydka2, RD_L_lydka7},
      {RD_L_lydka4, RD_L_lydka6},
      {RD_L_lydka3, RD_L_lydka5}},
     0.0f,
     NO_COUNTER},
    {RD_L_lydka2,
     RD_L_lydka7,
     RD_L_lydka4,
     4,
     {{RD_L_lydka2, RD_L_lydka1},
      {RD_L_lydka7, RD_L_lydka8},
      {RD_L_lydka6, RD_L_lydka5},
      {RD_L_lydka4, RD_L_lydka3}},
     0.0f,
     NO_COUNTER},
};
// left thigh
constexpr strLimitGroup LEFT_THIGH[] = {
    {RD_L_udo5,
     RD_L_udo6,
     RD_L_udo9,
     4,
     {{RD_L_udo9, RD_L_udo1},
      {RD_L_udo8, RD_L_udo2},
      {RD_L_udo6, RD_L_udo4},
      {RD_L_udo5, RD_L_udo3}},
     0.004f,
     NO_COUNTER},
    {RD_L_udo1,
     RD_L_udo9,
     RD_L_udo8,
     4,
     {{RD_L_udo9, RD_L_udo5},
      {RD_L_udo8, RD_L_udo6},
      {RD_L_udo2, RD_L_udo4},
      {RD_L_udo1, RD_L_udo3}},
     0.004f,
     NO_COUNTER},
    {RD_L_udo2,
     RD_L_udo8,
     RD_L_udo6,
     4,
     {{RD_L_udo8, RD_L_udo9},
      {RD_L_udo6, RD_L_udo5},
      {RD_L_udo4, RD_L_udo3},
      {RD_L_udo2, RD_L_udo1}},
     0.004f,
     NO_COUNTER},
};
// right calf
constexpr strLimitGroup RIGHT_CALF[] = {
    {RD_P_lydka1,
     RD_P_lydka8,
     RD_P_lydka7,
     4,
     {{RD_P_lydka1, RD_P_lydka3},
      {RD_P_lydka2, RD_P_lydka4},
      {RD_P_lydka7, RD_P_lydka6},
      {RD_P_lydka8, RD_P_lydka5}},
     0.0f,
     NO_COUNTER},
    {RD_P_lydka1,
     RD_P_lydka2,
     RD_P_lydka3,
     6,
     {{RD_P_lydka1, RD_P_lydka8},
      {RD_P_lydka2, RD_P_lydka7},
      {RD_P_lydka4, RD_P_lydka6},
      {RD_P_lydka3, RD_P_lydka5},
      {RD_P_kolano3, RD_P_kolano6},
      {RD_P_kolano4, RD_P_kolano5}},
     0.0f,
     NO_COUNTER},
    {RD_P_lydka2,
     RD_P_lydka7,
     RD_P_lydka4,
     4,
     {{RD_P_lydka2, RD_P_lydka1},
      {RD_P_lydka7, RD_P_lydka8},
      {RD_P_lydka6, RD_P_lydka5},
      {RD_P_lydka4, RD_P_lydka3}},
     0.0f,
     NO_COUNTER},
};
// right thigh
constexpr strLimitGroup RIGHT_THIGH[] = {
    {RD_P_udo5,
     RD_P_udo6,
     RD_P_udo9,
     4,
     {{RD_P_udo9, RD_P_udo1},
      {RD_P_udo8, RD_P_udo2},
      {RD_P_udo6, RD_P_udo4},
      {RD_P_udo5, RD_P_udo3}},
     0.004f,
     NO_COUNTER},
    {RD_P_udo1,
     RD_P_udo9,
     RD_P_udo8,
     4,
     {{RD_P_udo9, RD_P_udo5},
      {RD_P_udo8, RD_P_udo6},
      {RD_P_udo2, RD_P_udo4},
      {RD_P_udo1, RD_P_udo3}},
     0.004f,
     NO_COUNTER},
    {RD_P_udo2,
     RD_P_udo8,
     RD_P_udo6,
     4,
     {{RD_P_udo8, RD_P_udo9},
      {RD_P_udo6, RD_P_udo5},
      {RD_P_udo4, RD_P_udo3},
      {RD_P_udo2, RD_P_udo1}},
     0.004f,
     NO_COUNTER},
};
// left forearm
constexpr strLimitGroup LEFT_FOREARM[] = {
    {RD_L_przedramie6,
     RD_L_przedramie7,
     RD_L_przedramie8,
     4,
     {{RD_L_przedramie7, RD_L_przedramie4},
      {RD_L_przedramie6, RD_L_przedramie3},
      {RD_L_przedramie5, RD_L_przedramie2},
      {RD_L_przedramie8, RD_L_przedramie1}},
     0.0f,
     NO_COUNTER},
    {RD_L_przedramie2,
     RD_L_przedramie3,
     RD_L_przedramie6,
     4,
     {{RD_L_przedramie3, RD_L_przedramie4},
      {RD_L_przedramie6, RD_L_przedramie7},
      {RD_L_przedramie5, RD_L_przedramie8},
      {RD_L_przedramie2, RD_L_przedramie1}},
     0.0f,
     NO_COUNTER},
    {RD_L_przedramie4,
     RD_L_przedramie7,
     RD_L_przedramie6,
     4,
     {{RD_L_przedramie4, RD_L_przedramie1},
      {RD_L_przedramie3, RD_L_przedramie2},
      {RD_L_przedramie6, RD_L_przedramie5},
      {RD_L_przedramie7, RD_L_przedramie8}},
     0.0f,
     NO_COUNTER},
};
// left upper arm
constexpr strLimitGroup LEFT_UPPER_ARM[] = {
    {RD_L_ramie1,
     RD_L_ramie8,
     RD_L_ramie5,
     4,
     {{RD_L_ramie5, RD_L_ramie6},
      {RD_L_ramie8, RD_L_ramie7},
      {RD_L_ramie4, RD_L_ramie3},
      {RD_L_ramie1, RD_L_ramie2}},
     0.0f,
     NO_COUNTER},
    {RD_L_ramie1,
     RD_L_ramie5,
     RD_L_ramie6,
     4,
     {{RD_L_ramie5, RD_L_ramie8},
      {RD_L_ramie6, RD_L_ramie7},
      {RD_L_ramie2, RD_L_ramie3},
      {RD_L_ramie1, RD_L_ramie4}},
     0.0f,
     NO_COUNTER},
    {RD_L_ramie5,
     RD_L_ramie8,
     RD_L_ramie7,
     4,
     {{RD_L_ramie5, RD_L_ramie1},
      {RD_L_ramie6, RD_L_ramie2},
      {RD_L_ramie7, RD_L_ramie3},
      {RD_L_ramie8, RD_L_ramie4}},
     0.0f,
     NO_COUNTER},
};
// right forearm
constexpr strLimitGroup RIGHT_FOREARM[] = {
    {RD_P_przedramie5,
     RD_P_przedramie7,
     RD_P_przedramie6,
     4,
     {{RD_P_przedramie7, RD_P_przedramie4},
      {RD_P_przedramie6, RD_P_przedramie3},
      {RD_P_przedramie5, RD_P_przedramie2},
      {RD_P_przedramie8, RD_P_przedramie1}},
     0.0f,
     NO_COUNTER},
    {RD_P_przedramie1,
     RD_P_przedramie4,
     RD_P_przedramie7,
     4,
     {{RD_P_przedramie4, RD_P_przedramie3},
      {RD_P_przedramie7, RD_P_przedramie6},
      {RD_P_przedramie8, RD_P_przedramie5},
      {RD_P_przedramie1, RD_P_przedramie2}},
     0.0f,
     NO_COUNTER},
    {RD_P_przedramie3,
     RD_P_przedramie6,
     RD_P_przedramie7,
     4,
     {{RD_P_przedramie4, RD_P_przedramie1},
      {RD_P_przedramie3, RD_P_przedramie2},
      {RD_P_przedramie6, RD_P_przedramie5},
      {RD_P_przedramie7, RD_P_przedramie8}},
     0.0f,
     NO_COUNTER},
};
// right upper arm
constexpr strLimitGroup RIGHT_UPPER_ARM[] = {
    {RD_P_ramie1,
     RD_P_ramie5,
     RD_P_ramie8,
     4,
     {{RD_P_ramie5, RD_P_ramie6},
      {RD_P_ramie8, RD_P_ramie7},
      {RD_P_ramie4, RD_P_ramie3},
      {RD_P_ramie1, RD_P_ramie2}},
     0.0f,
     NO_COUNTER},
    {RD_P_ramie2,
     RD_P_ramie6,
     RD_P_ramie5,
     4,
     {{RD_P_ramie5, RD_P_ramie8},
      {RD_P_ramie6, RD_P_ramie7},
      {RD_P_ramie2, RD_P_ramie3},
      {RD_P_ramie1, RD_P_ramie4}},
     0.0f,
     NO_COUNTER},
    {RD_P_ramie6,
     RD_P_ramie7,
     RD_P_ramie8,
     4,
     {{RD_P_ramie5, RD_P_ramie1},
      {RD_P_ramie6, RD_P_ramie2},
      {RD_P_ramie7, RD_P_ramie3},
      {RD_P_ramie8, RD_P_ramie4}},
     0.0f,
     NO_COUNTER},
};

// Head particle against torso particle, kept 30 apart at the rag doll's own scale.
constexpr int HEAD_TORSO_PAIRS[][2] = {{RD_glowa5, RD_P_tulow1},
                                       {RD_glowa6, RD_L_tulow1},
                                       {RD_glowa7, RD_L_tulow4},
                                       {RD_glowa8, RD_P_tulow4}};
// Squared to compare with a dot product, so the scale enters squared as well: at scale 2 the limit
// is 3600, that is 60 apart.
constexpr float HEAD_TORSO_DISTANCE_SQ = 900.0f;

constexpr double ROLL_DELAY = 0.3;
constexpr float ROLL_STEEP = 0.5f;
// Angle and lift are applied once per call with no frame time in them, so the speed of the roll
// follows how often RollCorrection runs.
constexpr float ROLL_ANGLE = 0.0012f;
constexpr float ROLL_LIFT = 0.005f;
constexpr double TURN_OVER_WINDOW = 0.4;
constexpr double STOP_LATEST = 8.0;
constexpr double STILL_FROM = 2.0;
constexpr double STILL_UNTIL = 5.0;
constexpr double SLOW_FROM = 4.0;
// Speeds, which StopTest multiplies by the scale and the step to get a distance: at scale 1 and a
// step of 0.02 the limits are 0.08 and 0.148.
constexpr float STILL_STEPS = 4.0f;
constexpr float SLOW_STEPS = 7.4f;

} // namespace

// Groups run in table order, and a later one takes its plane from particles an earlier one may
// have moved. m_fScale must not be 0: even a group without a push divides by it, and 0 / 0 would
// put NaN into the pairs it moves.
void ECharacterRagDoll::RunLimitGroups(const strLimitGroup *pGroups, int iCount) {
    for (int g = 0; g < iCount; g++) {
        const strLimitGroup &group = pGroups[g];
        const DV vNormal = Cross(At(group.a) - At(group.c), At(group.b) - At(group.c));
        // The normal is a product of two lengths: the push, a length, is the less for it.
        const DV vPush = group.fPush / m_fScale * vNormal;
        for (int i = 0; i < group.iNumPairs; i++) {
            DV &vP = At(group.pairs[i][0]);
            DV &vQ = At(group.pairs[i][1]);
            // The negated less-than also skips a NaN. A pair exactly on the plane gives 0 and is
            // left alone.
            if (!(Dot(vP - vQ, vNormal) < 0.0f)) {
                continue;
            }
            const DV vMiddle = (vP + vQ) / 2.0f;
            // P goes along the normal and Q against it, so the pair ends on the allowed side.
            // Without a push both land on one point and lose their whole separation, not just the
            // part along the normal.
            vP = vMiddle + vPush;
            vQ = vMiddle - vPush;
            if (group.iCounter != NO_COUNTER) {
                // A flag, not a count: ten corrections still leave 1.
                m_iJointLimitCounters[group.iCounter] = 1;
            }
        }
    }
}

// Works down the leg: the first group may move RD_L_kolano2, a corner of the second plane, and the
// second RD_L_kolano4, a corner of the third. Reordering the rows changes the result.
void ECharacterRagDoll::LimitLeftKnee() {
    RunLimitGroups(LEFT_KNEE, static_cast<int>(std::size(LEFT_KNEE)));
}

void ECharacterRagDoll::LimitRightKnee() {
    RunLimitGroups(RIGHT_KNEE, static_cast<int>(std::size(RIGHT_KNEE)));
}

void ECharacterRagDoll::LimitLeftHip() {
    RunLimitGroups(LEFT_HIP, static_cast<int>(std::size(LEFT_HIP)));
}

// Starts from where LimitLeftHip left RD_miednica5 and RD_miednica6, which both hips can move and
// which are corners of the first plane here.
void ECharacterRagDoll::LimitRightHip() {
    RunLimitGroups(RIGHT_HIP, static_cast<int>(std::size(RIGHT_HIP)));
}

void ECharacterRagDoll::LimitLeftElbow() {
    RunLimitGroups(LEFT_ELBOW, static_cast<int>(std::size(LEFT_ELBOW)));
}

// In all three rows the last two corners are exchanged against the left elbow, which turns the
// normals round. Renaming the particles of a left row is therefore not enough to make a right one.
void ECharacterRagDoll::LimitRightElbow() {
    RunLimitGroups(RIGHT_ELBOW, static_cast<int>(std::size(RIGHT_ELBOW)));
}

// The first group sets particles 1 and 4 against 2 and 3, the second 1 and 2 against 4 and 3, on
// both sides of the body. The push factors are 0.00125 and 0.005, four times as strong in the
// second for the same plane size.
void ECharacterRagDoll::LimitTorso() {
    RunLimitGroups(TORSO, static_cast<int>(std::size(TORSO)));
}

// The head's own shape is settled first, then its distance from the torso. The distance part moves
// torso particles after LimitTorso has run, and does not touch the head counter.
void ECharacterRagDoll::LimitHead() {
    RunLimitGroups(HEAD, static_cast<int>(std::size(HEAD)));
    // Closer than 30, both ends move apart by about half the shortfall, without a square root.
    for (const auto &pair : HEAD_TORSO_PAIRS) {
        DV &vHead = At(pair[0]);
        DV &vTorso = At(pair[1]);
        const DV vDelta = vHead - vTorso;
        const float fLengthSq = Dot(vDelta, vDelta);
        const float fLimitSq = HEAD_TORSO_DISTANCE_SQ * m_fScale * m_fScale;
        if (fLengthSq < fLimitSq) {
            // Runs from 0 at the limit to 0.5 where the ends meet. At scale 1 and 20 apart, 900 /
            // 1300 - 0.5 = 0.192: each end moves 3.85 and the gap becomes 27.7, short of 30. At 0
            // apart there is no direction and nothing moves.
            const float f = fLimitSq / (fLengthSq + fLimitSq) - 0.5f;
            vTorso -= f * vDelta;
            vHead += f * vDelta;
        }
    }
}

// Treats the calf as a block of eight particles: each group holds four of them against the
// opposite four, in three directions. There is no push, so a folded edge is left with no length.
void ECharacterRagDoll::LimitLeftCalf() {
    RunLimitGroups(LEFT_CALF, static_cast<int>(std::size(LEFT_CALF)));
}

// Three directions as in the calf, but with a push, so the ends of a folded edge come out apart
// unless the plane's corners lie in one line.
void ECharacterRagDoll::LimitLeftThigh() {
    RunLimitGroups(LEFT_THIGH, static_cast<int>(std::size(LEFT_THIGH)));
}

// The second group adds two knee pairs to the calf's four and judges them by the calf's plane; the
// left calf has no such rows.
void ECharacterRagDoll::LimitRightCalf() {
    RunLimitGroups(RIGHT_CALF, static_cast<int>(std::size(RIGHT_CALF)));
}

void ECharacterRagDoll::LimitRightThigh() {
    RunLimitGroups(RIGHT_THIGH, static_cast<int>(std::size(RIGHT_THIGH)));
}

void ECharacterRagDoll::LimitLeftForearm() {
    RunLimitGroups(LEFT_FOREARM, static_cast<int>(std::size(LEFT_FOREARM)));
}

void ECharacterRagDoll::LimitLeftUpperArm() {
    RunLimitGroups(LEFT_UPPER_ARM, static_cast<int>(std::size(LEFT_UPPER_ARM)));
}

// Against the left forearm, the second group takes its plane from the opposite face and exchanges
// P and Q in its pairs. The two changes belong together.
void ECharacterRagDoll::LimitRightForearm() {
    RunLimitGroups(RIGHT_FOREARM, static_cast<int>(std::size(RIGHT_FOREARM)));
}

// Same pairs as the left upper arm; only the planes differ, their corners going round the other
// way.
void ECharacterRagDoll::LimitRightUpperArm() {
    RunLimitGroups(RIGHT_UPPER_ARM, static_cast<int>(std::size(RIGHT_UPPER_ARM)));
}

// A single pass, not repeated until all limits hold, so a later limit may undo part of an earlier
// one. The limb blocks come last and have the final say over shared particles such as RD_L_lydka1,
// which both knee and calf can move.
void ECharacterRagDoll::RunJointLimits() {
    LimitLeftKnee();
    LimitRightKnee();
    LimitLeftHip();
    LimitRightHip();
    LimitLeftElbow();
    LimitRightElbow();
    LimitTorso();
    LimitHead();
    LimitLeftCalf();
    LimitLeftThigh();
    LimitRightCalf();
    LimitRightThigh();
    LimitLeftForearm();
    LimitLeftUpperArm();
    LimitRightForearm();
    LimitRightUpperArm();
}

// Points into the owner's node rather than at a copy, so it shows what was last stored there, as
// by WriteBones. Null means no owner or no bone in the slot, and callers must test for it.
const DV *ECharacterRagDoll::RagDollBone(int iSlot) const {
    const strSkinMeshNode *pNode = m_pOwner ? m_pOwner->GetBoneSlot(iSlot) : nullptr;
    return pNode ? &pNode->vRagDollPosition : nullptr;
}

// Reads the bones but moves the particles, so the bones do not show the roll until WriteBones runs
// again. This first return leaves m_bLyingOnSide as it was.
void ECharacterRagDoll::RollCorrection() {
    const DV *pLeftClavicle = RagDollBone(BONE_L_CLAVICLE);
    const DV *pRightClavicle = RagDollBone(BONE_R_CLAVICLE);
    const DV *pLeftThigh = RagDollBone(BONE_L_THIGH);
    const DV *pRightThigh = RagDollBone(BONE_R_THIGH);
    if (m_dTimeSinceStart < ROLL_DELAY || !pLeftClavicle || !pRightClavicle || !pLeftThigh ||
        !pRightThigh) {
        return;
    }
    const DV vShoulders = *pRightClavicle - *pLeftClavicle;
    const float fLength = Length(vShoulders);
    // Sine of the shoulder line's slope, so ROLL_STEEP is 30 degrees. Shoulders (30, 40, 0) apart
    // have length 50 and give 0.8: on the side, right shoulder higher. Clavicles at one point
    // divide by 1 and give 0, not on the side.
    const float c = vShoulders.y / (fLength > 0.0f ? fLength : 1.0f);
    if (!(c < -ROLL_STEEP || c > ROLL_STEEP)) {
        m_bLyingOnSide = 0;
        return;
    }
    // Set before the twist test, so a twisted body still counts as lying on its side and StopTest
    // holds back its still test.
    m_bLyingOnSide = 1;
    m_iRollSide = c >= 0.0f ? 1 : 0;
    // Shoulders and hips crossed: the body is twisted, and a roll would twist it further.
    if (Dot(*pLeftClavicle - *pRightClavicle, *pLeftThigh - *pRightThigh) < 0.0f) {
        return;
    }
    const DV vShoulderCentre = (*pLeftClavicle + *pRightClavicle) / 2.0f;
    const DV vHipCentre = (*pLeftThigh + *pRightThigh) / 2.0f;
    const DV vAxis = Normalize(vShoulderCentre - vHipCentre);
    const DV vCentre = (vShoulderCentre + vHipCentre) / 2.0f;
    const plat::Mat4 mRoll =
        plat::MatrixRotationAxis(vAxis, m_iRollSide == 1 ? -ROLL_ANGLE : ROLL_ANGLE);
    for (ZParticle *p = m_pFirstParticle; p && m_iNumParticles > 0; p = p->next) {
        // Turned about the body's centre, not the origin: subtract, rotate, add back. One matrix
        // and one lift for all particles keep the distances between them.
        const DV vOffset = p->position - vCentre;
        DV vTurned;
        TransformPoint(&vTurned, &vOffset, &mRoll);
        p->position = vTurned + vCentre;
        p->position.y += ROLL_LIFT * m_fScale;
    }
}

// Can set m_bTrigger but does not clear it. One missing bone of the eleven cancels the test.
void ECharacterRagDoll::TurnOverTest() {
    if (m_bWoken || m_dTimeSinceStart > TURN_OVER_WINDOW || !m_pOwner) {
        return;
    }
    // The references below rely on this order: p[0] and p[1] are the thighs, p[2] and p[3] the
    // clavicles, and so on. A slot inserted here shifts them.
    const int slots[] = {BONE_L_THIGH,    BONE_R_THIGH,    BONE_L_CLAVICLE, BONE_R_CLAVICLE,
                         BONE_L_UPPERARM, BONE_R_UPPERARM, BONE_L_CALF,     BONE_R_CALF,
                         BONE_NECK,       BONE_HEAD,       BONE_HEADNUB};
    const DV *p[std::size(slots)];
    for (size_t i = 0; i < std::size(slots); i++) {
        p[i] = RagDollBone(slots[i]);
        if (!p[i]) {
            return;
        }
    }
    const DV &LT = *p[0], &RT = *p[1], &LK = *p[2], &RK = *p[3], &LU = *p[4], &RU = *p[5];
    const DV &LC = *p[6], &RC = *p[7], &vNeck = *p[8], &vHead = *p[9], &vTip = *p[10];
    const DV t = Normalize(RT - LT);
    const DV c = Normalize(RK - LK);
    const DV u = Normalize(RU - LU);
    const DV k = Normalize(RC - LC);
    const DV vSpine = Normalize((RU + LU) / 2.0f - (LT + RT) / 2.0f);
    const DV vNeckAxis = Normalize(vHead - vNeck);
    const DV vHeadAxis = Normalize(vTip - vHead);
    // Only the signs matter: 0 or less means two directions a right angle or more apart, and one
    // such pair is enough. Thighs along (1, 0, 0) with clavicles along (0, 0, 1) give 0 and
    // trigger; 80 degrees apart would not.
    if (Dot(c, t) <= 0.0f || Dot(t, u) <= 0.0f || Dot(c, u) <= 0.0f || Dot(c, k) <= 0.0f ||
        Dot(vSpine, vNeckAxis) <= 0.0f || Dot(vSpine, vHeadAxis) <= 0.0f) {
        m_bTrigger = 1;
    }
}

// Oldest at 0, newest at 2. Done in the reverse order, the copies would spread the newest position
// over the whole history.
void ECharacterRagDoll::ShiftRootHistory(const DV &vNewest) {
    m_vRootHistory[0] = m_vRootHistory[1];
    m_vRootHistory[1] = m_vRootHistory[2];
    m_vRootHistory[2] = vNewest;
}

// May clear m_bActive but does not set it. Without a step nothing is tested and no time is added.
uint8_t ECharacterRagDoll::StopTest() {
    if (!m_bStepped) {
        return m_bActive;
    }
    const float h = std::min(m_fStep, m_fFrameTime);
    const double t = m_dTimeSinceStart;
    // Ends the fall whatever the body is doing; without a root bone it is the only test that can.
    if (t > STOP_LATEST) {
        m_bActive = 0;
    }
    const DV *pRoot = RagDollBone(BONE_BIP01);
    // Reads the history at the moment of the call, so ShiftRootHistory has to come first.
    const auto still = [this](float fLimit) {
        return Distance(m_vRootHistory[0], m_vRootHistory[1]) < fLimit &&
               Distance(m_vRootHistory[1], m_vRootHistory[2]) < fLimit;
    };
    // A body on its side is not stopped here, which leaves RollCorrection time to turn it.
    if (t > STILL_FROM && t < STILL_UNTIL && !m_bLyingOnSide && pRoot) {
        ShiftRootHistory(*pRoot);
        if (still(STILL_STEPS * m_fScale * h)) {
            m_bActive = 0;
        }
    }
    // Looser than the still test, 7.4 against 4, and blind to m_bLyingOnSide, so a body left on
    // its side can also come to rest before STOP_LATEST.
    if (t > SLOW_FROM && pRoot) {
        ShiftRootHistory(*pRoot);
        if (still(SLOW_STEPS * m_fScale * h)) {
            m_bActive = 0;
        }
    }
    // Added last, so the tests above use the time before this frame. The whole frame time goes in,
    // not h; the time windows of RollCorrection and TurnOverTest run on this clock.
    m_dTimeSinceStart += m_fFrameTime;
    return m_bActive;
}
