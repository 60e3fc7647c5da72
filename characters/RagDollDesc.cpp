/*
 * Builds one model's rag-doll description from three text files: the particles first, then the
 * constraints that name them. Load drives it, and ForEachLine hands the lines of a file to a
 * lambda that splits them into words and passes them to an Add method. Names become particle
 * indices on the way in, through a table keyed by folded name, so a constraint naming an unknown
 * particle is dropped. At the end the particles the body needs are looked up by name, and a
 * missing one fails the load.
 */
#include "characters/RagDollDesc.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "characters/SkinMesh.h"
#include "platform/os/Ascii.h"
#include "platform/os/Number.h"
#include "shell/Console.h"
#include "shell/FileCacheManager.h"
#include "shell/LineFaults.h"
#include "shell/Text.h"

namespace {

constexpr int PARTICLE_WORDS = 5;
constexpr int DISTANCE_WORDS = 8;
constexpr int SELF_COLLISION_WORDS = 7;
// The largest of the three counts has to stand here, since strWords would write past its array if
// given a larger one.
constexpr int MAX_WORDS = DISTANCE_WORDS;

// The words of a line: spaces before a word are skipped and a word runs to the next space, so
// a tab belongs to its word. Words missing at the end are empty.
struct strWords {
    std::string words[MAX_WORDS];

    // The view shrinks from the front, first by the spaces and then by the word. With iCount 5 and
    // the line "hip  Bip01 1", words 0 to 2 become hip, Bip01 and 1, and the search for a fourth
    // word finds nothing and returns. Words beyond iCount are ignored.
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
            // After the last word uEnd is npos, which substr accepts as a length but remove_prefix
            // does not.
            line.remove_prefix(uEnd == std::string_view::npos ? line.size() : uEnd);
        }
    }
    // The pointer lives only as long as this strWords, so a name that is to be kept must be
    // copied.
    const char *operator[](int i) const { return words[i].c_str(); }
    float Float(int i) const { return plat::ParseFloat(words[i].c_str()); }
    int Int(int i) const { return plat::ParseInt(words[i].c_str()); }
};

// Whether the last ReadLine stopped inside a line that goes on.
bool WasCut(const strCacheHandle *pHandle) {
    // At the end of the file no more of the line can follow, and at position 0 there is no earlier
    // character to look at.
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
        // Runs on to the line break or the end of the file. It overwrites szLine, so the report
        // has to come first.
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

// Particles go first because constraints are stored by particle index. The skeleton must already
// have its node names indexed and its bone table filled, as both are searched from here. A
// constraint file that cannot be opened does not fail the load.
bool ERagDollDesc::Load(const char *szFolder, const ESkinMesh *pSkeleton) {
    m_pSkeleton = pSkeleton;
    const std::string sFolder = ViewOf(szFolder).data();
    // Most models (birds, props) have no rag doll; only a biped without one is a fault.
    const bool bRead = ReadParticles((sFolder + "\\particles.txt").c_str());
    // FindMissingRagDollNode answers null when the skeleton is complete. A particle file that
    // opens but is empty counts as read and fails later, in BindParticleNames.
    if (!bRead && pSkeleton && !pSkeleton->FindMissingRagDollNode()) {
        g_Console.Printf("ERROR in ECharacterRagDoll::Load(): no particles in %s", sFolder.c_str());
    }
    if (bRead) {
        ReadDistanceConstraints((sFolder + "\\distance_constraints.txt").c_str());
        ReadSelfCollisionConstraints((sFolder + "\\selfcollision_constraints.txt").c_str());
    }
    // The description is shared by the model's characters and may outlive this one, so its
    // skeleton must not be remembered.
    m_pSkeleton = nullptr;
    return bRead && BindParticleNames(sFolder.c_str());
}

// True means that the file could be opened, not that it held a particle.
bool ERagDollDesc::ReadParticles(const char *szPath) {
    m_iNumParticles = 0;
    m_ParticlesByName.clear();
    return ForEachLine(szPath, [this](const char *szLine, int) {
        const strWords words(szLine, PARTICLE_WORDS);
        if (words.words[0].empty()) {
            return;
        }
        AddParticle(words[0], words[1], words.Int(2) != 0, words.Float(3), words[4]);
    });
}

void ERagDollDesc::ReadDistanceConstraints(const char *szPath) {
    ForEachLine(szPath, [this, szPath](const char *szLine, int iLine) {
        const strWords words(szLine, DISTANCE_WORDS);
        // Within the file the first line of a pair wins: after "a b", a later "b a" is skipped
        // silently. Unknown names give -1, so they pass this test and are turned away by
        // AddDistanceConstraint.
        if (words.words[0].empty() ||
            FindDistanceIndex(FindParticleIndex(words[0]), FindParticleIndex(words[1])) >= 0) {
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

void ERagDollDesc::ReadSelfCollisionConstraints(const char *szPath) {
    ForEachLine(szPath, [this, szPath](const char *szLine, int iLine) {
        const strWords words(szLine, SELF_COLLISION_WORDS);
        // A blank line is no fault: it goes on to AddSelfCollisionConstraint, where its empty
        // names match no particle.
        if (!words.words[0].empty() && NamesEqual(words[0], words[1])) {
            ReportFaultyLine(szPath, iLine, "a particle held to itself, left out", szLine);
            return;
        }
        AddSelfCollisionConstraint(words[0], words[1], words.Float(2), words.Float(3), words[4],
                                   words[5], words.Float(6));
    });
}

// Outside Load there is no skeleton, and a particle added then gets node -1.
bool ERagDollDesc::AddParticle(const char *szName, const char *szNodeName, bool bFlag, float fValue,
                               const char *szName2) {
    if (m_iNumParticles >= MAX_PARTICLES_IN_RAGDOLL) {
        g_Console.Print("Too Many Particles In RagDoll!");
        return false;
    }
    ZParticle &particle = m_Particles[m_iNumParticles];
    particle = ZParticle{};
    CopyToField("particle name", particle.name, ViewOf(szName));
    const strSkinMeshNode *pNode = m_pSkeleton ? m_pSkeleton->FindNode(szNodeName) : nullptr;
    m_ParticleNodes[m_iNumParticles] = pNode ? pNode->iIndex : -1;
    particle.flag = bFlag ? 1 : 0;
    particle.value = fValue;
    CopyToField("particle name", particle.name2, ViewOf(szName2));
    // The key is made from the name as stored in the particle. If particles 2 and 5 share a name,
    // try_emplace keeps 2 for lookups, while 5 still takes its place in the array.
    m_ParticlesByName.try_emplace(plat::FoldCase(particle.name), m_iNumParticles);
    m_iNumParticles++;
    return true;
}

int ERagDollDesc::FindParticleIndex(const char *szName) const {
    if (!szName) {
        return -1;
    }
    const auto found = m_ParticlesByName.find(plat::FoldCase(szName));
    return found != m_ParticlesByName.end() ? found->second : -1;
}

// Indices 7 and 3, in either order, give 3 * MAX_PARTICLES_IN_RAGDOLL + 7. Different pairs cannot
// share a key while both indices are below that maximum. Negative indices must be turned away
// before the call, as both callers do.
uint32_t ERagDollDesc::PairKey(int iA, int iB) {
    const auto uLow = static_cast<uint32_t>(std::min(iA, iB));
    const auto uHigh = static_cast<uint32_t>(std::max(iA, iB));
    return uLow * MAX_PARTICLES_IN_RAGDOLL + uHigh;
}

int ERagDollDesc::FindDistanceIndex(int iA, int iB) const {
    if (iA < 0 || iB < 0) {
        return -1;
    }
    const auto found = m_DistancesByPair.find(PairKey(iA, iB));
    return found != m_DistancesByPair.end() ? found->second : -1;
}

bool ERagDollDesc::AddDistanceConstraint(const char *szA, const char *szB, float fColumn3,
                                         float fColumn4, bool bColumn5, int iColumn6,
                                         float fColumn7, const char *szColumn8) {
    const int iA = FindParticleIndex(szA);
    const int iB = FindParticleIndex(szB);
    // A particle joined to itself has no direction to be held in.
    if (iA < 0 || iB < 0 || iA == iB) {
        return false;
    }
    // The reference holds only until the next emplace_back may move the vector, which is why the
    // pair table stores an index and not a pointer.
    strDistanceDesc &desc = m_Distances.emplace_back();
    desc.iA = iA;
    desc.iB = iB;
    strDistanceConstraint &columns = desc.columns;
    columns.fColumn3 = columns.fColumn3Copy = fColumn3;
    columns.fColumn4 = columns.fColumn4Copy = fColumn4;
    columns.byColumn5 = bColumn5 ? 1 : 0;
    columns.iColumn6 = iColumn6;
    columns.fColumn7 = fColumn7;
    CopyCut(columns.szColumn8, ViewOf(szColumn8));
    // A pair added twice is found as the later one, as the newest constraint heads the list.
    m_DistancesByPair.insert_or_assign(PairKey(iA, iB), static_cast<int>(m_Distances.size()) - 1);
    return true;
}

// All four names must be known, but only the held pair has to differ. No table of pairs is kept
// here, so a pair given twice is stored twice.
bool ERagDollDesc::AddSelfCollisionConstraint(const char *szA, const char *szB, float fColumn3,
                                              float fColumn4, const char *szC, const char *szD,
                                              float fExtraLength) {
    const int iA = FindParticleIndex(szA);
    const int iB = FindParticleIndex(szB);
    const int iC = FindParticleIndex(szC);
    const int iD = FindParticleIndex(szD);
    if (iA < 0 || iB < 0 || iC < 0 || iD < 0 || iA == iB) {
        return false;
    }
    strSelfCollisionDesc &desc = m_SelfCollisions.emplace_back();
    desc.iA = iA;
    desc.iB = iB;
    desc.iC = iC;
    desc.iD = iD;
    desc.columns.fColumn3 = fColumn3;
    desc.columns.fColumn4 = fColumn4;
    desc.columns.fExtraLength = fExtraLength;
    return true;
}

bool ERagDollDesc::BindParticleNames(const char *szFolder) {
    // Cleared first, so that after the early return below the names not yet reached read as -1.
    std::ranges::fill(m_NamedParticles, -1);
    for (int i = 0; i < NUM_RAGDOLL_PARTICLES; i++) {
        m_NamedParticles[i] = FindParticleIndex(RAGDOLL_PARTICLE_NAMES[i]);
        if (m_NamedParticles[i] < 0) {
            g_Console.Printf("ERROR in ECharacterRagDoll::Load(): %s has no particle %s", szFolder,
                             RAGDOLL_PARTICLE_NAMES[i]);
            return false;
        }
    }
    return true;
}
