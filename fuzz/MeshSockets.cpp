// Mesh socket files as the engine reads them at its start, looked up by an object of that mesh.
#include <cstdint>
#include <cstdio>

#include "fuzz/FuzzSandbox.h"
#include "platform/os/File.h"
#include "render/MeshSocketsMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bReady = [] {
        return EnterFuzzSandbox() && plat::MakeDirectory("scripts\\mesh_sockets");
    }();
    if (!s_bReady) {
        return 0;
    }
    if (plat::FilePtr pFile = plat::OpenFile("scripts\\mesh_sockets\\fuzz.txt", "wb")) {
        std::fwrite(data, 1, size, pFile.get());
    }
    static EMeshSocketsMgr s_Sockets;
    s_Sockets.LoadAll();
    if (const strMeshSocketFile *pFile = s_Sockets.GetFile(0)) {
        volatile float fSum = 0.0f;
        for (uint32_t i = 0; i < pFile->socketCount; ++i) {
            fSum = fSum + pFile->sockets[i].vPosition.x;
        }
    }
    return 0;
}
