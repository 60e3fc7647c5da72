// Feeds "scripts\music.txt" to the credits, which never hold more than their 255 lines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzSandbox.h"
#include "game/MainGame.h"
#include "platform/os/File.h"

// Writes the input to CREDITS_FILE in a sandbox directory, builds the credits from it and aborts
// if g_dwCreditLines ends above CREDIT_LINES_USED.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bReady = [] {
        return EnterFuzzSandbox() && plat::MakeDirectory("scripts");
    }();
    if (!s_bReady) {
        return 0;
    }
    // The file is closed with this block, so the bytes are flushed before BuildCredits runs.
    if (plat::FilePtr pFile = plat::OpenFile(CREDITS_FILE, "wb")) {
        std::fwrite(data, 1, size, pFile.get());
    }
    CMainGame::BuildCredits();
    if (g_dwCreditLines > CREDIT_LINES_USED) {
        std::abort();
    }
    return 0;
}
