// bench/BenchMesh.h: the mesh file that the engine's benchmarks make their objects from
#pragma once

#include <cstdio>
#include <string>

#include "platform/os/File.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/TextureWriter.h"

constexpr const char *BENCH_MESH_FILE = "prefabs\\box.x";

// A box on a texture of its own, in the current start directory.
inline void WriteBenchMesh() {
    const auto write = [](const char *szPath, const std::string &sBytes) {
        plat::SaveFile(szPath,
                       [&](FILE *pFile) { std::fwrite(sBytes.data(), 1, sBytes.size(), pFile); });
    };
    write("box.tga", EncodeTga(SolidPicture(4, 4, 0xff806040)));
    write(BENCH_MESH_FILE, WriteShapeX(MakeBox({-1, -1, -1}, {1, 1, 1}, "box.tga")));
}
