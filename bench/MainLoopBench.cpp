// What the main loop costs beside the frame itself. Headless, so without a display server's share.
#include <benchmark/benchmark.h>

#include "bench/TempStartDirectory.h"
#include "platform/os/File.h"
#include "platform/os/Log.h"
#include "render/D3DMain.h"
#include "shell/Application.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/Profiler.h"
#include "world/Engine.h"

namespace {

// Time stands still, so no timer fires and no frame falls due.
template <typename Step>
void MeasureInRunningGame(benchmark::State &state, Step step) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const TempStartDirectory directory;
    WriteTextLine(plat::OpenFile(CONFIG_FILE, "wt").get(), "StartMenu 1", MAX_LOG_LINE);
    const plat::FakeClock clock;
    if (StartApplication() == StartResult::Running) {
        g_Engine.AcquireKeyboard();
        for (auto _ : state) {
            step();
        }
        FinishApplication();
    } else {
        state.SkipWithError("The game did not start");
    }
    plat::SetLogHandler(nullptr);
}

void IdleLoopPass(benchmark::State &state) {
    plat::Message message;
    MeasureInRunningGame(state, [&message] { RunLoopPass(&message); });
}
BENCHMARK(IdleLoopPass);

void InputPoll(benchmark::State &state) {
    MeasureInRunningGame(state, [] { HandleInputMessage(plat::MSG_TIMER, 0); });
}
BENCHMARK(InputPoll);

// The argument is the profiler's switch.
void ProfilerStartAndStop(benchmark::State &state) {
    g_Profiler.SetEnabled(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g_Profiler.Start(PROFILE_RENDER);
        benchmark::DoNotOptimize(g_Profiler.Stop(PROFILE_RENDER));
    }
    g_Profiler.Disable();
}
BENCHMARK(ProfilerStartAndStop)->Arg(0)->Arg(1);

} // namespace
