// bench/MeshBench.cpp: loading a world's meshes through the cache or from their sources, and
// making the levels of detail of a large mesh
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bench/TempStartDirectory.h"
#include "platform/os/File.h"
#include "render/LOD_Generator.h"
#include "render/MeshMgr.h"
#include "shell/Config.h"
#include "tools/demo_assets/MeshShapes.h"

namespace {

constexpr int WORLD_MESHES = 24;

// Quads of their own on a rolling field: four vertices and two faces each.
strMeshShape MakeField(int iSide, float fPhase) {
    strMeshShape field;
    for (int z = 0; z < iSide; ++z) {
        for (int x = 0; x < iSide; ++x) {
            // The height depends only on the sums x + dx and z + dz, so neighbouring quads meet
            // without gaps although they share no vertices: the right edge of cell 0 and the left
            // edge of cell 1 both use x = 1.
            const auto height = [&](int dx, int dz) {
                return std::sin((x + dx) * 0.2f + fPhase) * std::cos((z + dz) * 0.15f) * 4.0f;
            };
            strMeshShape quad = MakeQuad(1.0f, 1.0f, "field.tga");
            // The corners go round the cell in the order (0, 0), (0, 1), (1, 1), (1, 0). They
            // replace the positions that MakeQuad gave, while its faces stay as they are.
            const plat::Vec3 corners[4] = {{float(x), height(0, 0), float(z)},
                                           {float(x), height(0, 1), float(z + 1)},
                                           {float(x + 1), height(1, 1), float(z + 1)},
                                           {float(x + 1), height(1, 0), float(z)}};
            for (int i = 0; i < 4; ++i) {
                quad.mesh.vertices[i].position = corners[i];
                quad.mesh.vertices[i].normal = {0, 1, 0};
            }
            AppendShape(&field, quad);
        }
    }
    // The whole field becomes one group: a single material is kept, every face points at it with
    // attribute 0, and the count is set to match. All three have to agree.
    field.materials.resize(1);
    for (uint32_t &uAttribute : field.mesh.attributes) {
        uAttribute = 0;
    }
    field.mesh.uAttributeCount = 1;
    return field;
}

bool WriteText(const char *szPath, const std::string &sText) {
    return plat::SaveFile(szPath,
                          [&](FILE *pFile) { std::fwrite(sText.data(), 1, sText.size(), pFile); });
}

std::string WorldMeshPath(int i) {
    return "prefabs\\world\\field" + std::to_string(i) + ".x";
}

// A world start frees every mesh file and loads it again.
void LoadWorld(benchmark::State &state, bool bCache) {
    const TempStartDirectory folder;
    for (int i = 0; i < WORLD_MESHES; ++i) {
        // Each field has 24 x 24 quads, which makes 2,304 vertices and 1,152 faces. The phase
        // differs from file to file, so the contents differ as well as the names.
        WriteText(WorldMeshPath(i).c_str(), WriteShapeX(MakeField(24, float(i))));
    }
    g_Config.UseOPT = bCache;
    // This round is not timed. Without it, the first timed round with the cache would also pay for
    // writing the cache files.
    for (int i = 0; i < WORLD_MESHES; ++i) {
        g_MeshMgr.Load(WorldMeshPath(i).c_str()); // writes the caches when they are used
    }
    for (auto _ : state) {
        // The release stands inside the timed loop, so its cost counts as part of a world start.
        g_MeshMgr.ReleaseAll();
        for (int i = 0; i < WORLD_MESHES; ++i) {
            benchmark::DoNotOptimize(g_MeshMgr.Load(WorldMeshPath(i).c_str()));
        }
    }
    g_MeshMgr.ReleaseAll();
    // The setting is global and shared with the other benchmarks in the program, so it is put back
    // on.
    g_Config.UseOPT = true;
    // An item is one mesh, so the reported rate is in meshes per second.
    state.SetItemsProcessed(state.iterations() * WORLD_MESHES);
}

void BM_WorldMeshesBuiltFromSource(benchmark::State &state) {
    LoadWorld(state, false);
}
BENCHMARK(BM_WorldMeshesBuiltFromSource)->Unit(benchmark::kMillisecond);

void BM_WorldMeshesFromCache(benchmark::State &state) {
    LoadWorld(state, true);
}
BENCHMARK(BM_WorldMeshesFromCache)->Unit(benchmark::kMillisecond);

// 87 x 87 quads: 30,276 vertices and 15,138 faces.
constexpr int LOD_FIELD_SIDE = 87;

// Every untaken vertex compared with every other: the clustering without its grid.
size_t ClusterQuadratically(const plat::Mesh &mesh, double dRadius) {
    std::vector<bool> taken(mesh.vertices.size(), false);
    size_t uClusters = 0;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        // A vertex that an earlier seed took can't start a cluster. With points at 0, 1 and 2 on a
        // line and a radius of 1, the first seed takes 0 and 1, and 2 starts the second cluster.
        if (taken[i]) {
            continue;
        }
        ++uClusters;
        const plat::Vec3 &seed = mesh.vertices[i].position;
        // Starting at i is enough, since every earlier vertex is taken by now. The seed is at
        // distance 0 and so takes itself.
        for (size_t j = i; j < mesh.vertices.size(); ++j) {
            const plat::Vec3 d = mesh.vertices[j].position - seed;
            if (!taken[j] && std::sqrt(double(plat::Dot(d, d))) <= dRadius) {
                taken[j] = true;
            }
        }
    }
    return uClusters;
}

strmesh *LoadLodField() {
    WriteText("prefabs\\lod_field.x", WriteShapeX(MakeField(LOD_FIELD_SIDE, 0.0f)));
    // The cache is off just for this load, so the field is built from the file written above.
    g_Config.UseOPT = false;
    strmesh *pRecord = g_MeshMgr.GetMeshRecord(g_MeshMgr.Load("prefabs\\lod_field.x"));
    g_Config.UseOPT = true;
    return pRecord;
}

// The detail of the last level's first try.
constexpr float LOD_DETAIL = 0.95f;

void BM_LodClusteringOnGrid(benchmark::State &state) {
    const TempStartDirectory folder;
    const strmesh *pRecord = LoadLodField();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CLOD_Generator::Simplify(*pRecord->m_pMesh, *pRecord, LOD_DETAIL));
    }
    // The count is read before ReleaseAll, because the record belongs to the mesh manager.
    state.counters["vertices"] = double(pRecord->m_pMesh->GetMesh().vertices.size());
    g_MeshMgr.ReleaseAll();
}
BENCHMARK(BM_LodClusteringOnGrid)->Unit(benchmark::kMillisecond);

void BM_LodClusteringQuadratic(benchmark::State &state) {
    const TempStartDirectory folder;
    const strmesh *pRecord = LoadLodField();
    const plat::Vec3 vDiagonal = pRecord->boundsMax - pRecord->boundsMin;
    // The radius is a share of the bounding box's diagonal: a detail of 0.95 gives 1 - 1.95 / 2 =
    // 0.025, so a diagonal of 100 would give a radius of 2.5.
    const double dRadius =
        std::sqrt(double(plat::Dot(vDiagonal, vDiagonal))) * (1.0 - (LOD_DETAIL + 1.0) / 2.0);
    for (auto _ : state) {
        // Only the number of clusters is worked out here, and no simplified mesh is made.
        benchmark::DoNotOptimize(ClusterQuadratically(pRecord->m_pMesh->GetMesh(), dRadius));
    }
    g_MeshMgr.ReleaseAll();
}
BENCHMARK(BM_LodClusteringQuadratic)->Unit(benchmark::kMillisecond);

} // namespace
