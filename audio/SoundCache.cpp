/*
 * Keeps decoded waves in a fixed array so that sounds can be created without reading the disk
 * again. LoadToCache fills a slot, Find searches the slots by name, and IsCached and FindWave are
 * built on it. The cache owns each CSoundWave, and FreeEntry is where a stored one is deleted, so
 * a pointer from FindWave must not be kept across a later load or Clear.
 */
#include "audio/SoundCache.h"

#include <strings.h>

#include "audio/SoundWave.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "world/Engine.h"

CSoundCache g_SoundCache;

namespace {

constexpr int MAX_COPIED_NAME = 255;

} // namespace

// A linear search over the used slots. On a miss or a null name *ppEntry is left as it was, so
// callers start it at null or look at the result first.
bool CSoundCache::Find(const char *szFileName, strSoundCacheEntry **ppEntry) {
    if (!szFileName) {
        return false;
    }
    for (strSoundCacheEntry &entry : m_Entries) {
        if (entry.bUsed && strcasecmp(entry.szName, szFileName) == 0) {
            if (ppEntry) {
                *ppEntry = &entry;
            }
            return true;
        }
    }
    return false;
}

bool CSoundCache::IsCached(const char *szFileName) {
    return Find(szFileName, nullptr);
}

const CSoundWave *CSoundCache::FindWave(const char *szFileName) {
    strSoundCacheEntry *pEntry = nullptr;
    return Find(szFileName, &pEntry) ? pEntry->pWave : nullptr;
}

bool CSoundCache::LoadToCache(const char *szFileName) {
    if (!szFileName) {
        return false;
    }
    if (IsCached(szFileName)) {
        return true;
    }
    int iChosen = -1;
    for (int i = 0; i < MAX_CACHED_SOUNDS && iChosen < 0; ++i) {
        if (!m_Entries[i].bUsed) {
            iChosen = i;
        }
    }
    // No slot is free, so the smallest load time is searched for. The strict comparison lets the
    // lowest index win a tie: times 5, 2, 2 choose index 1.
    if (iChosen < 0) {
        iChosen = 0;
        for (int i = 1; i < MAX_CACHED_SOUNDS; ++i) {
            if (m_Entries[i].dLoadedAt < m_Entries[iChosen].dLoadedAt) {
                iChosen = i;
            }
        }
        FreeEntry(iChosen);
    }

    auto *pWave = new CSoundWave;
    if (!pWave->LoadWaveFromFile(szFileName)) {
        g_Console.Print("ERROR in CSoundCache::LoadToCache(): LoadWaveFromFile() failed...");
        g_Console.Print(szFileName);
        delete pWave;
        return false;
    }
    // The slot is filled only after the wave has loaded, so a failed load leaves it unused.
    strSoundCacheEntry &entry = m_Entries[iChosen];
    entry.bUsed = true;
    char szCopied[MAX_COPIED_NAME + 1];
    CopyCut(szCopied, szFileName);
    CopyCut(entry.szName, szCopied);
    entry.pWave = pWave;
    entry.dLoadedAt = m_pfnLevelTime ? m_pfnLevelTime() : g_Engine.GetGameClock();
    return true;
}

void CSoundCache::FreeEntry(int iIndex) {
    if (iIndex < 0 || iIndex >= MAX_CACHED_SOUNDS || !m_Entries[iIndex].bUsed) {
        return;
    }
    delete m_Entries[iIndex].pWave;
    // Resetting the whole entry also clears bUsed, which makes the slot free for LoadToCache and a
    // second FreeEntry harmless.
    m_Entries[iIndex] = {};
}

void CSoundCache::Clear() {
    for (int i = 0; i < MAX_CACHED_SOUNDS; ++i) {
        FreeEntry(i);
    }
}
