/*
 * Gives one character its own working copy of a rag-doll description: particles, two constraint
 * lists, the flat tables made from them and a buffer for world triangles. Loading fills the
 * particles first, because constraints, named entries and table rows all hold pointers into
 * m_Particles. That array lies inside the object, so these pointers last as long as the rag doll
 * does. The description itself is held as const and stays unchanged, and its particle indices are
 * also the indices used here.
 */
#include "characters/CharacterRagDoll.h"

#include <new>
#include <type_traits>
#include <utility>

#include "characters/RagDollDesc.h"
#include "characters/SkinMesh.h"
#include "physics/CollisionMgr.h"
#include "shell/Debug.h"

// The buffer's triangles begin their lives as they are written.
static_assert(std::is_aggregate_v<strCollisionTriangle> &&
              std::is_trivially_copyable_v<strCollisionTriangle> &&
              std::is_trivially_destructible_v<strCollisionTriangle>);

// The particles are members, so nothing is allocated here. The debug count takes all
// MAX_PARTICLES_IN_RAGDOLL slots, however many a description later fills, and the destructor takes
// off the same number.
ECharacterRagDoll::ECharacterRagDoll() {
    for (int i = 0; i < MAX_PARTICLES_IN_RAGDOLL; i++) {
        g_Debug.AddAllocation("ZParticle");
    }
    m_pFirstParticle = &m_Particles[0];
}

ECharacterRagDoll::~ECharacterRagDoll() {
    Release();
    for (int i = 0; i < MAX_PARTICLES_IN_RAGDOLL; i++) {
        g_Debug.RemoveAllocation("ZParticle");
    }
}

const char *ECharacterRagDoll::GetParticleName(int i) {
    return RAGDOLL_PARTICLE_NAMES[i];
}

// The index is not checked. The buffer starts as raw memory, so only indices below m_iNumTriangles
// may be read.
const strCollisionTriangle &ECharacterRagDoll::GetWorldTriangle(int i) const {
    return m_pCharacterCollisionTrojkaty[i];
}

bool ECharacterRagDoll::Load(const char *szFolder, ESkinMesh *pOwner) {
    m_pOwner = pOwner;
    auto pDesc = std::make_shared<ERagDollDesc>();
    return pDesc->Load(szFolder, pOwner) && LoadFromDesc(std::move(pDesc), pOwner);
}

// A null description returns false after the owner is set but before particles, constraints or
// tables are touched.
bool ECharacterRagDoll::LoadFromDesc(std::shared_ptr<const ERagDollDesc> pDesc, ESkinMesh *pOwner) {
    m_pOwner = pOwner;
    if (!pDesc) {
        return false;
    }
    m_pDesc = std::move(pDesc);
    CopyParticles();
    CopyConstraints();
    // Room for MAX_RAGDOLL_TRIANGLES without running a constructor; strFreeStorage returns it
    // through plain operator delete to match. The zero in m_iNumTriangles says that none of it
    // holds a triangle yet.
    m_pCharacterCollisionTrojkaty.reset(static_cast<strCollisionTriangle *>(
        ::operator new(sizeof(strCollisionTriangle) * MAX_RAGDOLL_TRIANGLES)));
    m_TriangleMarks = std::make_unique_for_overwrite<int[]>(MAX_RAGDOLL_TRIANGLES);
    g_Debug.AddAllocation("m_pCharacterCollisionTrojkaty");
    m_iNumTriangles = 0;
    BindParticleNames();
    // Both tables are made by walking the lists, so they must come after CopyConstraints.
    BuildDistanceTable();
    BuildSelfCollisionTable();
    return true;
}

// The description's particles, bound to the owner's nodes of the same indices.
void ECharacterRagDoll::CopyParticles() {
    const ERagDollDesc &desc = *m_pDesc;
    m_iNumParticles = desc.GetNumParticles();
    for (int i = 0; i < m_iNumParticles; i++) {
        ZParticle &particle = m_Particles[i];
        // This overwrites the whole particle, node and next included, so both are set again below
        // for this owner and this array.
        particle = desc.GetParticle(i);
        const int iNode = desc.GetParticleNode(i);
        // Without an owner, or with a node index outside its skeleton, the particle is simply left
        // without a node.
        particle.node = m_pOwner && iNode >= 0 && iNode < m_pOwner->GetNumNodes()
                            ? &m_pOwner->GetNode(iNode)
                            : nullptr;
        particle.next = i + 1 < m_iNumParticles ? &m_Particles[i + 1] : nullptr;
    }
}

// The lists run from the last line of a file to the first, as if each line had been pushed at
// the head.
void ECharacterRagDoll::CopyConstraints() {
    // Empties the arrays first; a second load would otherwise append to the old constraints.
    FreeConstraints();
    const std::vector<strDistanceDesc> &distances = m_pDesc->GetDistanceConstraints();
    m_DistanceConstraints.reserve(distances.size());
    for (size_t i = 0; i < distances.size(); i++) {
        const strDistanceDesc &desc = distances[distances.size() - 1 - i];
        strDistanceConstraint &constraint = m_DistanceConstraints.emplace_back(desc.columns);
        constraint.pA = &m_Particles[desc.iA];
        constraint.pB = &m_Particles[desc.iB];
        // Reserved above, so the next element's place is already fixed.
        constraint.pNext =
            i + 1 < distances.size() ? m_DistanceConstraints.data() + i + 1 : nullptr;
        g_Debug.AddAllocation("strDistanceConstraint");
    }
    const std::vector<strSelfCollisionDesc> &limits = m_pDesc->GetSelfCollisionConstraints();
    m_SelfCollisionConstraints.reserve(limits.size());
    for (size_t i = 0; i < limits.size(); i++) {
        const strSelfCollisionDesc &desc = limits[limits.size() - 1 - i];
        strSelfCollisionConstraint &constraint =
            m_SelfCollisionConstraints.emplace_back(desc.columns);
        constraint.pA = &m_Particles[desc.iA];
        constraint.pB = &m_Particles[desc.iB];
        constraint.pC = &m_Particles[desc.iC];
        constraint.pD = &m_Particles[desc.iD];
        constraint.pNext =
            i + 1 < limits.size() ? m_SelfCollisionConstraints.data() + i + 1 : nullptr;
        g_Debug.AddAllocation("strSelfCollisionConstraint");
    }
    // The heads are taken once the arrays are full, and an empty array gives null because it has
    // no element 0.
    m_pDistanceConstraints = m_DistanceConstraints.empty() ? nullptr : &m_DistanceConstraints[0];
    m_pSelfCollisionConstraints =
        m_SelfCollisionConstraints.empty() ? nullptr : &m_SelfCollisionConstraints[0];
}

// The debug count drops by one for each element, so the loops must run before the arrays are
// cleared. The heads would point at destroyed elements if they were kept.
void ECharacterRagDoll::FreeConstraints() {
    for (size_t i = 0; i < m_DistanceConstraints.size(); i++) {
        g_Debug.RemoveAllocation("strDistanceConstraint");
    }
    for (size_t i = 0; i < m_SelfCollisionConstraints.size(); i++) {
        g_Debug.RemoveAllocation("strSelfCollisionConstraint");
    }
    m_DistanceConstraints.clear();
    m_SelfCollisionConstraints.clear();
    m_pDistanceConstraints = nullptr;
    m_pSelfCollisionConstraints = nullptr;
}

// Can be called again without harm, as each part is skipped once it is empty. The description and
// the particles stay, so FindParticle still works afterwards.
void ECharacterRagDoll::Release() {
    FreeConstraints();
    if (m_pCharacterCollisionTrojkaty) {
        m_pCharacterCollisionTrojkaty.reset();
        m_TriangleMarks.reset();
        g_Debug.RemoveAllocation("m_pCharacterCollisionTrojkaty");
    }
    m_iNumTriangles = 0;
    AssignRows(&m_SDCTable, {}, "m_SDCTable");
    AssignRows(&m_SSCDCTable, {}, "m_SSCDCTable");
    if (m_pWorldFinder) {
        g_CollisionMgr.RemoveFinder(m_pWorldFinder);
        m_pWorldFinder = nullptr;
    }
}

ZParticle *ECharacterRagDoll::FindParticle(const char *szName) {
    if (!m_pDesc || m_iNumParticles == 0) {
        return nullptr;
    }
    const int i = m_pDesc->FindParticleIndex(szName);
    return i >= 0 ? &m_Particles[i] : nullptr;
}

// The description finds the line number, which is then turned into a place in the reversed array.
const strDistanceConstraint *ECharacterRagDoll::FindDistanceConstraint(const char *szA,
                                                                       const char *szB) const {
    if (!m_pDesc || !szA || !szB) {
        return nullptr;
    }
    const int iLine = m_pDesc->FindDistanceIndex(m_pDesc->FindParticleIndex(szA),
                                                 m_pDesc->FindParticleIndex(szB));
    // After Release the description can still find a line while the array is empty, hence the
    // check against its size.
    if (iLine < 0 || static_cast<size_t>(iLine) >= m_DistanceConstraints.size()) {
        return nullptr;
    }
    return &m_DistanceConstraints[m_DistanceConstraints.size() - 1 - iLine];
}

// Goes through every name even after one is missing, so no entry keeps an old pointer; the result
// is true only if all were found.
bool ECharacterRagDoll::BindParticleNames() {
    bool bAll = true;
    for (int i = 0; i < NUM_RAGDOLL_PARTICLES; i++) {
        const int iParticle = m_pDesc ? m_pDesc->GetNamedParticleIndex(i) : -1;
        m_pNamedParticles[i] = iParticle >= 0 ? &m_Particles[iParticle] : nullptr;
        // At() dereferences this pointer without a check, so it may be used only for names that
        // were bound.
        m_pNamedPositions[i] = m_pNamedParticles[i] ? &m_pNamedParticles[i]->position : nullptr;
        bAll = bAll && m_pNamedParticles[i];
    }
    return bAll;
}

// A table counts as one allocation whatever its number of rows, and an empty one as none.
// Replacing 5 rows with 8 removes the tag once and adds it once; passing no rows only removes it.
void ECharacterRagDoll::AssignRows(std::vector<strConstraintRow> *pTable,
                                   std::vector<strConstraintRow> rows, const char *szTag) {
    if (!pTable->empty()) {
        g_Debug.RemoveAllocation(szTag);
    }
    *pTable = std::move(rows);
    if (!pTable->empty()) {
        g_Debug.AddAllocation(szTag);
    }
}

// Rows keep the order of the list. Positions are pointers and follow the particles, but the
// squared length is a copy, so a later change in the constraint does not reach its row by itself.
void ECharacterRagDoll::BuildDistanceTable() {
    std::vector<strConstraintRow> rows;
    rows.reserve(m_DistanceConstraints.size());
    for (strDistanceConstraint *p = m_pDistanceConstraints; p; p = p->pNext) {
        rows.push_back({p->fRestLengthSq, &p->pA->position, &p->pB->position});
    }
    AssignRows(&m_SDCTable, std::move(rows), "m_SDCTable");
}

void ECharacterRagDoll::BuildSelfCollisionTable() {
    std::vector<strConstraintRow> rows;
    rows.reserve(m_SelfCollisionConstraints.size());
    for (strSelfCollisionConstraint *p = m_pSelfCollisionConstraints; p; p = p->pNext) {
        // Only the held pair A and B goes into the row; C and D serve to measure the limit.
        rows.push_back({p->fLimitLengthSq, &p->pA->position, &p->pB->position});
    }
    AssignRows(&m_SSCDCTable, std::move(rows), "m_SSCDCTable");
}
