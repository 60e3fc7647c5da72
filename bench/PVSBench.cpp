// Building the visibility sets of a village of 400 houses in a box of four cells, against loading
// the same sets from the file the build wrote. One view of the id pass is timed on its own: a
// build is 384 of them per cell.
#include <chrono>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchDevice.h"
#include "bench/TempStartDirectory.h"
#include "platform/gfx/Device.h"
#include "platform/os/Clock.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/PVS.h"
#include "render/RenderOccluder.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/Engine.h"

namespace {

// With a spacing of 30, the house centres run from 0 to 570 on x and z. The houses are 16 wide,
// which leaves lanes of 14 between them.
constexpr int HOUSES_PER_SIDE = 20;
constexpr float HOUSE_SPACING = 30.0f;
constexpr const char *WORLD = "worlds\\village.w";

void WriteVillage() {
    CopyDemoEffect("ambient");
    SaveText("box.tga", EncodeTga(SolidPicture(4, 4, 0xff806040)));
    SaveText("czarne.tga", EncodeTga(SolidPicture(4, 4, 0xff000000))); // the progress screen
    SaveText("prefabs\\house.x", WriteShapeX(MakeBox({-8, 0, -8}, {8, 12, 8}, "box.tga")));
    SaveText("prefabs\\marker.x", WriteShapeX(MakeBox({-1, -1, -1}, {1, 1, 1}, "box.tga")));

    std::string sWorld;
    int iId = 1;
    char szLine[256];
    for (int x = 0; x < HOUSES_PER_SIDE; ++x) {
        // The id goes up in the inner loop and is never reset, so the houses get 1 to 400 and the
        // marker, written after the loops, gets 401.
        for (int z = 0; z < HOUSES_PER_SIDE; ++z, ++iId) {
            std::snprintf(szLine, sizeof(szLine),
                          "mesh prefabs\\house.x\npesel 1 %d %d\nxpos %g\nzpos %g\n\n", iId, iId,
                          x * HOUSE_SPACING, z * HOUSE_SPACING);
            sWorld += szLine;
        }
    }
    // Two cells on x and z, one on y.
    std::snprintf(szLine, sizeof(szLine),
                  "mesh prefabs\\marker.x\npesel 1 %d %d\nname pvs\nxpos 300\nypos 20\nzpos 300\n"
                  "scaling_axis 300 20 300\nflags 12\n",
                  iId, iId);
    // The marker's mesh reaches 1 unit from its centre. Scaled by 300, 20 and 300 about (300, 20,
    // 300), it spans 0 to 600 on x and z and 0 to 40 on y, which takes in every house centre.
    SaveText(WORLD, sWorld + szLine);
}

void BuildAgainstLoad(benchmark::State &state) {
    // Declared first and so destroyed last: the engine and the device are gone before the folder
    // goes.
    const TempStartDirectory start;
    const BenchDevice device(BenchBackend::OpenGL, {320, 240, gfx::Format::D24S8});
    if (!device) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    WriteVillage();
    plat::FakeClock clock;
    const BenchEngine engine({"ambient"});
    if (!g_Engine.StartWorld(WORLD) || !g_PVS.GetMarker()) {
        state.SkipWithError("the village did not start");
        return;
    }

    double dBuild = 0.0, dLoad = 0.0, dView = 0.0;
    for (auto _ : state) {
        // The file has to go before each round. Otherwise the second round would find the sets of
        // the first, and its build time would really be a load time.
        plat::RemoveFile("worlds\\village.w.pvs");
        auto begin = BenchClock::now();
        g_PVS.Init();
        dBuild += SecondsSince(begin);

        begin = BenchClock::now();
        // The same call as before, but now the file written by the build is there, so this one
        // loads.
        g_PVS.Init();
        dLoad += SecondsSince(begin);

        const DV vCentre(300, 20, 300);
        g_Camera.SetPosition(&vCentre);
        g_Camera.Update();
        // The clock starts again after the camera has moved to the middle of the village, so the
        // view's time covers the scene's begin and end and the id pass, not the camera update.
        begin = BenchClock::now();
        device->BeginScene();
        g_RenderOccluder.TestVisibility();
        device->EndScene();
        dView += SecondsSince(begin);
    }
    // The sums are in seconds over all rounds, so 3 s of building in 2 rounds is reported as 1500
    // ms.
    const double dRuns = static_cast<double>(state.iterations());
    state.counters["cells"] = g_PVS.GetCellCount();
    state.counters["build_ms"] = dBuild / dRuns * 1e3;
    state.counters["load_ms"] = dLoad / dRuns * 1e3;
    state.counters["build_over_load"] = dLoad > 0.0 ? dBuild / dLoad : 0.0;
    state.counters["view_ms"] = dView / dRuns * 1e3;
}

// The framework's own time covers a whole round, with the file's removal, the build, the load and
// the view together. The separate figures are in the counters.
BENCHMARK(BuildAgainstLoad)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
