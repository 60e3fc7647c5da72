// The loading screen's pass over a world file, which counts its mesh lines for the progress bar,
// then the bar moved by every mesh loaded and by the game's units, drawn on a device without a
// driver.
#include "fuzz/support/FuzzFiles.h"
#include "platform/gfx/Device.h"
#include "render/D3DMain.h"
#include "shell/Config.h"
#include "shell/Console.h"

namespace {

constexpr const char *WORLD = "worlds\\fuzz.w";
constexpr int MESHES_LOADED = 12;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;
    g_pD3DInterface = OpenNullDevice();
    g_Config.screenwidth = 64;
    g_Config.screenheight = 48;
    g_Config.ApplyInterfaceScale();

    WriteInput(WORLD, pData, uSize);
    g_Console.BeginLoadingScreen(WORLD);
    for (int i = 0; i < MESHES_LOADED; i++) {
        g_Console.m_dLastRedraw = 0.0; // each redraw due
        g_Console.AdvanceLoadingStep();
    }
    g_Console.AddLoadingProgress(400);
    g_Console.EndLoadingScreen();
    g_Console.ReleaseLoadingPicture();
    g_pD3DInterface = nullptr;
    RemoveLogs();
    return 0;
}
