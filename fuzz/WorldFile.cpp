// World files ("worlds\*.w"), read into the object table.
#include "fuzz/support/FuzzFiles.h"
#include "world/WorldMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    WriteInput("worlds\\fuzz.w", pData, uSize);
    g_WorldMgr.LoadWorld("worlds\\fuzz.w");
    ResetAfterInput();
    return 0;
}
