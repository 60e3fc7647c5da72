// "save\NamePrefixes.cfg": the prefixes of generated object names.
#include <cstring>

#include "fuzz/support/FuzzFiles.h"
#include "world/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    WriteInput("save\\NamePrefixes.cfg", pData, uSize);
    g_Engine.LoadNamePrefixes();
    for (const auto &prefix : g_Engine.m_NamePrefixes) {
        if (!std::memchr(prefix.data(), '\0', prefix.size())) {
            __builtin_trap(); // names are made with it as a C string
        }
    }
    return 0;
}
