// Texture description files as the catalogue reads them at engine start.
#include <cstdint>
#include <cstdio>

#include "fuzz/FuzzSandbox.h"
#include "platform/os/File.h"
#include "render/Renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bReady = [] {
        if (!EnterFuzzSandbox() || !plat::MakeDirectory("scripts\\textures")) {
            return false;
        }
        // Files for the descriptions to find; the catalogue looks only at their names.
        for (const char *szName : {"grass.tga", "grass.dds", "road.tga", "maps\\water.tga"}) {
            plat::MakeDirectory("maps");
            plat::OpenFile(szName, "wb");
        }
        return true;
    }();
    if (!s_bReady) {
        return 0;
    }
    if (plat::FilePtr pFile = plat::OpenFile("scripts\\textures\\fuzz.txt", "wb")) {
        std::fwrite(data, 1, size, pFile.get());
    }
    static ERenderer s_Renderer;
    s_Renderer.ScanTextures();
    s_Renderer.FindTexturePath("grass.tga");
    s_Renderer.Shutdown();
    return 0;
}
