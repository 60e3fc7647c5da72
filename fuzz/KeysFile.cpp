// "save\keys.cfg": the key bindings and the options beside them.
#include "fuzz/support/FuzzFiles.h"
#include "shell/CommandMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    WriteInput(KEYS_FILE, pData, uSize);
    g_CommandMgr.LoadKeys();
    ResetAfterInput();
    return 0;
}
