/*
 * Wraps fread so that calls and bytes are added to the live FileReads, if there is one.
 */
#include "tests/support/FileReads.h"

#include <cstdio>

namespace {

FileReads *g_pReads = nullptr;

} // namespace

FileReads::FileReads() {
    g_pReads = this;
}

FileReads::~FileReads() {
    g_pReads = nullptr;
}

// wraps fread
extern "C" {
size_t __real_fread(void *pData, size_t uSize, size_t uCount, FILE *pFile);

size_t __wrap_fread(void *pData, size_t uSize, size_t uCount, FILE *pFile) {
    const size_t uRead = __real_fread(pData, uSize, uCount, pFile);
    if (g_pReads) {
        ++g_pReads->m_uCalls;
        // fread returns whole items, not bytes: 7 items of 4 bytes add 28.
        g_pReads->m_uBytes += uRead * uSize;
    }
    return uRead;
}
}
