// Radio station files as every world start reads them.
#include <cstdint>
#include <cstdio>

#include "audio/RadioMgr.h"
#include "fuzz/FuzzSandbox.h"
#include "platform/os/File.h"

// Writes the input as a station file in a sandbox, has g_RadioMgr enter a world and then releases
// it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Set up once per process; without the folder every input returns at once.
    static const bool s_bReady = [] {
        return EnterFuzzSandbox() && plat::MakeDirectory("scripts\\radio");
    }();
    if (!s_bReady) {
        return 0;
    }
    if (plat::FilePtr pFile = plat::OpenFile("scripts\\radio\\fuzz.txt", "wb")) {
        std::fwrite(data, 1, size, pFile.get());
    }
    g_RadioMgr.OnEnterWorld();
    g_RadioMgr.Release();
    return 0;
}
