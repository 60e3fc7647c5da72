// shell/FileCacheManager.h: text files read from disk once and then line by line from memory
#pragma once

#include <memory>
#include <string>

#include "platform/os/NoCopy.h"

constexpr int MAX_CACHE_ENTRIES = 500;
constexpr int MAX_CACHE_HANDLES = 500;
constexpr int MAX_CACHE_PATH = 263;

// Entries and handles are free while they have no data. They share it, so a reader can finish a
// file that has left the cache.
struct strCacheEntry {
    char szPath[MAX_CACHE_PATH] = "";
    std::shared_ptr<const std::string> pData;
};

struct strCacheHandle {
    std::shared_ptr<const std::string> pData;
    size_t uPosition = 0;
};

// Paths match ignoring case.
class FileCacheManager : plat::NoCopy {
public:
    // The index of the new entry, or -1. A file that is cached already gets a second entry.
    int AddToCache(const char *szPath);
    void RemoveFromCache(const char *szPath);

    // Caches the file first if need be; null on failure.
    strCacheHandle *OpenFile(const char *szPath);
    void CloseFile(strCacheHandle *pHandle);

    // iMax counts the terminator. The rest of a longer line comes with the next call.
    void ReadLine(strCacheHandle *pHandle, char *szLine, int iMax);

    // False for a null or closed handle.
    bool IsEndOfFile(const strCacheHandle *pHandle) const;

private:
    int FindEntry(const char *szPath) const;

    strCacheEntry m_Cache[MAX_CACHE_ENTRIES];
    strCacheHandle m_Handles[MAX_CACHE_HANDLES];
};

extern FileCacheManager g_FileCacheManager;
