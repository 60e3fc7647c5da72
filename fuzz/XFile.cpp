// Reads the bytes as a ".x" file, as a static mesh and as a frame hierarchy, and puts the mesh
// through the operations that the mesh loader runs.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/d3dx/MeshOperations.h"
#include "platform/d3dx/XMesh.h"
#include "platform/os/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bQuiet = (plat::SetLogHandler([](const char *) {}), true);
    (void)s_bQuiet;

    const std::span<const char> file(reinterpret_cast<const char *>(data), size);
    std::string sError;
    const std::optional<plat::XFileTree> tree = plat::ReadXFile(file, "fuzz.x", &sError);
    if (!tree) {
        return 0;
    }
    plat::XFrame root;
    plat::ReadFrameHierarchy(*tree, "fuzz.x", &root, &sError);

    plat::LoadedMesh loaded;
    plat::Mesh mesh;
    if (plat::ReadMeshFromX(file, "fuzz.x", &loaded, &sError) != plat::XResult::Ok ||
        !plat::CloneToPxMesh(loaded, &mesh)) {
        return 0;
    }
    plat::GenerateAdjacency(mesh, 0.0f);
    if (plat::CleanMesh(&mesh, &sError)) {
        plat::WeldVertices(&mesh, {0.1f, 0.1f});
        plat::ValidateMesh(mesh, &sError);
        plat::OptimizeMesh(&mesh, plat::OPTIMIZE_ATTRIBUTE_SORT | plat::OPTIMIZE_VERTEX_CACHE);
        plat::ComputeTangentFrame(&mesh);
        plat::WriteMeshToX(mesh, loaded.materials, plat::XSaveFormat::Binary);
    }
    return 0;
}
