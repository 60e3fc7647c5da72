#include "characters/CharacterRagDoll.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "characters/SkinMesh.h"
#include "physics/CollisionMgr.h"
#include "platform/os/Number.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileCacheManager.h"
#include "shell/LineFaults.h"
#include "shell/Text.h"

namespace {

constexpr int PARTICLE_WORDS = 5;
constexpr int DISTANCE_WORDS = 8;
constexpr int SELF_COLLISION_WORDS = 7;
constexpr int MAX_WORDS = DISTANCE_WORDS;

// The words of a line: spaces before a word are skipped and a word runs to the next space, so
// a tab belongs to its word. Words missing at the end are empty.
struct strWords {
    std::string words[MAX_WORDS];

    strWords(const char *szLine, int iCount) {
        std::string_view line(szLine);
        for (int i = 0; i < iCount; i++) {
            const size_t uStart = line.find_first_not_of(' ');
            if (uStart == std::string_view::npos) {
                return;
            }
            line.remove_prefix(uStart);
            const size_t uEnd = line.find(' ');
            words[i] = std::string(line.substr(0, uEnd));
            line.remove_prefix(uEnd == std::string_view::npos ? line.size() : uEnd);
        }
    }
    const char *operator[](int i) const { return words[i].c_str(); }
    float Float(int i) const { return plat::ParseFloat(words[i].c_str()); }
    int Int(int i) const { return plat::ParseInt(words[i].c_str()); }
};

// Whether the last ReadLine stopped inside a line that goes on.
bool WasCut(const strCacheHandle *pHandle) {
    if (g_FileCacheManager.IsEndOfFile(pHandle) || pHandle->uPosition == 0) {
        return false;
    }
    const char cLast = (*pHandle->pData)[pHandle->uPosition - 1];
    return cLast != '\n' && cLast != '\r';
}

// Each line of a cached file, with its number. A line too long for the buffer is left out
// whole: its pieces read as lines would add particles no one wrote.
template <class ReadLine>
bool ForEachLine(const char *szPath, ReadLine readLine) {
    strCacheHandle *pHandle = g_FileCacheManager.OpenFile(szPath);
    if (!pHandle) {
        return false;
    }
    const ELineFaults faults(szPath);
    char szLine[MAX_RAGDOLL_LINE];
    int iLine = 0;
    while (!g_FileCacheManager.IsEndOfFile(pHandle)) {
        g_FileCacheManager.ReadLine(pHandle, szLine, MAX_RAGDOLL_LINE);
        iLine++;
        if (!WasCut(pHandle)) {
            readLine(szLine, iLine);
            continue;
        }
        ReportFaultyLine(szPath, iLine, "line too long, left out", szLine);
        while (WasCut(pHandle)) {
            g_FileCacheManager.ReadLine(pHandle, szLine, MAX_RAGDOLL_LINE);
        }
    }
    g_FileCacheManager.CloseFile(pHandle);
    return true;
}

bool NamesEqual(const char *szA, const char *szB) {
    return CompareNoCase(szA, szB) == 0;
}

} // namespace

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

const strCollisionTriangle &ECharacterRagDoll::GetWorldTriangle(int i) const {
    return m_pCharacterCollisionTrojkaty[i];
}

bool ECharacterRagDoll::Load(const char *szFolder, ESkinMesh *pOwner) {
    m_pOwner = pOwner;
    const std::string sFolder = ViewOf(szFolder).data();
    // Most models (birds, props) have no rag doll; only a biped without one is a fault.
    if (!ReadParticles((sFolder + "\\particles.txt").c_str())) {
        if (pOwner && !pOwner->FindMissingRagDollNode()) {
            g_Console.Printf("ERROR in ECharacterRagDoll::Load(): no particles in %s",
                             sFolder.c_str());
        }
        return false;
    }
    ReadDistanceConstraints((sFolder + "\\distance_constraints.txt").c_str());
    ReadSelfCollisionConstraints((sFolder + "\\selfcollision_constraints.txt").c_str());
    m_pCharacterCollisionTrojkaty = std::make_unique<strCollisionTriangle[]>(MAX_RAGDOLL_TRIANGLES);
    m_TriangleMarks = std::make_unique<int[]>(MAX_RAGDOLL_TRIANGLES);
    g_Debug.AddAllocation("m_pCharacterCollisionTrojkaty");
    m_iNumTriangles = 0;
    if (!BindParticleNames()) {
        for (int i = 0; i < NUM_RAGDOLL_PARTICLES; i++) {
            if (!m_pNamedParticles[i]) {
                g_Console.Printf("ERROR in ECharacterRagDoll::Load(): %s has no particle %s",
                                 sFolder.c_str(), RAGDOLL_PARTICLE_NAMES[i]);
                break;
            }
        }
        return false;
    }
    BuildDistanceTable();
    BuildSelfCollisionTable();
    return true;
}

bool ECharacterRagDoll::ReadParticles(const char *szPath) {
    m_iNumParticles = 0;
    return ForEachLine(szPath, [this](const char *szLine, int) {
        const strWords words(szLine, PARTICLE_WORDS);
        if (words.words[0].empty()) {
            return;
        }
        AddParticle(words[0], words[1], words.Int(2) != 0, words.Float(3), words[4]);
    });
}

void ECharacterRagDoll::ReadDistanceConstraints(const char *szPath) {
    ForEachLine(szPath, [this, szPath](const char *szLine, int iLine) {
        const strWords words(szLine, DISTANCE_WORDS);
        if (words.words[0].empty() || FindDistanceConstraint(words[0], words[1])) {
            return;
        }
        if (NamesEqual(words[0], words[1])) {
            ReportFaultyLine(szPath, iLine, "a particle joined to itself, left out", szLine);
            return;
        }
        AddDistanceConstraint(words[0], words[1], words.Float(2), words.Float(3), words.Int(4) != 0,
                              words.Int(5), words.Float(6), words[7]);
    });
}

void ECharacterRagDoll::ReadSelfCollisionConstraints(const char *szPath) {
    ForEachLine(szPath, [this, szPath](const char *szLine, int iLine) {
        const strWords words(szLine, SELF_COLLISION_WORDS);
        if (!words.words[0].empty() && NamesEqual(words[0], words[1])) {
            ReportFaultyLine(szPath, iLine, "a particle held to itself, left out", szLine);
            return;
        }
        AddSelfCollisionConstraint(words[0], words[1], words.Float(2), words.Float(3), words[4],
                                   words[5], words.Float(6));
    });
}

void ECharacterRagDoll::FreeConstraints() {
    while (strDistanceConstraint *p = m_pDistanceConstraints) {
        m_pDistanceConstraints = p->pNext;
        delete p;
        g_Debug.RemoveAllocation("strDistanceConstraint");
    }
    while (strSelfCollisionConstraint *p = m_pSelfCollisionConstraints) {
        m_pSelfCollisionConstraints = p->pNext;
        delete p;
        g_Debug.RemoveAllocation("strSelfCollisionConstraint");
    }
}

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

bool ECharacterRagDoll::AddParticle(const char *szName, const char *szNodeName, bool bFlag,
                                    float fValue, const char *szName2) {
    if (m_iNumParticles >= MAX_PARTICLES_IN_RAGDOLL) {
        g_Console.Print("Too Many Particles In RagDoll!");
        return false;
    }
    ZParticle &particle = m_Particles[m_iNumParticles];
    particle = ZParticle{};
    if (m_iNumParticles > 0) {
        m_Particles[m_iNumParticles - 1].next = &particle;
    }
    CopyToField("particle name", particle.name, ViewOf(szName));
    particle.node = m_pOwner ? m_pOwner->FindNode(szNodeName) : nullptr;
    particle.flag = bFlag ? 1 : 0;
    particle.value = fValue;
    CopyToField("particle name", particle.name2, ViewOf(szName2));
    m_iNumParticles++;
    return true;
}

ZParticle *ECharacterRagDoll::FindParticle(const char *szName) {
    if (!szName || m_iNumParticles == 0) {
        return nullptr;
    }
    for (ZParticle *p = m_pFirstParticle; p; p = p->next) {
        if (NamesEqual(p->name, szName)) {
            return p;
        }
    }
    return nullptr;
}

bool ECharacterRagDoll::AddDistanceConstraint(const char *szA, const char *szB, float fColumn3,
                                              float fColumn4, bool bColumn5, int iColumn6,
                                              float fColumn7, const char *szColumn8) {
    ZParticle *pA = FindParticle(szA);
    ZParticle *pB = FindParticle(szB);
    // A particle joined to itself has no direction to be held in.
    if (!pA || !pB || pA == pB) {
        return false;
    }
    auto *pConstraint = new strDistanceConstraint;
    g_Debug.AddAllocation("strDistanceConstraint");
    pConstraint->pA = pA;
    pConstraint->pB = pB;
    pConstraint->fColumn3 = pConstraint->fColumn3Copy = fColumn3;
    pConstraint->fColumn4 = pConstraint->fColumn4Copy = fColumn4;
    pConstraint->byColumn5 = bColumn5 ? 1 : 0;
    pConstraint->iColumn6 = iColumn6;
    pConstraint->fColumn7 = fColumn7;
    CopyCut(pConstraint->szColumn8, ViewOf(szColumn8));
    pConstraint->pNext = m_pDistanceConstraints;
    m_pDistanceConstraints = pConstraint;
    return true;
}

strDistanceConstraint *ECharacterRagDoll::FindDistanceConstraint(const char *szA,
                                                                 const char *szB) const {
    if (!szA || !szB) {
        return nullptr;
    }
    for (strDistanceConstraint *p = m_pDistanceConstraints; p; p = p->pNext) {
        if ((NamesEqual(p->pA->name, szA) && NamesEqual(p->pB->name, szB)) ||
            (NamesEqual(p->pA->name, szB) && NamesEqual(p->pB->name, szA))) {
            return p;
        }
    }
    return nullptr;
}

bool ECharacterRagDoll::AddSelfCollisionConstraint(const char *szA, const char *szB, float fColumn3,
                                                   float fColumn4, const char *szC, const char *szD,
                                                   float fExtraLength) {
    ZParticle *pA = FindParticle(szA);
    ZParticle *pB = FindParticle(szB);
    ZParticle *pC = FindParticle(szC);
    ZParticle *pD = FindParticle(szD);
    if (!pA || !pB || !pC || !pD || pA == pB) {
        return false;
    }
    auto *pConstraint = new strSelfCollisionConstraint;
    g_Debug.AddAllocation("strSelfCollisionConstraint");
    pConstraint->pA = pA;
    pConstraint->pB = pB;
    pConstraint->fColumn3 = fColumn3;
    pConstraint->fColumn4 = fColumn4;
    pConstraint->pC = pC;
    pConstraint->pD = pD;
    pConstraint->fExtraLength = fExtraLength;
    pConstraint->pNext = m_pSelfCollisionConstraints;
    m_pSelfCollisionConstraints = pConstraint;
    return true;
}

bool ECharacterRagDoll::BindParticleNames() {
    bool bAll = true;
    for (int i = 0; i < NUM_RAGDOLL_PARTICLES; i++) {
        m_pNamedParticles[i] = FindParticle(RAGDOLL_PARTICLE_NAMES[i]);
        m_pNamedPositions[i] = m_pNamedParticles[i] ? &m_pNamedParticles[i]->position : nullptr;
        bAll = bAll && m_pNamedParticles[i];
    }
    return bAll;
}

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

void ECharacterRagDoll::BuildDistanceTable() {
    std::vector<strConstraintRow> rows;
    for (strDistanceConstraint *p = m_pDistanceConstraints; p; p = p->pNext) {
        rows.push_back({p->fRestLengthSq, &p->pA->position, &p->pB->position});
    }
    AssignRows(&m_SDCTable, std::move(rows), "m_SDCTable");
}

void ECharacterRagDoll::BuildSelfCollisionTable() {
    std::vector<strConstraintRow> rows;
    for (strSelfCollisionConstraint *p = m_pSelfCollisionConstraints; p; p = p->pNext) {
        rows.push_back({p->fLimitLengthSq, &p->pA->position, &p->pB->position});
    }
    AssignRows(&m_SSCDCTable, std::move(rows), "m_SSCDCTable");
}
