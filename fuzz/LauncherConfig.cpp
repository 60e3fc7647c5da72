// Feeds "px.cfg" to the launcher's rewrite of it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/Launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool s_bReady = false;
    if (!s_bReady) {
        std::string sRoot = (std::filesystem::temp_directory_path() / "px_cfg_XXXXXX").string();
        if (!mkdtemp(sRoot.data())) {
            std::abort();
        }
        plat::SetStartDirectory(sRoot);
        s_bReady = true;
    }

    plat::SaveFile(CONFIG_FILE, [&](FILE *pFile) { std::fwrite(data, 1, size, pFile); });
    const bool bSaved = SaveConfigFile();
    // The backup never stays behind, and a rewritten file has the lines the launcher owns.
    if (FileExists("px.bak") || !bSaved) {
        std::abort();
    }
    const std::string sWritten = plat::ReadWholeFile(CONFIG_FILE).value_or("");
    for (const char *szLine : {"ScreenWidth ", "ScreenHeight ", "steering "}) {
        if (sWritten.find(szLine) == std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
