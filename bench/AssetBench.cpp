// bench/AssetBench.cpp: reading ".x" files and preparing their meshes, as a world start does
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/d3dx/MeshOperations.h"
#include "platform/d3dx/XMesh.h"

namespace {

// 224 x 224 vertices: 99,458 triangles in four materials, faces in a shuffled order, vertices
// moved a little so that the welding has work.
constexpr int GRID_SIDE = 224;

// The fixed seed gives the same mesh on each run of a build, so timings can be compared. Vertices
// are stored row by row, with grid point (x, y) at index y * GRID_SIDE + x.
plat::Mesh MakeTerrain() {
    std::mt19937 random(42);
    std::uniform_real_distribution<float> jitter(-0.01f, 0.01f);
    plat::Mesh mesh;
    for (int y = 0; y < GRID_SIDE; y++) {
        for (int x = 0; x < GRID_SIDE; x++) {
            plat::PxVertex vertex;
            vertex.position = {x + jitter(random), std::sin(x * 0.1f) * std::cos(y * 0.1f),
                               y + jitter(random)};
            vertex.normal = plat::Normalize(plat::Vec3(jitter(random), 1.0f, jitter(random)));
            vertex.uv = {x / 16.0f, y / 16.0f};
            mesh.vertices.push_back(vertex);
        }
    }
    std::vector<std::array<uint16_t, 3>> faces;
    for (int y = 0; y + 1 < GRID_SIDE; y++) {
        for (int x = 0; x + 1 < GRID_SIDE; x++) {
            // The highest index is 224 * 224 - 1 = 50175, which fits 16 bits; a side above 256
            // would wrap. The first cell has a = 0, b = 1, c = 224 and d = 225, and its triangles
            // (0, 224, 1) and (1, 224, 225) share the edge b-c and wind the same way.
            const uint16_t a = uint16_t(y * GRID_SIDE + x), b = uint16_t(a + 1);
            const uint16_t c = uint16_t(a + GRID_SIDE), d = uint16_t(c + 1);
            faces.push_back({a, c, b});
            faces.push_back({b, c, d});
        }
    }
    // Whole faces are shuffled, so each keeps its winding. This must come before the loop below,
    // which writes indices and attributes side by side, one attribute for every three indices.
    std::ranges::shuffle(faces, random);
    for (const std::array<uint16_t, 3> &face : faces) {
        mesh.indices.insert(mesh.indices.end(), face.begin(), face.end());
        // The first corner picks the quarter of the grid: x = 150, z = 30 gives 1 + 0 = 1, and x =
        // 150, z = 150 gives 1 + 2 = 3.
        const plat::Vec3 &corner = mesh.vertices[face[0]].position;
        mesh.attributes.push_back((corner.x < GRID_SIDE / 2 ? 0 : 1) +
                                  (corner.z < GRID_SIDE / 2 ? 0 : 2));
    }
    // Covers the attributes 0 to 3 and must match the number of materials in MakeMaterials.
    mesh.uAttributeCount = 4;
    return mesh;
}

std::vector<plat::Material> MakeMaterials() {
    std::vector<plat::Material> materials(4);
    for (size_t i = 0; i < materials.size(); i++) {
        materials[i].diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        materials[i].sTextureFile = "terrain_" + std::to_string(i) + ".tga";
    }
    return materials;
}

// Mesh and files are built on the first call and then shared. The benchmarks call this before
// their timed loops, so the building is not measured. The array order must follow the values of
// XSaveFormat, which index it.
const std::string &GetFile(plat::XSaveFormat format) {
    static const plat::Mesh s_Mesh = MakeTerrain();
    static const std::string s_Files[] = {
        plat::WriteMeshToX(s_Mesh, MakeMaterials(), plat::XSaveFormat::Text),
        plat::WriteMeshToX(s_Mesh, MakeMaterials(), plat::XSaveFormat::Binary),
        plat::WriteMeshToX(s_Mesh, MakeMaterials(), plat::XSaveFormat::CompressedBinary),
    };
    return s_Files[static_cast<int>(format)];
}

// The plain baseline: one pass over the text that only finds its lines.
void XTextLineScan(benchmark::State &state) {
    const std::string &sFile = GetFile(plat::XSaveFormat::Text);
    for (auto _ : state) {
        size_t uLines = 0;
        // The step past each newline shortens the rest to be searched. After a final newline that
        // length is 0, so memchr returns null and the loop ends.
        for (const char *p = sFile.data();
             (p = static_cast<const char *>(std::memchr(p, '\n', sFile.data() + sFile.size() - p)));
             p++) {
            uLines++;
        }
        benchmark::DoNotOptimize(uLines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sFile.size()));
}
BENCHMARK(XTextLineScan)->Unit(benchmark::kMillisecond);

void XTextParse(benchmark::State &state) {
    const std::string &sFile = GetFile(plat::XSaveFormat::Text);
    std::string sError;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::ReadXFile(sFile, "terrain.x", &sError));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sFile.size()));
}
BENCHMARK(XTextParse)->Unit(benchmark::kMillisecond);

// The whole load, from the bytes to the mesh, in each form.
void XLoadMesh(benchmark::State &state) {
    // The argument is the numeric value of the format, as registered below.
    const std::string &sFile = GetFile(static_cast<plat::XSaveFormat>(state.range(0)));
    std::string sError;
    for (auto _ : state) {
        // A new mesh for each pass, so that no load reuses the storage of the one before; its
        // destruction is timed as well.
        plat::LoadedMesh mesh;
        if (plat::ReadMeshFromX(sFile, "terrain.x", &mesh, &sError) != plat::XResult::Ok) {
            state.SkipWithError(sError.c_str());
            return;
        }
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    // Counts the bytes of the file in its own form, so a compressed file's rate is per compressed
    // byte. Compare the forms by time, not by rate.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sFile.size()));
}
BENCHMARK(XLoadMesh)
    ->ArgName("text0_binary1_compressed2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

// What a mesh goes through between its ".x" file and its cache, after the load.
void OptimiseMesh(benchmark::State &state) {
    // Loaded once, outside the timing. The steps below change their mesh in place, so each pass
    // clones a new one from this and the clone is part of the measured time.
    plat::LoadedMesh loaded;
    std::string sError;
    plat::ReadMeshFromX(GetFile(plat::XSaveFormat::Binary), "terrain.x", &loaded, &sError);
    for (auto _ : state) {
        plat::Mesh mesh;
        plat::CloneToPxMesh(loaded, &mesh);
        plat::GenerateAdjacency(mesh, 0.0f);
        plat::CleanMesh(&mesh, &sError);
        plat::WeldVertices(&mesh, {0.1f, 0.1f});
        plat::ValidateMesh(mesh, &sError);
        plat::OptimizeMesh(&mesh, plat::OPTIMIZE_ATTRIBUTE_SORT);
        plat::OptimizeMesh(&mesh, plat::OPTIMIZE_ATTRIBUTE_SORT | plat::OPTIMIZE_VERTEX_CACHE);
        plat::ComputeTangentFrame(&mesh);
        plat::OptimizeMesh(&mesh, plat::OPTIMIZE_ATTRIBUTE_SORT | plat::OPTIMIZE_VERTEX_CACHE);
        benchmark::DoNotOptimize(mesh.attributeTable.data());
    }
}
BENCHMARK(OptimiseMesh)->Unit(benchmark::kMillisecond);

} // namespace
