// bench/PhysicsBench.cpp: a physics step of a race's worth of tractors and boxes on a large road,
// and cooking a world mesh against reading it from its cache
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "TempStartDirectory.h"
#include "physics/CookedMesh.h"
#include "physics/PhysXConstants.h"
#include "physics/PhysXScene.h"
#include "physics/PhysXTruck.h"
#include "platform/os/File.h"
#include "platform/physics/PhysicsScene.h"

namespace {

// 224 x 224 vertices: 99,458 gently rolling triangles, every corner given once per face it
// belongs to at the seams of four strips, so that welding has work.
constexpr int GRID_SIDE = 224;
// Vertices stand 2 units apart, so x and z run from (0 - 112) * 2 = -224 to (223 - 112) * 2 = 222.
constexpr float GRID_STEP = 2.0f;

// Vertices are stored row by row, x running fastest, and the face loop relies on that order to
// compute its indices.
struct Terrain {
    Terrain() {
        for (int y = 0; y < GRID_SIDE; y++) {
            for (int x = 0; x < GRID_SIDE; x++) {
                vertices.push_back(DV((x - GRID_SIDE / 2) * GRID_STEP,
                                      0.3f * std::sin(x * 0.1f) * std::cos(y * 0.1f),
                                      (y - GRID_SIDE / 2) * GRID_STEP));
            }
        }
        for (int y = 0; y + 1 < GRID_SIDE; y++) {
            for (int x = 0; x + 1 < GRID_SIDE; x++) {
                // The highest index is 224 * 224 - 1 = 50175, which fits 16 bits. A GRID_SIDE
                // above 256 would wrap the indices around.
                const uint16_t a = uint16_t(y * GRID_SIDE + x), b = uint16_t(a + 1);
                const uint16_t c = uint16_t(a + GRID_SIDE), d = uint16_t(c + 1);
                // Both triangles of a cell wind the same way, with normals towards +y: the first
                // cell gives 0, 224, 1 and 1, 224, 225.
                faces.insert(faces.end(), {a, c, b, b, c, d});
            }
        }
    }
    strCookSource Source() const { return {vertices, faces}; }

    std::vector<DV> vertices;
    std::vector<uint16_t> faces;
};

const Terrain &GetTerrain() {
    // Built on the first call and shared by both benchmarks afterwards.
    static const Terrain terrain;
    return terrain;
}

struct RaceScene {
    RaceScene() {
        SetUpPhysXScene(&scene, &materials);
        strCookedMesh mesh;
        CookMeshTriangles(GetTerrain().Source(), &mesh);
        plat::PhysicsActor *pGround = scene.CreateStaticMesh(mesh.vertices, mesh.triangles, {},
                                                             materials.iWorld, PX_GROUP_WORLD);
        // The fixed seed gives the same box layout on every run of one build, so timings stay
        // comparable.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> spot(-150.0f, 150.0f);
        for (int i = 0; i < 200; i++) {
            plat::PhysicsShapeDesc box;
            box.vHalfExtents = {0.5f, 0.5f, 0.5f};
            plat::PhysicsBodyDesc desc;
            // A box's underside starts at 1.0 - 0.5 = 0.5, above the terrain's highest possible
            // point of 0.3.
            desc.pose.vPosition = {spot(random), 1.0f, spot(random)};
            desc.shapes = {&box, 1};
            desc.fShapesMass = PX_BOX_DEFAULT_MASS;
            desc.fAngularDamping = PX_BOX_ANGULAR_DAMPING;
            scene.CreateBody(desc);
        }
        const EOrientation build;
        for (int i = 0; i < 8; i++) {
            // The eight trucks stand in a row along x, from -40 to 30.
            const DV vAt(-40.0f + 10.0f * i, 0.5f, 0.0f);
            const DV sockets[4] = {vAt + DV(-1, 0.4f, 0.8f), vAt + DV(-1, 0.4f, -0.8f),
                                   vAt + DV(1, 0.4f, 0.8f), vAt + DV(1, 0.4f, -0.8f)};
            const float radii[2] = {0.4f, 0.4f};
            auto pTruck = std::make_unique<EPhysXTruck>();
            pTruck->create(&scene, &materials, &vAt, &build, radii, sockets, sockets, 0);
            pTruck->IgnoreChassisPair(pGround);
            trucks.push_back(std::move(pTruck));
        }
        // These steps run in the constructor, outside the timed loop, and they drive the trucks as
        // well.
        for (int i = 0; i < 120; i++) {
            Step(); // the boxes land and most fall asleep
        }
    }
    // The body runs before the members are destroyed, so the trucks are released while the scene
    // still exists.
    ~RaceScene() {
        for (auto &pTruck : trucks) {
            pTruck->release();
        }
    }
    void Step() {
        for (size_t i = 0; i < trucks.size(); i++) {
            // Steering repeats over three trucks as -0.2, 0 and 0.2. The controls are set before
            // the scene steps, so that step already uses them.
            trucks[i]->SetControls(3e7f, (i % 3) * 0.2f - 0.2f, PX_STEP);
        }
        scene.Step(PX_STEP);
    }

    plat::PhysicsScene scene;
    strPxMaterials materials;
    std::vector<std::unique_ptr<EPhysXTruck>> trucks;
};

// The counter comes out as the measured time per step divided by PX_STEP: with a PX_STEP of 1/60
// s, a step of 1 ms gives 0.06.
void BM_PhysicsStepOfARace(benchmark::State &state) {
    RaceScene race;
    for (auto _ : state) {
        race.Step();
    }
    // What one step takes of a frame of 1/60 s.
    state.counters["share_of_frame"] = benchmark::Counter(
        PX_STEP, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStepOfARace)->Unit(benchmark::kMillisecond);

void BM_CookedMesh(benchmark::State &state) {
    TempStartDirectory start;
    const bool bFromCache = state.range(0) != 0;
    strCookedMesh mesh;
    // This untimed call builds the shared terrain and leaves a cache file for the reading case to
    // find in its first iteration.
    LoadOrCookMesh("levels\\terrain.x", GetTerrain().Source(), &mesh);
    for (auto _ : state) {
        if (!bFromCache) {
            state.PauseTiming();
            // The file name follows from the mesh name, levels\terrain.x. If the two stopped
            // matching, nothing would be removed and this case would time cache reads instead of
            // cooking.
            plat::RemoveFile("!opt\\rigid_body_physics_parameters\\levels_terrain.bin");
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(LoadOrCookMesh("levels\\terrain.x", GetTerrain().Source(), &mesh));
    }
    state.SetLabel(bFromCache ? "read from the cache" : "cooked and written");
}
BENCHMARK(BM_CookedMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
