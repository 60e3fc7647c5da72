// A frame of a small world with both sky cascades, three shadow-casting lamps and the water's
// reflection and refraction, against the same frame with all of them off, in one run. Both
// cascades are drawn every frame (RecalculateSkyLightEveryFrame), as when the sun moves.
#include <chrono>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchDevice.h"
#include "bench/TempStartDirectory.h"
#include "platform/gfx/Device.h"
#include "platform/os/Clock.h"
#include "platform/os/File.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/Engine.h"

namespace {

// Writes a small world to files, starts it in the engine, and times pairs of frames that differ
// only in two global switches. WriteWorld makes the effects, textures, meshes and world text that
// StartWorld needs, so it runs before the engine is made. TimeFrame then drives update,
// preparation, drawing and read-back for one frame, and SetShadowsAndWater chooses which kind of
// frame comes next.
constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
constexpr int BOXES_PER_SIDE = 10;
constexpr const char *WORLD = "worlds\\shadows.w";
constexpr std::initializer_list<const char *> EFFECTS = {
    "ambient", "skylight", "light", "SkyDepth", "CubeDepth", "SimplestMesh"};

// A hundred boxes on a ground, three lamps among them and a pond that mirrors them.
void WriteWorld() {
    for (const char *szEffect : EFFECTS) {
        CopyDemoEffect(szEffect);
    }
    CopyDemoInclude("scene.fxh");
    SaveText(WHITE_TEXTURE, EncodeTga(SolidPicture(4, 4, 0xffffffff)));
    SaveText("box.tga", EncodeTga(SolidPicture(4, 4, 0xff806040)));
    SaveText("water.tga", EncodeTga(SolidPicture(4, 4, 0xff204080)));
    SaveText("scripts\\textures.txt", "texture water.tga\nwater\n");
    SaveText("prefabs\\box.x", WriteShapeX(MakeBox({-1, 0, -1}, {1, 2, 1}, "box.tga")));
    SaveText("prefabs\\ground.x", WriteShapeX(MakeGrid(8, 400.0f, {"box.tga"}, false)));
    SaveText("prefabs\\water.x", WriteShapeX(MakeGrid(2, 30.0f, {"water.tga"}, false)));

    // Each object is a block of lines closed by a blank one. The ground and the water take the
    // numbers 1 and 2, the boxes 10 to 109 and the lamps 110 to 112, so none repeats.
    std::string sWorld = "world_general_properties\nsky_light_use 1\nsky_light_direction 45 30\n"
                         "sky_light_projector 1024 200 400 1\n\n"
                         "mesh prefabs\\ground.x\npesel 1 1 1\nname ground\n\n"
                         "mesh prefabs\\water.x\npesel 1 2 2\nname water\nypos 0.1\nzpos 30\n"
                         "\n";
    int iId = 10;
    char szLine[256];
    for (int x = 0; x < BOXES_PER_SIDE; ++x) {
        for (int z = 0; z < BOXES_PER_SIDE; ++z, ++iId) {
            // The factor 8.0 makes the positions doubles, as %g requires; x runs from -40 to 32
            // and z from 0 to 72. The flags are written in decimal: 13 with 0x400000 is 4194317.
            std::snprintf(szLine, sizeof(szLine),
                          "mesh prefabs\\box.x\npesel 1 %d %d\nflags %u\nxpos %g\nzpos %g\n\n", iId,
                          iId, 13u | 0x400000u, (x - 5) * 8.0, z * 8.0);
            sWorld += szLine;
        }
    }
    for (int i = 0; i < 3; ++i) {
        // The lamps stand at x -16, 0 and 16. iId is left at 110 by the box loops, so a change to
        // BOXES_PER_SIDE moves the lamps' numbers along.
        std::snprintf(szLine, sizeof(szLine),
                      "light\npesel 1 %d %d\nname lamp%d\nxpos %d\nypos 6\nzpos 20\nflags 29\n"
                      "range 40\npower 1.5\n\n",
                      iId + i, 3800 + i, i, (i - 1) * 16);
        sWorld += szLine;
    }
    SaveText(WORLD, sWorld);
}

// One frame as the game draws it, waiting for the card at its end.
double TimeFrame(gfx::Device &device, plat::FakeClock &clock, gfx::Surface *pRead) {
    const auto start = BenchClock::now();
    // The clock moves by a fixed sixtieth of a second before the engine reads the frame time, so
    // the simulated step does not depend on how long drawing takes.
    clock.Advance(1.0 / 60.0);
    g_Engine.UpdateFrameTime();
    g_Engine.Update();
    g_Engine.UpdateCamera();
    device.BeginScene(); // the maps and the water's targets, before the frame
    g_Renderer.PrepareFrame();
    device.EndScene();
    device.Clear(gfx::CLEAR_ALL, 0xff000000);
    device.BeginScene();
    g_Engine.Render();
    device.EndScene();
    device.Present();
    // Inside the timed span on purpose: without the read-back the time could end while the card
    // still has work queued.
    device.GetRenderTargetData(device.GetBackBuffer(), pRead);
    return SecondsSince(start);
}

void SetShadowsAndWater(bool bOn) {
    // The switches live in two different globals, and the comparison needs both to change
    // together.
    g_Config.DrawShadows = bOn;
    g_VideoOptions.DrawWaterReflections = bOn;
}

void ShadowedFrameAgainstPlainFrame(benchmark::State &state) {
    const TempStartDirectory start;
    const BenchDevice device(BenchBackend::OpenGL, {WIDTH, HEIGHT, gfx::Format::D24S8});
    // Leaves before the world is written or the engine is made, so a machine without a headless
    // context only reports the skip.
    if (!device) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    WriteWorld();
    plat::FakeClock clock;
    g_VideoOptions.ShadowQuality = 2;
    g_VideoOptions.WaterQuality = 2;
    g_Config.RecalculateSkyLightEveryFrame = true;
    // Off for both kinds of frame, so its cost is in neither number.
    g_Config.EnablePostprocessing = false;
    const BenchEngine engine(EFFECTS);
    if (!g_Engine.StartWorld(WORLD)) {
        state.SkipWithError("the world did not start");
        return;
    }
    g_Engine.m_bWorldRendering = true;
    const gfx::Ref<gfx::Surface> pRead =
        device->CreateSystemSurface("Read", WIDTH, HEIGHT, gfx::Format::X8R8G8B8);
    for (const bool bOn : {true, false}) { // the programs are linked before the timing
        SetShadowsAndWater(bOn);
        TimeFrame(*device, clock, pRead);
    }

    double dOn = 0.0, dOff = 0.0;
    for (auto _ : state) {
        // The two kinds alternate within each pass, so a slow drift in the machine's speed falls
        // on both sums alike.
        SetShadowsAndWater(true);
        dOn += TimeFrame(*device, clock, pRead);
        SetShadowsAndWater(false);
        dOff += TimeFrame(*device, clock, pRead);
    }
    const double dRuns = static_cast<double>(state.iterations());
    // Seconds become milliseconds: a sum of 0.5 over 100 passes gives 5 ms.
    state.counters["shadowed_ms"] = dOn / dRuns * 1e3;
    state.counters["plain_ms"] = dOff / dRuns * 1e3;
    state.counters["ratio"] = dOff > 0.0 ? dOn / dOff : 0.0;

    // The loop ends with both switches off, and these globals outlive the function, so they are
    // set again for whatever runs next in the process.
    SetShadowsAndWater(true);
    g_Config.RecalculateSkyLightEveryFrame = false;
}

BENCHMARK(ShadowedFrameAgainstPlainFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
