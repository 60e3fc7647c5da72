// What 10,000 segment queries cost in one frame: against the demo world and against a world of
// 4000 meshes, and, for the ratio, the plain test of every triangle of every mesh.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/BenchMesh.h"
#include "bench/TempStartDirectory.h"
#include "physics/CollisionMgr.h"
#include "physics/IntersectSegment.h"
#include "platform/os/Random.h"
#include "render/Mesh.h"
#include "shell/Geometry.h"
#include "world/Engine.h"
#include "world/HitFilters.h"
#include "world/Object.h"

namespace {

// Measures segment queries by running one fixed list of segments through g_IntersectSegment, and
// through a loop over every triangle for comparison. MakeSegments draws the list from a box,
// RunQueries times it, and MeshGrid or the demo world supplies what is hit. Both grid benchmarks
// use the same box and seed, so their per_query and hit_share can be compared. In each of them the
// engine is declared before the grid, so the grid takes its objects out of the global managers
// before the engine shuts down.
constexpr int QUERIES_PER_FRAME = 10000;
constexpr int GRID_MESHES = 4000; // more than the engine's table has room for
constexpr int GRID_COLUMNS = 64;
constexpr float GRID_SPACING = 50.0f;
constexpr float PROBE_LENGTH = 1056.0f; // a ground probe: from 32 above down 1024
constexpr float RAY_LENGTH = 300.0f;    // a line of sight across a yard

float RandomIn(float fLow, float fHigh) {
    // The draw is cut to 10,000 steps, so a range of 0.5 to 3.0 moves in steps of 0.00025.
    return fLow + (fHigh - fLow) * static_cast<float>(plat::Random() % 10000) / 10000.0f;
}

// Half are ground probes straight down, half level lines of sight in any direction.
std::vector<std::pair<DV, DV>> MakeSegments(const DV &vMin, const DV &vMax) {
    // The fixed seed makes the list repeatable for a given box. Only x and z of the box are used;
    // heights come from their own range of 0.5 to 3.
    plat::SeedRandom(7);
    std::vector<std::pair<DV, DV>> segments;
    for (int i = 0; i < QUERIES_PER_FRAME; i++) {
        const DV vAt(RandomIn(vMin.x, vMax.x), RandomIn(0.5f, 3.0f), RandomIn(vMin.z, vMax.z));
        if (i % 2 == 0) {
            const DV vTop = vAt + DV(0, 32.0f, 0);
            segments.emplace_back(vTop, vTop - DV(0, PROBE_LENGTH, 0));
        } else {
            // An angle over the full circle; its sine and cosine give a level direction of length
            // 1, which RAY_LENGTH then scales.
            const float fAngle = RandomIn(0.0f, 6.2831853f);
            segments.emplace_back(vAt,
                                  vAt + DV(std::sin(fAngle), 0, std::cos(fAngle)) * RAY_LENGTH);
        }
    }
    return segments;
}

// Mesh objects outside the engine's table, registered as the engine registers its own.
class MeshGrid {
public:
    // Both vectors get their full size here and must not be resized later: m_pParams and m_hObject
    // hold the addresses of elements, which a reallocation would leave dangling.
    MeshGrid() : m_Objects(GRID_MESHES), m_Params(GRID_MESHES) {
        WriteBenchMesh();
        for (int i = 0; i < GRID_MESHES; i++) {
            strObject &o = m_Objects[i];
            o.m_bUsed = true;
            o.m_Type = OT_MESH;
            o.m_dwFlags = DEFAULT_OBJECT_FLAGS;
            o.m_pParams = &m_Params[i];
            // Row by row, 64 to a row: mesh 130 is in column 2 of row 2, at x 100, z 100.
            o.m_vPosition = DV(float(i % GRID_COLUMNS) * GRID_SPACING, 0.0f,
                               float(i / GRID_COLUMNS) * GRID_SPACING);
            EMesh &mesh = o.Object.pMesh.Ensure();
            mesh.m_hObject = &o;
            mesh.Create(BENCH_MESH_FILE);
            // Sizes run from 1 to 5 in turn, so neighbours in a row differ in scale.
            const float fSize = 1.0f + float(i % 5);
            const DV vScale(fSize, fSize, fSize);
            mesh.SetScale(&vScale);
            g_CollisionMgr.AddObject(&o);
            g_IntersectSegment.Add(&o);
            mesh.UpdateTransform();
        }
    }
    ~MeshGrid() {
        // Undoes the constructor in reverse: each object leaves both managers before its mesh is
        // released, so neither still lists an object whose mesh is gone.
        for (strObject &o : m_Objects) {
            g_IntersectSegment.Remove(&o);
            g_CollisionMgr.RemoveObject(&o);
            o.Object.pMesh->Release();
            o.Object.pMesh.Reset();
        }
    }
    DV GetMax() const { return m_Objects.back().m_vPosition; }
    std::vector<strObject> &GetObjects() { return m_Objects; }

private:
    std::vector<strObject> m_Objects;
    std::vector<strObjectParams> m_Params;
};

// Keeps the engine running for one benchmark. The directory is a member, so it is made before the
// constructor body calls Init and removed after the destructor body has shut the engine down.
class RunningEngine {
public:
    RunningEngine() { g_Engine.Init(plat::WindowHandle::None); }
    ~RunningEngine() {
        g_Engine.EndWorld();
        g_Engine.Shutdown();
    }

private:
    TempStartDirectory m_StartDirectory;
};

void RunQueries(benchmark::State &state, const std::vector<std::pair<DV, DV>> &segments) {
    int iHits = 0;
    for (auto _ : state) {
        for (const auto &[vA, vB] : segments) {
            const strSegmentQuery query{&vA, &vB, HitFilterNone, nullptr, 0, 0, 0.0f, 0};
            strSegmentHit hit;
            iHits += g_IntersectSegment.Intersect(&query, &hit) ? 1 : 0;
        }
    }
    // The library multiplies the count by the iterations, divides by the time and inverts the
    // result, which gives seconds per query: 20 ms an iteration comes to 2 microseconds.
    state.counters["per_query"] =
        benchmark::Counter(QUERIES_PER_FRAME, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
    // Hits add up over all iterations, so they are divided by both numbers: 5,000 hits in each
    // iteration give 0.5.
    state.counters["hit_share"] =
        double(iHits) / double(QUERIES_PER_FRAME) / double(state.iterations());
}

void SegmentQueriesGridWorld(benchmark::State &state) {
    const RunningEngine engine;
    const MeshGrid grid;
    RunQueries(state, MakeSegments(DV(), grid.GetMax()));
}
BENCHMARK(SegmentQueriesGridWorld)->Unit(benchmark::kMillisecond);

// Every triangle of every mesh in world space, nearest kept: what the lists and their broad
// tests save.
void SegmentQueriesGridWorldBruteForce(benchmark::State &state) {
    const RunningEngine engine;
    MeshGrid grid;
    const auto segments = MakeSegments(DV(), grid.GetMax());
    int iHits = 0;
    for (auto _ : state) {
        for (const auto &[vA, vB] : segments) {
            // Stands for no hit. A segment ends at 1, so a query that meets no triangle keeps 2
            // and is not counted below.
            float fBest = 2.0f;
            for (strObject &o : grid.GetObjects()) {
                // Dereferenced without a test: the grid's constructor has registered each of these
                // objects with g_CollisionMgr.
                const strCollisionObject &r = *g_CollisionMgr.GetRecord(&o);
                for (uint32_t f = 0; f < r.m_dwFaceCount; f++) {
                    // Three indices a face, so face 4 starts at index 12.
                    const uint16_t *pFace = &r.CM_dwFaces[3 * f];
                    DV vPoint;
                    float fT = 0.0f;
                    if (IntersectSegmentTrianglePoint(&vA, &vB, &r.CM_vVerticesWorld[pFace[0]],
                                                      &r.CM_vVerticesWorld[pFace[1]],
                                                      &r.CM_vVerticesWorld[pFace[2]], &vPoint,
                                                      &fT) &&
                        fT < fBest) {
                        fBest = fT;
                    }
                }
            }
            iHits += fBest <= 1.0f ? 1 : 0;
        }
    }
    state.counters["per_query"] =
        benchmark::Counter(QUERIES_PER_FRAME, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
    state.counters["hit_share"] =
        double(iHits) / double(QUERIES_PER_FRAME) / double(state.iterations());
}
// The count is fixed because one iteration already visits 10,000 * 4,000 = 40 million meshes,
// before any of their faces.
BENCHMARK(SegmentQueriesGridWorldBruteForce)->Unit(benchmark::kMillisecond)->Iterations(2);

void SegmentQueriesDemoWorld(benchmark::State &state) {
    const RunningEngine engine;
    // The engine object owns the temporary start directory, so the demo data can be copied only
    // after it is made, and must be there before StartWorld.
    CopyDemoData();
    if (!g_Engine.StartWorld("worlds\\demo.w")) {
        state.SkipWithError("the demo world did not start");
        return;
    }
    RunQueries(state, MakeSegments(DV(-60, 0, -20), DV(60, 0, 60)));
}
BENCHMARK(SegmentQueriesDemoWorld)->Unit(benchmark::kMillisecond);

} // namespace
