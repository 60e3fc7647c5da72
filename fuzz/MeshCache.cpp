// Optimised mesh copies in "!opt\" as the mesh manager reads them, stamp first.
#include <cstdint>
#include <cstdio>

#include "fuzz/FuzzSandbox.h"
#include "platform/d3dx/XMesh.h"
#include "platform/os/File.h"
#include "render/MeshCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bReady = [] { return EnterFuzzSandbox() && plat::MakeDirectory("!opt"); }();
    if (!s_bReady) {
        return 0;
    }
    if (plat::FilePtr pFile = plat::OpenFile("!opt\\fuzz.xvx.x", "wb")) {
        std::fwrite(data, 1, size, pFile.get());
    }
    // No source lies beside it, so every stamp that reads passes and the mesh itself is read.
    plat::LoadedMesh loaded;
    if (ReadMeshCache("!opt\\fuzz.xvx.x", "prefabs\\fuzz.x", &loaded)) {
        plat::Mesh mesh;
        plat::CloneToPxMesh(loaded, &mesh);
    }
    return 0;
}
