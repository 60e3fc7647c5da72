// What the engine's own bookkeeping costs with a full object table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "bench/BenchMesh.h"
#include "bench/TempStartDirectory.h"
#include "platform/os/Path.h"
#include "render/FocusMgr.h"
#include "world/Engine.h"

namespace {

constexpr const char *MESH_FILE = BENCH_MESH_FILE;

struct strRangeEnd {
    ObjectType type;
    int iEnd;
};

// Each range begins where the one before it ends, so the entries must stay in ascending slot
// order; FillTable walks them that way from slot 0.
constexpr strRangeEnd RANGE_ENDS[] = {{OT_MESH, FIRST_SKINMESH_SLOT},
                                      {OT_SKINMESH, FIRST_LIGHT_SLOT},
                                      {OT_LIGHT, FIRST_SPRITE_SLOT},
                                      {OT_SPRITE, MAX_OBJECTS}};

// A start directory where the objects' file exists, so that finding it is not what is timed.
class BenchStartDirectory {
public:
    // The member directory is constructed before this body runs, so the mesh is written into it.
    BenchStartDirectory() { WriteBenchMesh(); }

private:
    TempStartDirectory m_StartDirectory;
};

// The slot number only sets the position, on a grid 64 objects wide and 100 units apart: 130 gives
// x = 200, z = 200. The engine itself is not told which slot to use.
HOBJECT CreateAt(ObjectType type, int iSlot) {
    const DV vPos(static_cast<float>(iSlot % 64) * 100.0f, 0.0f,
                  static_cast<float>(iSlot / 64) * 100.0f);
    return g_Engine.CreateObject(type, MESH_FILE, DEFAULT_OBJECT_FLAGS, 0, &vPos, nullptr);
}

// Every slot, or all but the last one of each range.
void FillTable(bool bLeaveOneFree = false) {
    int iSlot = 0;
    for (const auto &[type, iEnd] : RANGE_ENDS) {
        for (; iSlot < iEnd - (bLeaveOneFree ? 1 : 0); iSlot++) {
            CreateAt(type, iSlot);
        }
        // Steps over the slot left free. Without this the next range would get one object more and
        // have no free slot.
        iSlot = iEnd;
    }
}

void ReportPerObject(benchmark::State &state) {
    // Iterations times MAX_OBJECTS over the elapsed time, inverted, gives the time per object.
    state.counters["per_object"] = benchmark::Counter(
        MAX_OBJECTS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

class RunningEngine {
public:
    RunningEngine() {
        g_Engine.Init(plat::WindowHandle::None);
        g_FocusMgr.m_bOnFocus = true;
    }
    ~RunningEngine() {
        g_Engine.EndWorld();
        g_Engine.Shutdown();
        g_FocusMgr.m_bOnFocus = false;
    }
};

void EngineUpdate(benchmark::State &state) {
    const BenchStartDirectory startDirectory;
    // Declared after the directory and so destroyed before it: the engine shuts down while its
    // files still exist.
    const RunningEngine engine;
    FillTable();
    // This also runs the first update outside the timing.
    if (g_Engine.GetObjectCount() != MAX_OBJECTS || !g_Engine.Update()) {
        state.SkipWithError("the engine does not run with a full table");
    }

    for (auto _ : state) {
        g_Engine.Update();
    }
    ReportPerObject(state);
}
BENCHMARK(EngineUpdate)->Unit(benchmark::kMicrosecond);

void EngineFillAndEmptyTable(benchmark::State &state) {
    const BenchStartDirectory startDirectory;
    const RunningEngine engine;
    for (auto _ : state) {
        FillTable();
        g_Engine.DeleteWorldObjects(true);
    }
    // The mesh mark must be back at its first slot too, not just the count at 0.
    if (g_Engine.GetObjectCount() != 0 || g_iMeshMark != FIRST_MESH_SLOT) {
        state.SkipWithError("the table was not emptied");
    }
    ReportPerObject(state);
}
BENCHMARK(EngineFillAndEmptyTable)->Unit(benchmark::kMillisecond);

// One object of a type deleted from a table that is otherwise empty (argument "full" 0) or full
// but for that object's slot (1). Only the deletion is timed.
void EngineDeleteOne(benchmark::State &state) {
    const BenchStartDirectory startDirectory;
    const RunningEngine engine;
    const strRangeEnd &range = RANGE_ENDS[state.range(0)];
    if (state.range(1)) {
        FillTable(true);
    }

    for (auto _ : state) {
        // In a full table this takes the one free slot of its range, and the deletion frees it
        // again, so each pass meets the same table.
        const HOBJECT hObject = CreateAt(range.type, range.iEnd - 1);
        const auto start = std::chrono::steady_clock::now();
        g_Engine.DeleteObject(hObject);
        const auto end = std::chrono::steady_clock::now();
        // UseManualTime makes this the reported time, which leaves the creation out.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetLabel(state.range(1) ? "full table" : "near-empty table");
}
BENCHMARK(EngineDeleteOne)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"type", "full"})
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

} // namespace
