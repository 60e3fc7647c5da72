// The texture substitutes file as the renderer reads it at engine start.
#include <cstdint>
#include <cstdio>

#include "fuzz/FuzzSandbox.h"
#include "platform/os/File.h"
#include "render/Renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bReady = [] {
        return EnterFuzzSandbox() && plat::MakeDirectory("scripts");
    }();
    if (!s_bReady) {
        return 0;
    }
    // The file handle lives only inside this if, so the bytes are written out before the renderer
    // reads them back.
    if (plat::FilePtr pFile = plat::OpenFile(TEXTURE_SUBSTITUTES_FILE, "wb")) {
        std::fwrite(data, 1, size, pFile.get());
    }
    // One renderer serves every input; the Shutdown at the end of each run separates one input
    // from the next.
    static ERenderer s_Renderer;
    s_Renderer.LoadTextureSubstitutes();
    s_Renderer.FindTextureSubstitutes("farmer.tga");
    s_Renderer.Shutdown();
    return 0;
}
