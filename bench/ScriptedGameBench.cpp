// The game played headless by a script, from the start of a race to ten seconds of driving:
// how much faster than real time it runs, at the small screen size that tests use.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/TempStartDirectory.h"
#include "game/ScriptedGame.h"
#include "platform/os/LockFile.h"
#include "platform/window/Window.h"

namespace {

constexpr int DRIVING_FRAMES = 600;
constexpr const char *SCRIPT = "wait levelframe 215\nkey Up down\nsteer on\nframes 600\nquit\n";


void ScriptedRaceAgainstRealTime(benchmark::State &state) {
    const TempStartDirectory start;
    CopyDemoData();
    SaveText("px.cfg", "OstatniaTrasa 0\nScreenWidth 320\nScreenHeight 240\n");
    SaveText("script.txt", SCRIPT);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv(plat::LOCK_DIRECTORY_VARIABLE, plat::StartDirectory().c_str(), 1);
    const std::string sScript = plat::StartDirectory() + "/script.txt";

    double dWall = 0.0;
    int iRuns = 0;
    for (auto _ : state) {
        const auto pGame = std::make_unique<CScriptedGame>();
        strScriptOptions options;
        options.szScript = sScript.c_str();
        const auto begin = std::chrono::steady_clock::now();
        if (pGame->Run(options) != 0) {
            state.SkipWithError("the scripted game did not end normally");
            break;
        }
        dWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++iRuns;
        plat::ShutdownWindows();
    }
    unsetenv(plat::LOCK_DIRECTORY_VARIABLE);
    // The level start's 215 frames, then the driving.
    const double dGameSeconds = iRuns * (215 + DRIVING_FRAMES) * SCRIPT_FRAME_SECONDS;
    state.counters["game_s"] = dGameSeconds / std::max(iRuns, 1);
    state.counters["wall_s"] = dWall / std::max(iRuns, 1);
    state.counters["faster_than_real_time"] = dWall > 0.0 ? dGameSeconds / dWall : 0.0;
}
BENCHMARK(ScriptedRaceAgainstRealTime)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
