// ".afx" effect templates and blood-drop lists as every world start reads them, then the effect
// started from them for a few frames.
#include <cstdint>
#include <cstdio>

#include "fuzz/FuzzSandbox.h"
#include "platform/os/File.h"
#include "render/FXMgr.h"
#include "world/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Mesh effects are engine objects.
    static const bool s_bReady = [] {
        if (!EnterFuzzSandbox() || !plat::MakeDirectory("afx") || !plat::MakeDirectory("scripts")) {
            return false;
        }
        g_Engine.Init(plat::WindowHandle::None);
        return true;
    }();
    if (!s_bReady) {
        return 0;
    }
    // The same bytes serve as a template, as its child and as a blood-drop list.
    for (const char *szPath : {"afx\\fuzz.afx", "afx\\child.afx", "scripts\\BloodDrops.txt"}) {
        if (plat::FilePtr pFile = plat::OpenFile(szPath, "wb")) {
            std::fwrite(data, 1, size, pFile.get());
        }
    }
    g_FXMgr.Init();
    const DV vOrigin;
    g_FXMgr.SpawnByName("fuzz", &vOrigin, nullptr);
    for (int i = 0; i < 4; i++) {
        g_FXMgr.Update();
    }
    g_FXMgr.Release();
    return 0;
}
