// "px.cfg", the configuration that the console runs at start, and any script run as a file.
#include "fuzz/support/FuzzFiles.h"
#include "shell/Console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    WriteInput(CONFIG_FILE, pData, uSize);
    g_Console.ExecFile(CONFIG_FILE);
    ResetAfterInput();
    return 0;
}
