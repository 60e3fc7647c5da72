// The demo's meshes, as text ".x" files an exporter could have written.
#include <cstdio>
#include <string>

#include "platform/os/File.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/MeshShapes.h"

namespace {

bool Write(const char *szPath, const std::string &sBytes) {
    return plat::SaveFile(
        szPath, [&](FILE *pFile) { std::fwrite(sBytes.data(), 1, sBytes.size(), pFile); });
}

// A wall 10 m thick and 16 m high about its centre, along the ground's side fLength long. The
// physics takes a mesh at its own size whatever the object's scale, so the walls at the ground's
// edges are made full size.
strMeshShape MakeEdgeWall(float fLength, bool bAlongX) {
    const float fHalf = fLength * 0.5f;
    return bAlongX ? MakeBox({-fHalf, -8, -5}, {fHalf, 8, 5}, "box.tga")
                   : MakeBox({-5, -8, -fHalf}, {5, 8, fHalf}, "box.tga");
}

} // namespace

bool WriteDemoMeshes() {
    constexpr float GROUND_SIZE = 4000.0f;
    // The crate stands off its origin, so loading centres it; its sockets are in the centred frame.
    const struct {
        const char *szPath;
        strMeshShape shape;
    } meshes[] = {
        {"prefabs\\demo\\ground.x", MakeGrid(16, GROUND_SIZE, {"grass.tga"}, true)},
        {"prefabs\\demo\\edge_x.x", MakeEdgeWall(GROUND_SIZE, true)},
        {"prefabs\\demo\\edge_z.x", MakeEdgeWall(GROUND_SIZE - 20.0f, false)},
        {"prefabs\\demo\\box.x", MakeBox({-1, -1, -1}, {1, 1, 1}, "box.tga")},
        {"prefabs\\demo\\crate.x", MakeBox({100, 0, 100}, {132, 32, 132}, "crate.tga")},
        {"prefabs\\demo\\water_nocenter.x", MakeGrid(2, 400.0f, {"water.tga"}, false)},
        {"prefabs\\demo\\flag_nocenter.x", MakeQuad(60.0f, 40.0f, "flag.tga")},
        {"prefabs\\special\\bomba.x", MakeBox({-2, -2, -4}, {2, 2, 4}, "box.tga")},
        // Rigid bodies scale these to the size of their props.
        {"prefabs\\special\\rigidbody_box.x",
         MakeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "box.tga")},
        {"prefabs\\special\\rigidbody_cylinder.x", MakeUnitCylinder()},
        {"prefabs\\special\\rigidbody_sphere.x", MakeUnitSphere()},
        {"prefabs\\special\\marker.x",
         MakeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "box.tga")},
        {"prefabs\\demo\\visibility_blocker.x", MakeQuad(20.0f, 8.0f, "box.tga")},
        {"prefabs\\demo\\fence.x", MakeQuad(8.0f, 2.0f, "fence.tga")},
        {"prefabs\\demo\\glass.x", MakeQuad(3.0f, 2.0f, "glass.tga")},
        {"prefabs\\demo\\sky.x", MakeBox({-1, -1, -1}, {1, 1, 1}, "sky.tga")},
        {"models\\demo\\rock.x", MakeBox({10, 0, 10}, {30, 12, 26}, "crate.tga")},
    };
    bool bWritten = Write("prefabs\\x_file_header.x", "xof 0303txt 0032\n");
    for (const auto &mesh : meshes) {
        bWritten = Write(mesh.szPath, WriteShapeX(mesh.shape)) && bWritten;
    }
    return bWritten;
}
