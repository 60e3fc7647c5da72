// characters/RagDollDesc.h: what the rag-doll files of one model say, read once and shared
//
// The three files of a model's "death" folder name the particles and the constraints between
// them; every character of the model falls as the same body. The description is read with the
// model's first character and kept by the model; each character's rag doll copies it into its
// own particles and constraints, which then hold only that character's positions and lengths.
// Particles are found by name and constraints by their pair through hash tables, so reading a
// file of hundreds of constraints costs no walk of the lists per line.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "characters/CharacterRagDoll.h"
#include "platform/os/NoCopy.h"
#include "platform/os/StringMap.h"

class ESkinMesh;

// A distance constraint as a file line gives it: its particles by index, and its columns.
struct strDistanceDesc {
    int iA = 0;
    int iB = 0;
    strDistanceConstraint columns; // particles and lengths left empty
};

// A self-collision constraint: the held pair and the pair that sets its limit, by index.
struct strSelfCollisionDesc {
    int iA = 0;
    int iB = 0;
    int iC = 0;
    int iD = 0;
    strSelfCollisionConstraint columns; // particles and lengths left empty
};

class ERagDollDesc : plat::NoCopy {
public:
    // The folder is the model's folder followed by "\death"; the skeleton is any character of
    // the model, whose nodes the particles are bound to by index. False, with a console line,
    // when "particles.txt" cannot be read or does not name every particle the body needs.
    bool Load(const char *szFolder, const ESkinMesh *pSkeleton);

    bool AddParticle(const char *szName, const char *szNodeName, bool bFlag, float fValue,
                     const char *szName2);
    bool AddDistanceConstraint(const char *szA, const char *szB, float fColumn3, float fColumn4,
                               bool bColumn5, int iColumn6, float fColumn7, const char *szColumn8);
    bool AddSelfCollisionConstraint(const char *szA, const char *szB, float fColumn3,
                                    float fColumn4, const char *szC, const char *szD,
                                    float fExtraLength);

    // The first particle of that name, ignoring case, or -1.
    int FindParticleIndex(const char *szName) const;
    // The distance constraint between the two particles, in either order, or -1.
    int FindDistanceIndex(int iA, int iB) const;

    int GetNumParticles() const { return m_iNumParticles; }
    // Name, flag, value and second name; no node, position or link.
    const ZParticle &GetParticle(int i) const { return m_Particles[i]; }
    // The skeleton's node of the particle, or -1.
    int GetParticleNode(int i) const { return m_ParticleNodes[i]; }
    int GetNamedParticleIndex(int iName) const { return m_NamedParticles[iName]; }
    // In file order.
    const std::vector<strDistanceDesc> &GetDistanceConstraints() const { return m_Distances; }
    const std::vector<strSelfCollisionDesc> &GetSelfCollisionConstraints() const {
        return m_SelfCollisions;
    }

private:
    bool ReadParticles(const char *szPath);
    void ReadDistanceConstraints(const char *szPath);
    void ReadSelfCollisionConstraints(const char *szPath);
    bool BindParticleNames(const char *szFolder);
    static uint32_t PairKey(int iA, int iB);

    const ESkinMesh *m_pSkeleton = nullptr; // while loading
    int m_iNumParticles = 0;
    ZParticle m_Particles[MAX_PARTICLES_IN_RAGDOLL];
    int m_ParticleNodes[MAX_PARTICLES_IN_RAGDOLL] = {};
    plat::StringMap<int> m_ParticlesByName; // folded name: the first particle of it
    std::vector<strDistanceDesc> m_Distances;
    std::unordered_map<uint32_t, int> m_DistancesByPair; // lower index first
    std::vector<strSelfCollisionDesc> m_SelfCollisions;
    int m_NamedParticles[NUM_RAGDOLL_PARTICLES] = {};
};
