// bench/RaceFrameBench.cpp: one frame of the player's race on the demo track (controls, engine,
// the physics step, pose, farmer, steering wheel and camera) against the physics step alone; and
// the race frame with all eight car slots driving against the player's frame alone.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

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
    for (int i = 0; i < MAX_SETUP_FRAMES && g_MainGame.m_dwFrame < FRAME_ACCEPT_START_KEY + 4; ++i) {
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
bool StartDemoRace(benchmark::State &state, plat::FakeClock &clock, plat::Message *pMessage) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    CopyDemoData();
    SaveText("px.cfg", "StartMenu 0\nOstatniaTrasa 0\nScreenWidth 320\nScreenHeight 240\n");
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

constexpr int CARS_FRAMES = 600;   // half with the cars, then half without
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

// The first row's race with every one of the eight slots an opponent, then the same race with the
// cars released: the player's frame alone.
void RaceFrameWithEightCars(benchmark::State &state) {
    const TempStartDirectory directory;
    plat::FakeClock clock;
    plat::Message message;
    if (!StartDemoRace(state, clock, &message)) {
        return;
    }
    for (int i = 0; i < MAX_RACE_CARS; i++) {
        if (!g_RaceCarMgr.m_Cars[i].m_bUsed) {
            g_RaceCarMgr.CreateOpponent(i, g_Player.m_dPathProgress + CARS_GAP * (i + 1), true,
                                        RACE_CAR_OPPONENT);
        }
    }
    for (int i = 0; i < 60; ++i) {
        RunGameFrame(clock, &message); // placed, then driven with their physics on
    }
    int iCars = 0;
    for (const strRaceCar &car : g_RaceCarMgr.m_Cars) {
        iCars += car.m_bUsed && car.m_bPhysicsOn ? 1 : 0;
    }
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

} // namespace
