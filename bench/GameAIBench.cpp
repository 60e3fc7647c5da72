// What a frame of the level scripts costs with a busy script: 200 variables, 100 actions.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/TempStartDirectory.h"
#include "game/MainGame.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "world/Engine.h"
#include "world/GameAI.h"

namespace {

// Writes a generated script and a one-line world file, loads them through g_GameAI and g_Engine,
// and times g_GameAI.Update. One update runs untimed first, and its effect on count0 decides
// whether the timed loop may start. A second benchmark makes the same tests and increments through
// ready pointers into plain arrays. Both report through ReportPerAction, so their figures can be
// set side by side.
constexpr int NUM_BOOLS = 100;
constexpr int NUM_COUNTERS = 50;
constexpr int NUM_INTS = 50;
// Must not exceed NUM_BOOLS: action i uses flag i without a modulo, while the clocks, the ints and
// the next flag wrap round.
constexpr int NUM_ACTIONS = 100;
constexpr const char *WORLD = "worlds\\bench.w";

// Each action tests a bool and a counter, counts in an int and clears the next action's bool, so
// every chain runs to its end in every frame.
std::string Script() {
    std::string sText;
    for (int i = 0; i < NUM_BOOLS; i++) {
        sText += plat::Format("bool flag%d\n", i);
    }
    for (int i = 0; i < NUM_COUNTERS; i++) {
        sText += plat::Format("counter clock%d\n", i);
    }
    for (int i = 0; i < NUM_INTS; i++) {
        sText += plat::Format("int count%d\n", i);
    }
    sText += std::string("level ") + WORLD + "\n";
    for (int i = 0; i < NUM_ACTIONS; i++) {
        sText += plat::Format("action a%d\nifnot flag%d\nif_counter_less 1000000 clock%d\n"
                              "inc count%d\nunset flag%d\n",
                              i, i, i % NUM_COUNTERS, i % NUM_INTS, (i + 1) % NUM_BOOLS);
    }
    return sText;
}

void ReportPerAction(benchmark::State &state) {
    // The value is multiplied by the iterations, divided by the time and then inverted, which
    // leaves the time per action: an update of 50 microseconds gives 50 / 100 = 0.5 microseconds.
    state.counters["per_action"] = benchmark::Counter(
        NUM_ACTIONS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void GameAIUpdate(benchmark::State &state) {
    const TempStartDirectory startDirectory;
    plat::SaveFile("scripts\\ai\\bench.txt",
                   [](FILE *pFile) { std::fputs(Script().c_str(), pFile); });
    plat::SaveFile(WORLD, [](FILE *pFile) { std::fputs("light\n", pFile); });
    g_Engine.Init(plat::WindowHandle::None);
    g_GameAI.Load();
    g_Engine.StartWorld(WORLD);
    g_MainGame.m_dwFrame = FIRST_FRAME_OF_SCRIPTS;
    g_GameAI.m_bActive = true;

    g_GameAI.Update();
    // Actions 0 and 50 both count in count0 (50 % 50 = 0), so an update that runs each of them
    // once leaves 2. After the error the timed loop makes no pass, but the teardown below still
    // runs.
    if (!g_GameAI.GetCurrentLevel() || g_GameAI.FindVariable("count0")->m_iValue != 2) {
        state.SkipWithError("the actions do not run");
    }
    for (auto _ : state) {
        g_GameAI.Update();
    }
    ReportPerAction(state);

    g_Engine.EndWorld();
    g_Engine.Shutdown();
    g_GameAI.FreeAll();
}
BENCHMARK(GameAIUpdate)->Unit(benchmark::kMicrosecond);

// The same work with every name found beforehand: what is left is the bare logic.
void GameAIUpdateBaseline(benchmark::State &state) {
    struct strVariables {
        bool bFlags[NUM_BOOLS] = {};
        float fClocks[NUM_COUNTERS] = {};
        int iCounts[NUM_INTS] = {};
    } variables;
    struct strAction {
        bool *pbFlag, *pbNext;
        float *pfClock;
        int *piCount;
    };
    std::vector<strAction> actions;
    for (int i = 0; i < NUM_ACTIONS; i++) {
        actions.push_back({&variables.bFlags[i], &variables.bFlags[(i + 1) % NUM_BOOLS],
                           &variables.fClocks[i % NUM_COUNTERS], &variables.iCounts[i % NUM_INTS]});
    }

    for (auto _ : state) {
        for (float &fClock : variables.fClocks) {
            // Adding zero touches each clock but leaves it at 0, so the test against 1000000 holds
            // in every frame.
            fClock += 0.0f;
        }
        for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
            if (!*it->pbFlag && *it->pfClock < 1000000.0f) {
                ++*it->piCount;
                *it->pbNext = false;
            }
        }
        benchmark::DoNotOptimize(variables);
    }
    ReportPerAction(state);
}
BENCHMARK(GameAIUpdateBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
