/*
 * Keeps whole files in memory and hands them out line by line. OpenFile looks a path up with
 * FindEntry, loads it through AddToCache if it is missing, and gives a handle that shares the
 * bytes and has its own position. ReadLine moves that position until IsEndOfFile holds, and
 * CloseFile frees the handle. In both tables a slot counts as free while its pData is null.
 */
#include "shell/FileCacheManager.h"

#include <algorithm>

#include "platform/os/File.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/Text.h"

FileCacheManager g_FileCacheManager;

namespace {

constexpr int NO_ENTRY = -1;
// Adding and removing must use the same tag, or the tracker's counts would not cancel out.
constexpr const char *DATA_TAG = "m_Cache[i].pData";

template <typename Slot, size_t N>
Slot *FindFreeSlot(Slot (&slots)[N]) {
    Slot *pSlot = std::ranges::find_if(slots, [](const Slot &slot) { return !slot.pData; });
    return pSlot != std::end(slots) ? pSlot : nullptr;
}

size_t LineEndLength(std::string_view text) {
    // CR LF has to be tried first; otherwise its LF would be left over and read as an empty line.
    if (text.starts_with("\r\n")) {
        return 2;
    }
    return text.starts_with('\r') || text.starts_with('\n') ? 1 : 0;
}

} // namespace

int FileCacheManager::AddToCache(const char *szPath) {
    if (!szPath) {
        return NO_ENTRY;
    }
    strCacheEntry *pEntry = FindFreeSlot(m_Cache);
    if (!pEntry) {
        g_Console.Printf("ERROR in FileCacheManager: no more free space in cache! file: %s",
                         szPath);
        return NO_ENTRY;
    }
    // A cut path would never be found again.
    if (!safe_string_copy("cached file name", MAX_CACHE_PATH, pEntry->szPath, szPath)) {
        return NO_ENTRY;
    }

    // The path is already in the slot, but until pData is set the slot still counts as free, so a
    // failed read needs no clean-up.
    std::optional<std::string> sBytes = plat::ReadWholeFile(szPath);
    if (!sBytes) {
        return NO_ENTRY;
    }
    pEntry->pData = std::make_shared<const std::string>(std::move(*sBytes));
    g_Debug.AddAllocation(DATA_TAG);
    return static_cast<int>(pEntry - m_Cache);
}

void FileCacheManager::RemoveFromCache(const char *szPath) {
    // Removes the first match only. If the path was added twice, the second entry stays and is
    // found from then on.
    if (const int iEntry = FindEntry(szPath); iEntry != NO_ENTRY) {
        g_Debug.RemoveAllocation(DATA_TAG);
        m_Cache[iEntry] = {};
    }
}

strCacheHandle *FileCacheManager::OpenFile(const char *szPath) {
    int iEntry = FindEntry(szPath);
    if (iEntry == NO_ENTRY) {
        iEntry = AddToCache(szPath);
    }
    if (iEntry == NO_ENTRY) {
        return nullptr;
    }

    strCacheHandle *pHandle = FindFreeSlot(m_Handles);
    // The file stays cached even when no handle is left for it.
    if (!pHandle) {
        g_Console.Printf("ERROR in FileCacheManager: no more free file handles! file: %s", szPath);
        return nullptr;
    }
    *pHandle = {m_Cache[iEntry].pData, 0};
    return pHandle;
}

void FileCacheManager::CloseFile(strCacheHandle *pHandle) {
    if (pHandle) {
        *pHandle = {};
    }
}

void FileCacheManager::ReadLine(strCacheHandle *pHandle, char *szLine, int iMax) {
    if (!pHandle || !pHandle->pData) {
        return;
    }
    const std::string_view rest = std::string_view(*pHandle->pData).substr(pHandle->uPosition);

    // A buffer without room for a character would keep its reader from ever reaching the end.
    if (iMax < 2) {
        std::fill_n(szLine, iMax, '\0');
        pHandle->uPosition += rest.size();
        return;
    }

    // One byte is kept for the terminator. With iMax 5, "abcdef" gives "abcd" and then "ef". A
    // line of exactly four characters has its line end skipped in the same call, so no empty line
    // follows it.
    const std::string_view fitting = rest.substr(0, iMax - 1);
    const std::string_view line = fitting.substr(0, fitting.find_first_of("\r\n"));
    CopyCut({szLine, static_cast<size_t>(iMax)}, line);
    pHandle->uPosition += line.size() + LineEndLength(rest.substr(line.size()));
}

bool FileCacheManager::IsEndOfFile(const strCacheHandle *pHandle) const {
    return pHandle && pHandle->pData && pHandle->uPosition >= pHandle->pData->size();
}

int FileCacheManager::FindEntry(const char *szPath) const {
    for (int i = 0; szPath && i < MAX_CACHE_ENTRIES; i++) {
        // A free slot may still hold the path of a failed load, so pData is tested before the
        // path.
        if (m_Cache[i].pData && CompareNoCase(m_Cache[i].szPath, szPath) == 0) {
            return i;
        }
    }
    return NO_ENTRY;
}
