// audio/SoundCache.h: the waves kept loaded between world starts, by file name
#pragma once

#include "platform/os/NoCopy.h"

class CSoundWave;

constexpr int MAX_CACHED_SOUNDS = 550;
constexpr int MAX_CACHED_SOUND_NAME = 263;

struct strSoundCacheEntry {
    bool bUsed = false;
    char szName[MAX_CACHED_SOUND_NAME] = {};
    double dLoadedAt = 0.0; // level time of the load; finding the entry again does not renew it
    CSoundWave *pWave = nullptr;
};

class CSoundCache : plat::NoCopy {
public:
    // True when the wave is cached, loaded now if need be. A full cache gives up the entry
    // loaded earliest.
    bool LoadToCache(const char *szFileName);

    // Names match ignoring case.
    bool Find(const char *szFileName, strSoundCacheEntry **ppEntry);
    bool IsCached(const char *szFileName);
    const CSoundWave *FindWave(const char *szFileName);

    void FreeEntry(int iIndex);
    void Clear();

    // The clock of dLoadedAt: the engine's level time, unless a test that cannot run a world
    // for minutes gives its own.
    double (*m_pfnLevelTime)() = nullptr;

    strSoundCacheEntry m_Entries[MAX_CACHED_SOUNDS];
};

extern CSoundCache g_SoundCache;
