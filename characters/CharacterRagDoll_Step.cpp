// The rag doll's motion: the fixed step with its time accumulator, Verlet integration, the
// relaxation of the constraints, the pushes on body regions, and the reset onto the skeleton.
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "characters/CharacterRagDoll.h"
#include "characters/SkinMesh.h"
#include "shell/Console.h"
#include "world/Engine.h"

namespace {

constexpr int MAX_STEPS_PER_CALL = 2;
constexpr int PASSES_WITH_WORLD = 4;
// Because the length of a step is already contained in it, this value holds only for steps of
// RAGDOLL_STEP; a different step length needs a different number.
constexpr float GRAVITY_PER_STEP = 0.10489729f; // a change of position per step squared
// This and the next three are lengths at scale 1 and are multiplied by m_fScale where they are
// used.
constexpr float FALLBACK_THRESHOLD = 0.01f;
constexpr float FALLBACK_SHOVE = 0.1f;
constexpr float LEG_SPREAD = 0.07f;
constexpr float PUSH_CLAMP = 0.8f;
constexpr double TRIGGER_WINDOW = 0.4;
// A constraint shorter than this when placed has no length to hold; it is left out.
constexpr float MIN_CONSTRAINT_LENGTH = 0.0001f;

constexpr int HEAD[] = {RD_glowa1, RD_glowa2, RD_glowa3, RD_glowa4,
                        RD_glowa5, RD_glowa6, RD_glowa7, RD_glowa8};
constexpr int TORSO[] = {RD_L_tulow1, RD_L_tulow2, RD_L_tulow3, RD_L_tulow4,
                         RD_P_tulow1, RD_P_tulow2, RD_P_tulow3, RD_P_tulow4};
// Contains the low corners of the torso too, so a push on the pelvis bends the body at the waist
// less abruptly. Regions overlap on purpose of this kind elsewhere: each arm holds its side's
// whole torso end.
constexpr int PELVIS[] = {RD_miednica5,   RD_miednica6,   RD_L_miednica2, RD_L_miednica3,
                          RD_P_miednica1, RD_P_miednica4, RD_L_tulow1,    RD_L_tulow4,
                          RD_P_tulow1,    RD_P_tulow4};
constexpr int LEFT_ARM[] = {RD_L_tulow1,      RD_L_tulow2,     RD_L_tulow3,      RD_L_tulow4,
                            RD_L_ramie1,      RD_L_ramie2,     RD_L_ramie3,      RD_L_ramie4,
                            RD_L_ramie5,      RD_L_ramie6,     RD_L_ramie7,      RD_L_ramie8,
                            RD_L_lokiec1,     RD_L_lokiec2,    RD_L_lokiec3,     RD_L_lokiec4,
                            RD_L_lokiec5,     RD_L_lokiec6,    RD_L_przedramie5, RD_L_przedramie6,
                            RD_L_przedramie7, RD_L_przedramie8};
constexpr int RIGHT_ARM[] = {RD_P_tulow1,      RD_P_tulow2,     RD_P_tulow3,      RD_P_tulow4,
                             RD_P_ramie1,      RD_P_ramie2,     RD_P_ramie3,      RD_P_ramie4,
                             RD_P_ramie5,      RD_P_ramie6,     RD_P_ramie7,      RD_P_ramie8,
                             RD_P_lokiec1,     RD_P_lokiec2,    RD_P_lokiec3,     RD_P_lokiec4,
                             RD_P_lokiec5,     RD_P_lokiec6,    RD_P_przedramie5, RD_P_przedramie6,
                             RD_P_przedramie7, RD_P_przedramie8};
// Leaves out the two middle particles of the pelvis, which belong to both legs, and the ring at
// the foot, which follows through its constraints.
constexpr int LEFT_LEG[] = {
    RD_L_miednica2, RD_L_miednica3, RD_L_poldupek1, RD_L_poldupek2, RD_L_poldupek3, RD_L_poldupek4,
    RD_L_poldupek5, RD_L_poldupek6, RD_L_udo1,      RD_L_udo2,      RD_L_udo3,      RD_L_udo4,
    RD_L_udo5,      RD_L_udo6,      RD_L_udo8,      RD_L_udo9,      RD_L_kolano1,   RD_L_kolano2,
    RD_L_kolano3,   RD_L_kolano4,   RD_L_kolano5,   RD_L_kolano6,   RD_L_lydka1,    RD_L_lydka2,
    RD_L_lydka7,    RD_L_lydka8};
constexpr int RIGHT_LEG[] = {
    RD_P_miednica1, RD_P_miednica4, RD_P_poldupek1, RD_P_poldupek2, RD_P_poldupek3, RD_P_poldupek4,
    RD_P_poldupek5, RD_P_poldupek6, RD_P_udo1,      RD_P_udo2,      RD_P_udo3,      RD_P_udo4,
    RD_P_udo5,      RD_P_udo6,      RD_P_udo8,      RD_P_udo9,      RD_P_kolano1,   RD_P_kolano2,
    RD_P_kolano3,   RD_P_kolano4,   RD_P_kolano5,   RD_P_kolano6,   RD_P_lydka1,    RD_P_lydka2,
    RD_P_lydka7,    RD_P_lydka8};

// The slots of the timed pushes, in the order they are applied.
enum EPushSlot : int {
    // These values index m_PushSlots and are what SetPush expects as its slot; the order of
    // application comes from PUSH_ORDER.
    PUSH_HEAD,
    PUSH_TORSO,
    PUSH_PELVIS,
    PUSH_LEFT_ARM,
    PUSH_RIGHT_ARM,
    PUSH_LEFT_LEG,
    PUSH_RIGHT_LEG,
};
constexpr EPushSlot PUSH_ORDER[] = {PUSH_HEAD,      PUSH_LEFT_ARM, PUSH_RIGHT_ARM, PUSH_LEFT_LEG,
                                    PUSH_RIGHT_LEG, PUSH_TORSO,    PUSH_PELVIS};

// Moves both ends towards their rest length by half the error each, without a square root.
void Relax(DV *pvA, DV *pvB, float fLengthSq) {
    const DV vDelta = *pvB - *pvA;
    // Approximates the square root near the rest length. With a rest of 10 and a distance of 12,
    // the factor is 100 / 244 - 0.5 = -0.09, so each end moves 1.08 inwards and the distance
    // becomes 9.84; at exactly 10 the factor is 0. Two ends on one point have no direction and
    // stay there, which is why RelaxDistances treats that case apart.
    const float fScale = fLengthSq / (fLengthSq + Dot(vDelta, vDelta)) - 0.5f;
    *pvA -= fScale * vDelta;
    *pvB += fScale * vDelta;
}

} // namespace

void ECharacterRagDoll::Update() {
    UpdateBy(g_Engine.GetFrameTime());
}

void ECharacterRagDoll::UpdateBy(float fFrameTime) {
    if (!m_bActive) {
        return;
    }
    m_fFrameTime = fFrameTime;
    // Each of the two calls adds the frame time, so the body moves at twice real time; the
    // gravity of a step was chosen with that in mind.
    for (int i = 0; i < 2; i++) {
        // Cleared in each round, so the test after StepBy sees only what that call counted.
        m_iJointLimitCounters[0] = m_iJointLimitCounters[1] = 0;
        StepBy(fFrameTime);
        // The trigger can be set only early in a fall, and not at all once Start has set m_bWoken.
        if (!m_bWoken && m_dTimeSinceStart <= TRIGGER_WINDOW &&
            (m_iJointLimitCounters[0] || m_iJointLimitCounters[1])) {
            m_bTrigger = 1;
        }
        TurnOverTest();
    }
    StopTest();
}

// A single advance by the frame time, without the doubling, the trigger and the turn-over and stop
// tests of UpdateBy. It doesn't look at m_bActive either.
void ECharacterRagDoll::Step() {
    StepBy(g_Engine.GetFrameTime());
}

// Steps run as long as any time is owed, so a step may run ahead and leave a debt. With frames of
// half a step, the first call steps and leaves minus half, the second comes to 0 and does nothing,
// the third steps again. A frame of three steps runs two and drops the third, which keeps a slow
// frame from causing ever more work.
void ECharacterRagDoll::StepBy(float fFrameTime) {
    m_fFrameTime = fFrameTime;
    m_fTimeAccumulator += fFrameTime;
    m_bStepped = 0;
    if (!(m_fTimeAccumulator > 0.0f)) {
        return;
    }
    // Gathered once per call, however many steps and passes follow.
    if (m_bCollideWithWorld) {
        GatherWorldTriangles();
    }
    for (int iStep = 0; iStep < MAX_STEPS_PER_CALL && m_fTimeAccumulator > 0.0f; iStep++) {
        // Pushes come before Integrate, which reads the shift they cause as speed.
        ApplyPushes();
        RollCorrection();
        m_bStepped = 1;
        Integrate();
        // Contact with the world and the constraints disturb each other, so they are repeated in
        // turn; without the world one pass is enough to keep the body together.
        const int iPasses = m_bCollideWithWorld ? PASSES_WITH_WORLD : 1;
        for (int iPass = 0; iPass < iPasses; iPass++) {
            RelaxDistances();
            RelaxSelfCollisions();
            RunJointLimits();
            // Last in the pass, so that the constraints can't undo its corrections before the step
            // ends.
            if (m_bCollideWithWorld) {
                CollideWorld();
            }
        }
        for (int i = 0; i < m_iNumParticles; i++) {
            m_Particles[i].endOfStepPosition = m_Particles[i].position;
        }
        m_fTimeAccumulator -= m_fStep;
        m_fSimulatedTime += m_fStep;
    }
    // Time that did not fit into the steps is dropped; a debt waits for the next call.
    if (m_fTimeAccumulator > 0.0f) {
        m_fTimeAccumulator = 0.0f;
    }
    // Once per call that got this far, after the last step, because only the final positions
    // matter to the bones.
    WriteBones();
}

// Verlet integration: the speed is not stored but is the distance covered in the last step. From
// rest at scale 1 a particle falls about 0.105 in the first step and 0.21 in the second.
void ECharacterRagDoll::Integrate() {
    for (int i = 0; i < m_iNumParticles; i++) {
        ZParticle &particle = m_Particles[i];
        // A particle that touched something loses its speed and begins to fall anew. The count is
        // cleared so that only a new contact stops it again.
        if (particle.collisionCount) {
            particle.previousPosition = particle.position;
            particle.position.y -= GRAVITY_PER_STEP * m_fScale;
            particle.collisionCount = 0;
            continue;
        }
        DV vNew = 2.0f * particle.position - particle.previousPosition;
        vNew.y -= GRAVITY_PER_STEP * m_fScale;
        particle.previousPosition = particle.position;
        particle.position = vNew;
    }
}

// Rows are corrected one after another on the live positions, so each sees the changes of those
// before it and the order of the table affects the result.
void ECharacterRagDoll::RelaxDistances() {
    const float fThreshold = FALLBACK_THRESHOLD * m_fScale;
    const float fShove = FALLBACK_SHOVE * m_fScale;
    for (const strConstraintRow &row : m_SDCTable) {
        const DV vDelta = *row.pvB - *row.pvA;
        // Only particles that have (nearly) met are shoved apart; the shove gives them a
        // direction again.
        if (std::fabs(vDelta.x) > fThreshold || std::fabs(vDelta.y) > fThreshold ||
            std::fabs(vDelta.z) > fThreshold) {
            Relax(row.pvA, row.pvB, row.fLengthSq);
        } else {
            // The ends go opposite ways along the diagonal, which leaves them about 0.2 apart on
            // each axis at scale 1, well past the threshold, so the next pass can use Relax.
            const DV vShove(fShove, fShove, fShove);
            *row.pvA -= vShove;
            *row.pvB += vShove;
        }
    }
}

void ECharacterRagDoll::RelaxSelfCollisions() {
    for (const strConstraintRow &row : m_SSCDCTable) {
        const DV vDelta = *row.pvB - *row.pvA;
        // Works in one direction only: a pair farther apart than its limit is drawn together, a
        // nearer one is left alone. Squares are compared to save the root.
        if (Dot(vDelta, vDelta) > row.fLengthSq) {
            Relax(row.pvA, row.pvB, row.fLengthSq);
        }
    }
}

// Moves the positions and leaves the previous ones, so the push lasts as speed into the next
// Integrate. A null push does nothing.
void ECharacterRagDoll::PushNamed(const int *pNames, int iCount, const DV *pvPush) {
    if (!pvPush) {
        return;
    }
    for (int i = 0; i < iCount; i++) {
        At(pNames[i]) += *pvPush;
    }
}

void ECharacterRagDoll::PushHead(const DV *pvPush) {
    PushNamed(HEAD, std::size(HEAD), pvPush);
}

void ECharacterRagDoll::PushTorso(const DV *pvPush) {
    PushNamed(TORSO, std::size(TORSO), pvPush);
}

void ECharacterRagDoll::PushPelvis(const DV *pvPush) {
    PushNamed(PELVIS, std::size(PELVIS), pvPush);
}

void ECharacterRagDoll::PushLeftArm(const DV *pvPush) {
    PushNamed(LEFT_ARM, std::size(LEFT_ARM), pvPush);
}

void ECharacterRagDoll::PushRightArm(const DV *pvPush) {
    PushNamed(RIGHT_ARM, std::size(RIGHT_ARM), pvPush);
}

void ECharacterRagDoll::PushLeftLeg(const DV *pvPush) {
    PushNamed(LEFT_LEG, std::size(LEFT_LEG), pvPush);
}

void ECharacterRagDoll::PushRightLeg(const DV *pvPush) {
    PushNamed(RIGHT_LEG, std::size(RIGHT_LEG), pvPush);
}

// Replaces whatever the slot held; pushes in one slot don't add up. The vector is applied whole in
// every step until the time runs out, so it is a shift per step and not per second.
void ECharacterRagDoll::SetPush(int iSlot, const DV *pvPush, float fSeconds) {
    if (iSlot < 0 || iSlot >= NUM_PUSH_SLOTS || !pvPush) {
        return;
    }
    m_PushSlots[iSlot] = {*pvPush, fSeconds};
}

void ECharacterRagDoll::ApplyPushes() {
    // The clamp at the end measures from here, so this must precede the first push.
    for (int i = 0; i < m_iNumParticles; i++) {
        m_Particles[i].startOfStepPosition = m_Particles[i].position;
    }
    for (const EPushSlot slot : PUSH_ORDER) {
        strPushSlot &push = m_PushSlots[slot];
        // Tested before the time is reduced, so a part of a step still gives a full push: a time
        // of 2.5 steps pushes three times.
        if (!(push.fSeconds > 0.0f)) {
            continue;
        }
        push.fSeconds -= m_fStep;
        switch (slot) {
        case PUSH_HEAD:
            PushHead(&push.vPush);
            break;
        case PUSH_TORSO:
            PushTorso(&push.vPush);
            break;
        case PUSH_PELVIS:
            PushPelvis(&push.vPush);
            break;
        case PUSH_LEFT_ARM:
            PushLeftArm(&push.vPush);
            break;
        case PUSH_RIGHT_ARM:
            PushRightArm(&push.vPush);
            break;
        case PUSH_LEFT_LEG:
            PushLeftLeg(&push.vPush);
            break;
        case PUSH_RIGHT_LEG:
            PushRightLeg(&push.vPush);
            break;
        }
    }

    // The legs are always pushed apart, along the line from the left to the right of the torso.
    const DV vAcross = At(RD_P_tulow1) - At(RD_L_tulow1);
    // If the two torso corners coincide there is no direction to spread along, and the zero vector
    // avoids a division by 0.
    const float fAcross = Length(vAcross);
    const DV vSpread = fAcross > 0.0f ? vAcross * (LEG_SPREAD * m_fScale / fAcross) : DV();
    const DV vInward = -vSpread;
    PushRightLeg(&vSpread);
    PushLeftLeg(&vInward);

    // Limits the sum of all pushes on a particle, since regions overlap and a torso corner can be
    // moved by several slots. At scale 1 a shift of 2 is shortened to 0.8 in the same direction.
    // The speed a particle already had isn't limited.
    for (int i = 0; i < m_iNumParticles; i++) {
        ZParticle &particle = m_Particles[i];
        const DV vMove = particle.position - particle.startOfStepPosition;
        const float fMove = Length(vMove);
        const float fClamp = PUSH_CLAMP * m_fScale;
        if (fMove > fClamp) {
            particle.position = particle.startOfStepPosition + vMove * (fClamp / fMove);
        }
    }
}

// Takes the rest lengths from where the particles stand now, so it has to run straight after
// PlaceParticles, before any step deforms the body.
void ECharacterRagDoll::MeasureDistanceRest() {
    for (strDistanceConstraint *p = m_pDistanceConstraints; p; p = p->pNext) {
        p->fRestLength = Distance(p->pA->position, p->pB->position);
        p->fRestLengthSq = p->fRestLength * p->fRestLength;
    }
}

void ECharacterRagDoll::MeasureSelfCollisionLimits() {
    for (strSelfCollisionConstraint *p = m_pSelfCollisionConstraints; p; p = p->pNext) {
        // The placed distance plus the slack given for this pair.
        p->fLimitLength = Distance(p->pC->position, p->pD->position) + p->fExtraLength;
        p->fLimitLengthSq = p->fLimitLength * p->fLimitLength;
    }
}

// Places, measures and builds the rows in that order, as each uses the result of the one before.
// If placing fails it returns before the step settings, the pushes or m_bActive are changed.
bool ECharacterRagDoll::Reset(bool bCollideWithWorld) {
    if (!PlaceParticles()) {
        return false;
    }
    MeasureDistanceRest();
    MeasureSelfCollisionLimits();
    CopyLengthsToRows();

    m_bCollideWithWorld = bCollideWithWorld ? 1 : 0;
    m_fStep = RAGDOLL_STEP;
    m_fTimeAccumulator = 0.0f;
    m_fSimulatedTime = 0.0f;
    for (strPushSlot &slot : m_PushSlots) {
        slot = {};
    }
    m_dTimeSinceStart = 0.0;
    m_bActive = 1;
    // PlaceParticles has succeeded, so the owner is known to exist here; the root bone isn't among
    // those it requires and is checked.
    const strSkinMeshNode *pRoot = m_pOwner->GetBoneSlot(BONE_BIP01);
    if (pRoot) {
        m_vRootHistory[0] = m_vRootHistory[1] = m_vRootHistory[2] = pRoot->vRagDollPosition;
    }
    return true;
}

// The rows follow the lists as they were built, with the lengths just measured. A constraint
// without length (its particles placed on one point, or a limit of nothing) gets no row: it
// would only pull its pair together.
void ECharacterRagDoll::CopyLengthsToRows() {
    // The tables are built in full first, because the filter below works on finished rows.
    BuildDistanceTable();
    BuildSelfCollisionTable();
    const auto refuse = [](std::vector<strConstraintRow> *pTable, const char *szTag,
                           const char *szKind) {
        std::vector<strConstraintRow> rows = *pTable;
        const size_t uRefused = std::erase_if(rows, [](const strConstraintRow &row) {
            // Compared as squares. Relax would divide 0 by 0 for a pair of no length on one point
            // and spread NaN through the body; the negated comparison drops rows whose length is
            // NaN as well.
            return !(row.fLengthSq >= MIN_CONSTRAINT_LENGTH * MIN_CONSTRAINT_LENGTH);
        });
        if (uRefused == 0) {
            return;
        }
        g_Console.Printf("ERROR in ECharacterRagDoll::Reset(): %zu %s constraints of length 0 "
                         "left out",
                         uRefused, szKind);
        AssignRows(pTable, std::move(rows), szTag);
    };
    refuse(&m_SDCTable, "m_SDCTable", "distance");
    refuse(&m_SSCDCTable, "m_SSCDCTable", "selfcollision");
}

// Activates the body where it is: unlike Reset it neither places particles nor clears pushes or
// accumulated time. Setting m_bWoken keeps UpdateBy from raising the trigger.
void ECharacterRagDoll::Start() {
    m_dTimeSinceStart = 0.0;
    m_bActive = 1;
    m_bWoken = 1;
}
