// Feeds "save\video.cfg" to the reader of the video settings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "render/D3DMain.h"
#include "shell/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool s_bReady = false;
    if (!s_bReady) {
        // mkdtemp overwrites the six X's in place, so the string must be writable and holds the
        // real folder name afterwards.
        std::string sRoot = (std::filesystem::temp_directory_path() / "video_cfg_XXXXXX").string();
        if (!mkdtemp(sRoot.data())) {
            std::abort();
        }
        plat::SetStartDirectory(sRoot);
        s_bReady = true;
    }

    // Rewritten for every input in the same folder, before the load that reads it.
    plat::SaveFile(VIDEO_CONFIG_FILE, [&](FILE *pFile) { std::fwrite(data, 1, size, pFile); });
    g_D3DMain.LoadVideoConfig();
    // The four settings share one scale on which the best quality is the lowest number, so a
    // single range test, both ends included, serves them all.
    for (const int iQuality : {g_Config.ModelTextureQuality, g_VideoOptions.ShadowQuality,
                               g_VideoOptions.WorldTextureQuality, g_VideoOptions.WaterQuality}) {
        if (iQuality < BEST_QUALITY || iQuality > LOWEST_QUALITY) {
            std::abort();
        }
    }
    return 0;
}
