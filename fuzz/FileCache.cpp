// The whole-file cache, read line by line. The first byte chooses the size of the line buffer.
#include <vector>

#include "fuzz/support/FuzzFiles.h"
#include "shell/FileCacheManager.h"

namespace {

constexpr const char *CACHED_FILE = "models\\fuzz.txt";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;
    if (uSize == 0) {
        return 0;
    }

    const int iMax = pData[0];
    WriteInput(CACHED_FILE, pData + 1, uSize - 1);
    strCacheHandle *pHandle = g_FileCacheManager.OpenFile(CACHED_FILE);
    std::vector<char> line(std::max(iMax, 1));
    // Every call moves on by at least one byte, so this ends.
    for (size_t uCalls = 0; uCalls <= uSize && !g_FileCacheManager.IsEndOfFile(pHandle); uCalls++) {
        g_FileCacheManager.ReadLine(pHandle, line.data(), iMax);
    }
    if (pHandle && !g_FileCacheManager.IsEndOfFile(pHandle)) {
        __builtin_trap(); // a reader would never get to the end
    }
    g_FileCacheManager.CloseFile(pHandle);
    g_FileCacheManager.RemoveFromCache(CACHED_FILE);
    return 0;
}
