// What the engine's own bookkeeping costs with a full object table.
#include <benchmark/benchmark.h>

#include "bench/TempStartDirectory.h"
#include "render/FocusMgr.h"
#include "world/Engine.h"

namespace {

void FillTable() {
    const std::pair<ObjectType, int> RANGE_ENDS[] = {{OT_MESH, FIRST_SKINMESH_SLOT},
                                                     {OT_SKINMESH, FIRST_LIGHT_SLOT},
                                                     {OT_LIGHT, FIRST_SPRITE_SLOT},
                                                     {OT_SPRITE, MAX_OBJECTS}};
    int iSlot = 0;
    for (const auto &[type, iEnd] : RANGE_ENDS) {
        for (; iSlot < iEnd; iSlot++) {
            const DV vPos(iSlot % 64 * 100.0f, 0.0f, iSlot / 64 * 100.0f);
            g_Engine.CreateObject(type, "prefabs\\box.x", DEFAULT_OBJECT_FLAGS, 0, &vPos, nullptr);
        }
    }
}

void ReportPerObject(benchmark::State &state) {
    state.counters["per_object"] = benchmark::Counter(
        MAX_OBJECTS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void EngineUpdate(benchmark::State &state) {
    const TempStartDirectory startDirectory;
    g_Engine.Init(plat::WindowHandle::None);
    g_FocusMgr.m_bOnFocus = true;
    FillTable();
    if (g_Engine.GetObjectCount() != MAX_OBJECTS || !g_Engine.Update()) {
        state.SkipWithError("the engine does not run with a full table");
    }

    for (auto _ : state) {
        g_Engine.Update();
    }
    ReportPerObject(state);

    g_Engine.EndWorld();
    g_Engine.Shutdown();
    g_FocusMgr.m_bOnFocus = false;
}
BENCHMARK(EngineUpdate)->Unit(benchmark::kMicrosecond);

void EngineFillAndEmptyTable(benchmark::State &state) {
    for (auto _ : state) {
        FillTable();
        g_Engine.DeleteWorldObjects(true);
    }
    ReportPerObject(state);
}
BENCHMARK(EngineFillAndEmptyTable)->Unit(benchmark::kMillisecond);

} // namespace
