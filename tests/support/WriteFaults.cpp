/*
 * Replaces fwrite through the linker's wrapping and lets a set number of bytes through before one
 * write fails; the active WriteFaults object holds the remaining count.
 */
#include "tests/support/WriteFaults.h"

#include <algorithm>
#include <cstdio>

namespace {

WriteFaults *g_pFaults = nullptr;

} // namespace

WriteFaults::WriteFaults(size_t uBytesBeforeFault) : m_uBytesBeforeFault(uBytesBeforeFault) {
    g_pFaults = this;
}

WriteFaults::~WriteFaults() {
    g_pFaults = nullptr;
}

// wraps fwrite
extern "C" {
size_t __real_fwrite(const void *pData, size_t uSize, size_t uCount, FILE *pFile);

size_t __wrap_fwrite(const void *pData, size_t uSize, size_t uCount, FILE *pFile) {
    if (!g_pFaults || g_pFaults->m_bFaulted) {
        return __real_fwrite(pData, uSize, uCount, pFile);
    }
    const size_t uBytes = uSize * uCount;
    if (uBytes <= g_pFaults->m_uBytesBeforeFault) {
        g_pFaults->m_uBytesBeforeFault -= uBytes;
        return __real_fwrite(pData, uSize, uCount, pFile);
    }
    // Written byte by byte to stop exactly at the limit: with 10 bytes left, three items of 4
    // bytes put 10 bytes in the file and report 2 whole items.
    const size_t uWritten = __real_fwrite(pData, 1, g_pFaults->m_uBytesBeforeFault, pFile);
    g_pFaults->m_bFaulted = true;
    std::fgetc(pFile); // a stream open only for writing cannot be read: this sets its error flag
    return uSize ? uWritten / uSize : 0;
}
}
