// Keeping the rag doll out of the static world: the triangles around the character are gathered
// once a call, and every distance constraint, taken as a segment, is pushed out of those it
// crosses and then back as far as it stays clear. Particles alone are never tested.
#include <algorithm>
#include <cmath>
#include <memory>

#include "characters/CharacterRagDoll.h"
#include "characters/SkinMesh.h"
#include "physics/CollisionMgr.h"
#include "shell/Geometry.h"
#include "world/Engine.h"
#include "world/ObjectFlags.h"

namespace {

constexpr float BOX_ENLARGEMENT = 1.1f;
constexpr float SMALL_EDGE = 15.0f;
constexpr float SLIVER_EDGE = 3.0f;
constexpr float SLIVER_LONG_EDGE = 40.0f;
constexpr int MAX_PUSH_OUT_PASSES = 30;
constexpr int HALVINGS_BACK = 8;
constexpr int NO_MARK = -1;
constexpr uint32_t ALL_FLAGS = 0xffffffff;
constexpr const char *USER_TRACTOR = "PlayerTruck";

float SizeL1(const DV &v) {
    return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
}

bool Overlaps(const strCollisionTriangle &triangle, const DV &vMin, const DV &vMax) {
    return triangle.vMax.x >= vMin.x && triangle.vMax.y >= vMin.y && triangle.vMax.z >= vMin.z &&
           triangle.vMin.x <= vMax.x && triangle.vMin.y <= vMax.y && triangle.vMin.z <= vMax.z;
}

bool Crosses(const strCollisionTriangle &triangle, const DV &vA, const DV &vB) {
    return IntersectSegmentTriangleNormal(&vA, &vB, &triangle.A, &triangle.B, &triangle.C,
                                          &triangle.N);
}

// What the collision manager answers, before the filter; every rag doll uses it in turn.
strCollisionTriangle *Scratch() {
    static const std::unique_ptr<strCollisionTriangle[]> s_pScratch =
        std::make_unique<strCollisionTriangle[]>(MAX_RAGDOLL_TRIANGLES);
    return s_pScratch.get();
}

} // namespace

bool ECharacterRagDoll::KeepsTriangle(const strCollisionTriangle &triangle, float fScale) {
    const float fAB = SizeL1(triangle.A - triangle.B);
    const float fBC = SizeL1(triangle.B - triangle.C);
    const float fCA = SizeL1(triangle.C - triangle.A);
    const float fSmall = SMALL_EDGE * fScale;
    if (fAB < fSmall && fBC < fSmall && fCA < fSmall) {
        return false;
    }
    const auto sliver = [fScale](float fShort, float fOther1, float fOther2) {
        return fShort < SLIVER_EDGE * fScale && fOther1 > SLIVER_LONG_EDGE * fScale &&
               fOther2 > SLIVER_LONG_EDGE * fScale;
    };
    return !sliver(fAB, fBC, fCA) && !sliver(fBC, fCA, fAB) && !sliver(fCA, fAB, fBC);
}

void ECharacterRagDoll::GatherWorldTriangles() {
    if (!m_pOwner || !m_pCharacterCollisionTrojkaty) {
        return;
    }
    // The user's own tractor is not ground to fall on.
    const HOBJECT hTractor = g_Engine.FindObject(USER_TRACTOR, false);
    uint32_t dwTractorFlags = 0;
    if (hTractor) {
        g_Engine.GetObjectFlags(hTractor, &dwTractorFlags);
        g_Engine.SetObjectFlags(hTractor, 0, FLAG_COLLIDES);
    }

    // The owner's bounds stay where its bones were, while the particles may have fallen or
    // slid away from them: the box takes in both.
    DV vMin, vMax;
    m_pOwner->GetBounds(&vMin, &vMax);
    for (int i = 0; i < m_iNumParticles; i++) {
        vMin = plat::Minimize(vMin, m_Particles[i].position);
        vMax = plat::Maximize(vMax, m_Particles[i].position);
    }
    const DV vCentre = (vMin + vMax) / 2.0f;
    const DV vHalf = (vMax - vMin) / 2.0f * BOX_ENLARGEMENT;
    const DV vBoxMin = vCentre - vHalf;
    const DV vBoxMax = vCentre + vHalf;
    if (!m_pWorldFinder) {
        m_pWorldFinder = g_CollisionMgr.AddBoxFinder(&vBoxMin, &vBoxMax);
    } else {
        g_CollisionMgr.SetBoxFinder(m_pWorldFinder, &vBoxMin, &vBoxMax);
    }

    uint32_t dwScratch = 0;
    strCollisionTriangle *pScratch = Scratch();
    g_CollisionMgr.GetTrianglesInBox(m_pWorldFinder, &dwScratch, pScratch, MAX_RAGDOLL_TRIANGLES);
    m_iNumTriangles = 0;
    for (uint32_t i = 0; i < dwScratch && m_iNumTriangles < MAX_RAGDOLL_TRIANGLES; i++) {
        if (KeepsTriangle(pScratch[i], m_fScale)) {
            m_pCharacterCollisionTrojkaty[m_iNumTriangles++] = pScratch[i];
        }
    }
    std::fill_n(m_TriangleMarks.get(), m_iNumTriangles, NO_MARK);
    m_iConstraintMark = 0;

    if (hTractor) {
        g_Engine.SetObjectFlags(hTractor, dwTractorFlags, ALL_FLAGS);
    }
}

void ECharacterRagDoll::CollideWorld() {
    for (strDistanceConstraint *p = m_pDistanceConstraints; p; p = p->pNext) {
        CollideSegment(p);
        m_iConstraintMark++;
    }
}

void ECharacterRagDoll::CollideSegment(strDistanceConstraint *pConstraint) {
    DV &vA = pConstraint->pA->position;
    DV &vB = pConstraint->pB->position;
    const DV vStart = vA;
    DV vMin = plat::Minimize(vA, vB);
    DV vMax = plat::Maximize(vA, vB);
    bool bMoved = false;
    for (int iPass = 0; iPass < MAX_PUSH_OUT_PASSES; iPass++) {
        bool bPassMoved = false;
        for (int i = 0; i < m_iNumTriangles; i++) {
            const strCollisionTriangle &triangle = m_pCharacterCollisionTrojkaty[i];
            if (!Overlaps(triangle, vMin, vMax) || !Crosses(triangle, vA, vB)) {
                continue;
            }
            // A unit normal's step of the figure's own unit, as every other length here.
            const DV vPush = triangle.N * m_fScale;
            vA += vPush;
            vB += vPush;
            vMin += vPush;
            vMax += vPush;
            m_TriangleMarks[i] = m_iConstraintMark;
            bPassMoved = true;
        }
        if (!bPassMoved) {
            break;
        }
        bMoved = true;
    }
    if (!bMoved) {
        return;
    }
    // Back towards where it was, in halving steps, while it stays clear of what it left.
    DV vBack = 0.5f * (vStart - vA);
    for (int i = 0; i < HALVINGS_BACK; i++) {
        if (!CrossesMarked(vA + vBack, vB + vBack, m_iConstraintMark)) {
            vA += vBack;
            vB += vBack;
        }
        vBack *= 0.5f;
    }
    pConstraint->pA->collisionCount++;
    pConstraint->pB->collisionCount++;
}

bool ECharacterRagDoll::CrossesMarked(const DV &vA, const DV &vB, int iMark) const {
    for (int i = 0; i < m_iNumTriangles; i++) {
        if (m_TriangleMarks[i] == iMark && Crosses(m_pCharacterCollisionTrojkaty[i], vA, vB)) {
            return true;
        }
    }
    return false;
}

bool ECharacterRagDoll::SegmentHitsWorld(const DV *pvA, const DV *pvB) const {
    if (!pvA || !pvB) {
        return false;
    }
    const DV vMin = plat::Minimize(*pvA, *pvB);
    const DV vMax = plat::Maximize(*pvA, *pvB);
    for (int i = 0; i < m_iNumTriangles; i++) {
        const strCollisionTriangle &triangle = m_pCharacterCollisionTrojkaty[i];
        if (Overlaps(triangle, vMin, vMax) && Crosses(triangle, *pvA, *pvB)) {
            return true;
        }
    }
    return false;
}
