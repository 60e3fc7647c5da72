// The demo's fence pieces and its scripted vehicle, as text ".x" files.
#include <cstdio>
#include <string>

#include "platform/os/File.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/MeshShapes.h"

namespace {

bool Write(const char *szPath, const strMeshShape &shape) {
    const std::string sBytes = WriteShapeX(shape);
    return plat::SaveFile(
        szPath, [&](FILE *pFile) { std::fwrite(sBytes.data(), 1, sBytes.size(), pFile); });
}

// Two posts and the rails between them, lying along z: prefabs are centred when loaded, so only
// the proportions matter.
strMeshShape MakeFence(float fLength, float fHeight, int iRails) {
    const float fHalf = fLength * 0.5f;
    strMeshShape fence =
        MakeBox({-0.08f, 0.0f, -fHalf}, {0.08f, fHeight, -fHalf + 0.16f}, "box.tga");
    AppendShape(&fence, MakeBox({-0.08f, 0.0f, fHalf - 0.16f}, {0.08f, fHeight, fHalf}, "box.tga"));
    for (int i = 1; i <= iRails; i++) {
        const float fY = fHeight * static_cast<float>(i) / static_cast<float>(iRails + 1);
        AppendShape(&fence,
                    MakeBox({-0.04f, fY - 0.06f, -fHalf}, {0.04f, fY + 0.06f, fHalf}, "box.tga"));
    }
    return fence;
}

} // namespace

bool WriteDemoRoadsideMeshes() {
    // Meshes outside "prefabs" keep their origin: a vehicle's stands on the ground, its wheel's
    // and its turret's are where they turn.
    const struct {
        const char *szPath;
        strMeshShape shape;
    } meshes[] = {
        {"prefabs\\demo\\verge.x",
         MakeBox({-0.5f, 0.0f, -35.0f}, {0.5f, 3.0f, 35.0f}, "grass.tga")},
        {"models\\demo\\wagon.x", MakeBox({-1.2f, 0.6f, -2.2f}, {1.2f, 1.6f, 2.2f}, "box.tga")},
        {"models\\demo\\wheel.x", MakeBox({-0.2f, -0.6f, -0.6f}, {0.2f, 0.6f, 0.6f}, "crate.tga")},
        {"models\\demo\\wagon_turret.x",
         MakeBox({-0.7f, 0.0f, -0.7f}, {0.7f, 0.6f, 0.7f}, "crate.tga")},
        {"models\\demo\\wagon_cannon.x",
         MakeBox({-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 2.0f}, "crate.tga")},
    };
    // The generator draws a prefab at random for every piece; all have one size, so that two
    // runs lay their pieces in the same places.
    bool bWritten = true;
    for (int i = 1; i <= 8; i++) {
        const std::string sPath = "prefabs\\plotki\\plot0" + std::to_string(i) + ".x";
        bWritten = Write(sPath.c_str(), MakeFence(4.0f, 1.2f, 1 + i % 3)) && bWritten;
    }
    for (const auto &mesh : meshes) {
        bWritten = Write(mesh.szPath, mesh.shape) && bWritten;
    }
    return bWritten;
}
