#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchMesh.h"
#include "bench/TempStartDirectory.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "tools/demo_assets/Assets.h"
#include "world/Engine.h"
#include "world/WorldMgr.h"

namespace {

constexpr const char *WORLD = "worlds\\full.w";

// A world file has no line for sprites, so their slots stay empty.
constexpr int NUM_OBJECTS = FIRST_SPRITE_SLOT;

// Every object is placed; one in ten also has an action, and another a body and a death.
std::string ObjectLines(int iSlot) {
    std::string sLines = iSlot < FIRST_SKINMESH_SLOT ? "mesh prefabs\\box.x\r\n"
                         : iSlot < FIRST_LIGHT_SLOT  ? "skinmesh models\\farmer\\farmer.x\r\n"
                                                    : "light\r\nrange 400\r\ndiffuse 1 0.9 0.7\r\n";
    sLines +=
        plat::Format("pesel 123456 %d %d\r\nname object%d\r\n"
                     "xpos %f\r\nypos 2.500000\r\nzpos %f\r\n"
                     "rotation_angles 0.000000 %f 0.000000\r\n"
                     "scaling_axis 1.000000 1.500000 1.000000\r\n"
                     "flags 13\r\nflag2 0\r\ndisappear_range 3000\r\n"
                     "ambient_light_idx 0\r\nfog_idx 0\r\nsector_idx 1\r\n",
                     iSlot * 7, iSlot, iSlot, iSlot % 64 * 20.0, iSlot / 64 * 20.0, iSlot * 0.1);
    if (iSlot % 10 == 0) {
        sLines += "action_general_opt 1 1\r\naction_general_2 1 0\r\naction_default_set passed\r\n"
                  "action_moving 0 1 0 20 40\r\naction_sounds_activate sounds\\creak.wav\r\n";
    }
    if (iSlot % 10 == 5) {
        sLines += "rigid_body_physics_general 1 12 1\r\ndeath_params_1 1 0 0 0 0 1 1 1 1 1 100\r\n"
                  "death_params_SoundName sounds\\crash.wav\r\n";
    }
    return sLines;
}

void LoadFullWorld(benchmark::State &state) {
    const TempStartDirectory startDirectory;
    WriteBenchMesh();
    WriteDemoCharacters();
    plat::SaveFile(WORLD, [](FILE *pFile) {
        for (int iSlot = 0; iSlot < NUM_OBJECTS; iSlot++) {
            std::fputs(ObjectLines(iSlot).c_str(), pFile);
        }
    });

    for (auto _ : state) {
        g_WorldMgr.LoadWorld(WORLD);

        state.PauseTiming();
        if (g_Engine.GetObjectCount() != NUM_OBJECTS) {
            state.SkipWithError("Not every object was created");
        }
        g_Engine.DeleteWorldObjects(true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NUM_OBJECTS);
}
BENCHMARK(LoadFullWorld)->Unit(benchmark::kMillisecond);

constexpr int NUM_KEY_LINES = 20000;

// One mesh with an action and many lines after it: key lines of its action block (argument 1), or
// lines that no key matches, which only go through the reader's key tables, as the baseline (0).
void ReadManyKeyLines(benchmark::State &state) {
    const TempStartDirectory startDirectory;
    WriteBenchMesh();
    const char *szLine = state.range(0) ? "action_moving 0 1 0 20 40\r\n" : "no_such_key 0 1\r\n";
    plat::SaveFile(WORLD, [szLine](FILE *pFile) {
        std::fputs("mesh prefabs\\box.x\r\naction_general_opt 1 1\r\n", pFile);
        for (int i = 0; i < NUM_KEY_LINES; i++) {
            std::fputs(szLine, pFile);
        }
    });

    for (auto _ : state) {
        g_WorldMgr.LoadWorld(WORLD);

        state.PauseTiming();
        if (g_Engine.GetObjectCount() != 1) {
            state.SkipWithError("The mesh was not created");
        }
        g_Engine.DeleteWorldObjects(true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NUM_KEY_LINES);
    state.SetLabel(state.range(0) ? "action key lines" : "unknown key lines");
}
BENCHMARK(ReadManyKeyLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
