// bench/InertiaBench.cpp: sampling the inertia of a construction mesh against reading it back from
// its cache file, which is what the file saves at every later world start
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "TempStartDirectory.h"
#include "physics/CollisionMgr.h"
#include "physics/RigidBodyParametersMgr.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "tools/demo_assets/MeshShapes.h"

namespace {

// The demo's sphere of construction, as its collision record holds it at the origin.
strCollisionObject MakeSphereRecord() {
    const strMeshShape shape = MakeUnitSphere();
    strCollisionObject record;
    for (const plat::PxVertex &vertex : shape.mesh.vertices) {
        record.CM_vVerticesLocal.push_back(vertex.position);
    }
    record.CM_vVerticesWorld = record.CM_vVerticesLocal;
    record.m_dwVertexCount = static_cast<uint32_t>(record.CM_vVerticesLocal.size());
    record.CM_dwFaces = shape.mesh.indices;
    record.m_dwFaceCount = static_cast<uint32_t>(shape.mesh.indices.size() / 3);
    record.m_vWorldMin = DV(-0.5f, -0.5f, -0.5f);
    record.m_vWorldMax = DV(0.5f, 0.5f, 0.5f);
    return record;
}

// A file of the writer's form for that record: its tensor and unwelded maps.
std::string MakeSphereFile(const strCollisionObject &record) {
    double dI[3][3], dInv[3][3];
    RigidBodyParametersMgr::ComputeInertia(record, dI);
    RigidBodyParametersMgr::Invert3x3(dInv, dI);
    std::string sFile = "mesh_filename prefabs\\special\\rigidbody_sphere.x\n \n";
    for (const auto &[szKey, pdMatrix] :
         {std::pair{"ibody_row", dI}, std::pair{"ibodyinv_row", dInv}}) {
        for (int r = 0; r < 3; r++) {
            sFile += plat::Format("%s %d %0.12lf %0.12lf %0.12lf\n", szKey, r, pdMatrix[r][0],
                                  pdMatrix[r][1], pdMatrix[r][2]);
        }
        sFile += " \n";
    }
    const int iCount = static_cast<int>(record.m_dwVertexCount);
    sFile += plat::Format("num_old_vertices %d\nnum_new_vertices %d\n \n", iCount, iCount);
    for (const char *szMap : {"map_new_vertices_to_old", "map_old_vertices_to_new"}) {
        for (int i = 0; i < iCount; i++) {
            sFile += plat::Format("%s %d %d\n", szMap, i, i);
        }
        sFile += " \n";
    }
    return sFile + " \n";
}

void BM_SampleInertia(benchmark::State &state) {
    const strCollisionObject record = MakeSphereRecord();
    double dI[3][3];
    for (auto _ : state) {
        RigidBodyParametersMgr::ComputeInertia(record, dI);
        benchmark::DoNotOptimize(dI);
    }
    state.counters["faces"] = record.m_dwFaceCount;
}
BENCHMARK(BM_SampleInertia)->Unit(benchmark::kMillisecond);

// Baseline: what a world start does with the file that the sampling wrote.
void BM_ReadInertiaFile(benchmark::State &state) {
    const TempStartDirectory directory;
    const std::string sFile = MakeSphereFile(MakeSphereRecord());
    plat::SaveFile("!opt\\rigid_body_physics_parameters\\prefabs_special_rigidbody_sphere.txt",
                   [&](FILE *pFile) { std::fwrite(sFile.data(), 1, sFile.size(), pFile); });
    for (auto _ : state) {
        g_RigidBodyParametersMgr.Init();
        benchmark::DoNotOptimize(g_RigidBodyParametersMgr.GetRecord(0));
    }
    g_RigidBodyParametersMgr.Clear();
}
BENCHMARK(BM_ReadInertiaFile)->Unit(benchmark::kMillisecond);

} // namespace
