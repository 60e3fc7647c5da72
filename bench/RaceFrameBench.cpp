// bench/RaceFrameBench.cpp: one frame of the player's race on the demo track (controls, engine,
// the physics step, pose, farmer, steering wheel and camera) against the physics step alone; the
// race frame with all eight car slots driving against the player's frame alone; and the whole
// drawn frame of that race with the share of each of its stages.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/TempStartDirectory.h"
#include "game/MainGame.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "physics/PhysXEngineMgr.h"
#include "platform/os/Clock.h"
#include "platform/os/File.h"
#include "platform/window/Inject.h"
#include "platform/window/Keys.h"
#include "shell/Application.h"
#include "shell/Profiler.h"
#include "world/Engine.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int MAX_SETUP_FRAMES = 2000;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void RunGameFrame(plat::FakeClock &clock, plat::Message *pMessage) {
    clock.Advance(FRAME_SECONDS);
    for (plat::Message waiting; plat::PeekMessage(&waiting);) {
        RunLoopPass(pMessage);
    }
    RunLoopPass(pMessage);
}

// Up to the end of the countdown, with the throttle and the left key held: the tractor circles.
bool DriveDemoTrack(plat::FakeClock &clock, plat::Message *pMessage) {
    // A new profile owns no tractor: this one drives tractor 0, before the level loads it.
    g_ProfileMgr.SetDefaults(0);
    strProfile &profile = g_ProfileMgr.GetProfile(0);
    profile.m_bUsed = true;
    profile.m_iCurrentTractor = 0;
    profile.m_bOwned[0] = true;
    g_ProfileMgr.SelectProfile(0);
    for (int i = 0; i < MAX_SETUP_FRAMES && g_MainGame.m_dwFrame < FRAME_ACCEPT_START_KEY + 4;
         ++i) {
        RunGameFrame(clock, pMessage);
    }
    plat::InjectKey(g_hWnd, plat::SCAN_SPACE, plat::KeyAction::Press);
    for (int i = 0; i < MAX_SETUP_FRAMES && !(g_Player.m_bRacing && g_Player.m_iCountdown < 0);
         ++i) {
        RunGameFrame(clock, pMessage);
    }
    plat::InjectKey(g_hWnd, plat::SCAN_SPACE, plat::KeyAction::Release);
    plat::InjectKey(g_hWnd, plat::SCAN_UP, plat::KeyAction::Press);
    plat::InjectKey(g_hWnd, plat::SCAN_LEFT, plat::KeyAction::Press);
    for (int i = 0; i < 60; ++i) {
        RunGameFrame(clock, pMessage);
    }
    return g_Player.m_bRacing && g_Player.m_pTruck;
}

// Starts the game straight into the first row's race in the demo and drives it to its start;
// false (with the benchmark's error said) when it does not get there.
bool StartDemoRace(benchmark::State &state, plat::FakeClock &clock, plat::Message *pMessage,
                   int iWidth = 320, int iHeight = 240) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    CopyDemoData();
    SaveText("px.cfg", "StartMenu 0\nOstatniaTrasa 0\nScreenWidth " + std::to_string(iWidth) +
                           "\nScreenHeight " + std::to_string(iHeight) + "\n");
    if (StartApplication() != StartResult::Running) {
        state.SkipWithError("The game did not start");
        return false;
    }
    g_Engine.AcquireKeyboard();
    if (!DriveDemoTrack(clock, pMessage)) {
        state.SkipWithError("The race did not start");
        FinishApplication();
        return false;
    }
    return true;
}

// The frame time stays at a sixtieth: the player's update and the step see the same time.
void RaceFrame(benchmark::State &state) {
    const TempStartDirectory directory;
    plat::FakeClock clock;
    plat::Message message;
    if (!StartDemoRace(state, clock, &message)) {
        return;
    }
    double dPlayer = 0.0;
    double dPhysics = 0.0;
    for (auto _ : state) {
        const double dStart = ThreadSeconds();
        g_Player.Update();
        const double dBetween = ThreadSeconds();
        g_PhysXEngineMgr.UpdateWithFrameTime(static_cast<float>(FRAME_SECONDS));
        dPhysics += ThreadSeconds() - dBetween;
        dPlayer += dBetween - dStart;
    }
    state.counters["player_frame_us"] = {dPlayer * 1e6, benchmark::Counter::kAvgIterations};
    state.counters["physics_step_us"] = {dPhysics * 1e6, benchmark::Counter::kAvgIterations};
    state.counters["ratio"] = dPhysics > 0.0 ? dPlayer / dPhysics : 0.0;
    FinishApplication();
}
BENCHMARK(RaceFrame)->Unit(benchmark::kMicrosecond);

constexpr int CARS_FRAMES = 600;  // half with the cars, then half without
constexpr double CARS_GAP = 20.0; // along the path between the extra opponents

// The player's frame and the step, with or without the cars' pass.
double TimeRaceFrame(bool bCars) {
    const double dStart = ThreadSeconds();
    g_Player.Update();
    if (bCars) {
        g_RaceCarMgr.Update();
    }
    g_PhysXEngineMgr.UpdateWithFrameTime(static_cast<float>(FRAME_SECONDS));
    return ThreadSeconds() - dStart;
}

// Every free car slot an opponent ahead of the player, placed and then driven for a second with
// their physics on; the number of cars driving.
int FillCarSlots(plat::FakeClock &clock, plat::Message *pMessage) {
    for (int i = 0; i < MAX_RACE_CARS; i++) {
        if (!g_RaceCarMgr.m_Cars[i].m_bUsed) {
            g_RaceCarMgr.CreateOpponent(i, g_Player.m_dPathProgress + CARS_GAP * (i + 1), true,
                                        RACE_CAR_OPPONENT);
        }
    }
    for (int i = 0; i < 60; ++i) {
        RunGameFrame(clock, pMessage);
    }
    int iCars = 0;
    for (const strRaceCar &car : g_RaceCarMgr.m_Cars) {
        iCars += car.m_bUsed && car.m_bPhysicsOn ? 1 : 0;
    }
    return iCars;
}

// The first row's race with every one of the eight slots an opponent, then the same race with the
// cars released: the player's frame alone.
void RaceFrameWithEightCars(benchmark::State &state) {
    const TempStartDirectory directory;
    plat::FakeClock clock;
    plat::Message message;
    if (!StartDemoRace(state, clock, &message)) {
        return;
    }
    const int iCars = FillCarSlots(clock, &message);
    double dCars = 0.0, dPlayer = 0.0;
    int iFrame = 0;
    for (auto _ : state) {
        if (iFrame == CARS_FRAMES / 2) {
            g_RaceCarMgr.Release();
        }
        (iFrame < CARS_FRAMES / 2 ? dCars : dPlayer) += TimeRaceFrame(iFrame < CARS_FRAMES / 2);
        iFrame++;
    }
    const double dHalf = CARS_FRAMES / 2;
    state.counters["cars_driving"] = iCars;
    state.counters["eight_cars_frame_us"] = dCars * 1e6 / dHalf;
    state.counters["player_frame_us"] = dPlayer * 1e6 / dHalf;
    state.counters["ratio"] = dPlayer > 0.0 ? dCars / dPlayer : 0.0;
    FinishApplication();
}
BENCHMARK(RaceFrameWithEightCars)->Unit(benchmark::kMicrosecond)->Iterations(CARS_FRAMES);

// The thread's CPU time in the profiler's units: the fake clock stands still within a frame, and
// on a loaded machine the wall clock would count the other programs' time too.
int64_t ThreadCounter() {
    return static_cast<int64_t>(ThreadSeconds() * plat::COUNTER_FREQUENCY);
}

// The frame's top stages as the engine's profiler times them; the render stage holds the
// engine's and the game's drawing, the engine's update its four parts.
struct strFrameStage {
    unsigned uSlot;
    const char *szCounter;
};

constexpr strFrameStage FRAME_STAGES[] = {
    {PROFILE_ENGINE_UPDATE, "engine_update"},
    {PROFILE_GAME_PRE_UPDATE, "eu_game_pre"},
    {PROFILE_ENVIRONMENT_UPDATE, "eu_environment"},
    {PROFILE_OBJECTS_UPDATE, "eu_objects"},
    {PROFILE_RENDERER_UPDATE, "eu_renderer"},
    {PROFILE_GAME_UPDATE, "game_update"},
    {PROFILE_PRERENDER, "prerender"},
    {PROFILE_RENDER, "render"},
    {PROFILE_ENGINE_RENDER, "render_engine"},
    {PROFILE_GAME_RENDER, "render_game"},
};

// The whole drawn frame of the first row's race with eight cars at 800 x 600: update, shadows,
// the scene, effects, post-processing, HUD and present. Run it with GALLIUM_NOOP=1: the driver
// then draws nothing and the frame's CPU time is the game's plus the driver's own calls. The
// frame's cost is taken with the profiler off; each stage is given in microseconds of CPU a frame
// and as a share of the profiled frames, whose rest is the presenting, the messages and the
// profiler's overlay.
void RaceDrawnFrameWithEightCars(benchmark::State &state) {
    const TempStartDirectory directory;
    plat::FakeClock clock;
    plat::Message message;
    if (!StartDemoRace(state, clock, &message, 800, 600)) {
        return;
    }
    const int iCars = FillCarSlots(clock, &message);
    g_Profiler.SetCounterSource(ThreadCounter);
    double dStages[std::size(FRAME_STAGES)] = {};
    double dFrame = 0.0, dProfiledFrame = 0.0;
    int iFrame = 0;
    for (auto _ : state) {
        // The first half with the profiler on; the second half's frames, without its overlay and
        // its clock readings, are the frame's cost.
        const bool bProfiled = iFrame++ < CARS_FRAMES / 2;
        g_Profiler.SetEnabled(bProfiled ? 1 : 0);
        const double dStart = ThreadSeconds();
        RunGameFrame(clock, &message);
        if (!bProfiled) {
            dFrame += ThreadSeconds() - dStart;
            continue;
        }
        dProfiledFrame += ThreadSeconds() - dStart;
        for (size_t i = 0; i < std::size(FRAME_STAGES); ++i) {
            dStages[i] += g_Profiler.GetSlot(FRAME_STAGES[i].uSlot).dSeconds;
        }
    }
    g_Profiler.Disable();
    g_Profiler.SetCounterSource(nullptr);
    const double dHalf = CARS_FRAMES / 2;
    const char *szNoop = std::getenv("GALLIUM_NOOP");
    state.counters["noop_driver"] = szNoop && std::string(szNoop) == "1" ? 1 : 0;
    state.counters["cars_driving"] = iCars;
    state.counters["frame_cpu_us"] = dFrame * 1e6 / dHalf;
    state.counters["profiled_frame_cpu_us"] = dProfiledFrame * 1e6 / dHalf;
    for (size_t i = 0; i < std::size(FRAME_STAGES); ++i) {
        const std::string sName = FRAME_STAGES[i].szCounter;
        state.counters[sName + "_us"] = dStages[i] * 1e6 / dHalf;
        state.counters[sName + "_pct"] =
            dProfiledFrame > 0.0 ? dStages[i] * 100.0 / dProfiledFrame : 0.0;
    }
    FinishApplication();
}
BENCHMARK(RaceDrawnFrameWithEightCars)->Unit(benchmark::kMicrosecond)->Iterations(CARS_FRAMES);

} // namespace
