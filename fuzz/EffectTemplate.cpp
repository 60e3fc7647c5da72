// Effect templates ("afx\*.afx") and the blood-drop list as every world start reads them, then
// an effect started from them for a few frames.
#include "fuzz/support/FuzzFiles.h"
#include "platform/os/Clock.h"
#include "render/FXMgr.h"
#include "world/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;
    // Frames of a tenth of a second, so that children start and effects age.
    static plat::FakeClock s_Clock;

    // The same bytes serve as a template, as its child and as the list.
    for (const char *szPath : {"afx\\fuzz.afx", "afx\\child.afx", "scripts\\BloodDrops.txt"}) {
        WriteInput(szPath, pData, uSize);
    }
    g_FXMgr.Init();
    const DV vOrigin;
    g_FXMgr.SpawnByName("fuzz", &vOrigin, nullptr);
    for (int i = 0; i < 8; i++) {
        s_Clock.Advance(0.1);
        g_Engine.UpdateFrameTime();
        g_FXMgr.Update();
        g_FXMgr.PrepareRender();
    }
    g_FXMgr.Release();
    ResetAfterInput();
    return 0;
}
