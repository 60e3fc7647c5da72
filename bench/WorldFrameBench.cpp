// Whole frames of the running game, on Mesa's software renderer: the demo world as the player
// first sees it, and a generated world that fills the mesh range of the object table with boxes
// over 200 textures.
//
// Each frame reports the CPU time of the game's own thread (the update, and the renderer giving
// its draw calls to the driver) against the whole frame until its picture is read back; the
// difference is what the device spends, here Mesa's rasteriser threads. It also reports the
// time spent inside the renderer, waits for the device included, and the draw calls of a frame. The demo world is also drawn with every
// post-processing pass against the same frame with post-processing off.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/TempStartDirectory.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/Surface.h"
#include "platform/os/Clock.h"
#include "platform/os/File.h"
#include "platform/os/LockFile.h"
#include "platform/window/Message.h"
#include "render/D3DMain.h"
#include "shell/Application.h"
#include "shell/Config.h"
#include "shell/Debug.h"
#include "shell/Mouse.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/TextureWriter.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int LOADING_FRAMES = 260; // past the loading screen and the level's start action
constexpr int FRAMES = 200;
constexpr const char *SCREEN = "ScreenWidth 640\nScreenHeight 480\n";

constexpr int GENERATED_TEXTURES = 200;
constexpr int GENERATED_BOXES = 3390; // with the ground, the level start and its camera marker
constexpr int GENERATED_ROW = 58;     // boxes along a side of the square they stand in
constexpr float GENERATED_SPACING = 6.0f;



std::string TextureName(int iTexture) {
    char szName[32];
    std::snprintf(szName, sizeof(szName), "bench_%03d.tga", iTexture);
    return szName;
}

// A texture of its own colour for each mesh file, so that every box group switches textures.
void WriteGeneratedMeshes() {
    for (int i = 0; i < GENERATED_TEXTURES; ++i) {
        const uint32_t color = 0xff000000 | static_cast<uint32_t>(i * 2654435761u >> 8);
        SaveText("textures\\bench\\" + TextureName(i), EncodeTga(SolidPicture(64, 64, color)));
        const std::string sTexture = TextureName(i);
        SaveText("prefabs\\bench\\box_" + std::to_string(i) + ".x",
                 WriteShapeX(MakeBox({-1, 0, -1}, {1, 2, 1}, sTexture.c_str())));
    }
}

// The demo world's sky, fog and lights over the boxes, looked at from above one corner.
std::string GeneratedWorld() {
    std::string sWorld = "world_general_properties\n"
                         "sky_mesh prefabs\\demo\\sky.x\n"
                         "fog 12109792 5000 1000 1\n"
                         "farz 8000\n"
                         "global_ambient_light 5263440\n"
                         "sky_light_use 1\n"
                         "sky_light_direction 45 30\n"
                         "sky_light_color 16774368\n"
                         "sky_light_power 1.2\n\n"
                         "mesh prefabs\\demo\\ground.x\nname ground\nflags 67108877\n\n"
                         "mesh prefabs\\demo\\box.x\nname level_start\nypos 1\n"
                         "invisible_in_game 1\naction_general_opt 1 0\n"
                         "action_camera_position_mesh 1 camera_eye\n\n"
                         "mesh prefabs\\special\\marker.x\nname camera_eye\n"
                         "xpos -40\nypos 60\nzpos -40\ninvisible_in_game 1\n\n";
    const float fHalf = GENERATED_ROW * GENERATED_SPACING * 0.5f;
    for (int i = 0; i < GENERATED_BOXES; ++i) {
        const float fX = (i % GENERATED_ROW) * GENERATED_SPACING - fHalf;
        const float fZ = (i / GENERATED_ROW) * GENERATED_SPACING - fHalf;
        sWorld += "mesh prefabs\\bench\\box_" + std::to_string(i % GENERATED_TEXTURES) + ".x\n";
        sWorld += "xpos " + std::to_string(fX) + "\nzpos " + std::to_string(fZ) + "\n\n";
    }
    return sWorld;
}

void WriteGeneratedWorld() {
    WriteGeneratedMeshes();
    SaveText("worlds\\bench.w", GeneratedWorld());
    SaveText("scripts\\trasy.txt", "trasa worlds\\bench.w\nopis >TR01\n");
}

// The game started on the first row of the start directory's track list, past its loading.
class RunningGame : plat::NoCopy {
public:
    explicit RunningGame(const std::string &sConfig) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv(plat::LOCK_DIRECTORY_VARIABLE, plat::StartDirectory().c_str(), 1);
        SaveText("px.cfg", "OstatniaTrasa 0\n" + sConfig);
        m_bRunning = StartApplication() == StartResult::Running;
        for (int i = 0; m_bRunning && i < LOADING_FRAMES; ++i) {
            RunFrame();
        }
    }

    ~RunningGame() {
        if (m_bRunning) {
            FinishApplication();
        }
        plat::ShutdownWindows();
        unsetenv(plat::LOCK_DIRECTORY_VARIABLE);
    }

    bool IsRunning() const { return m_bRunning && g_pD3DInterface; }

    // One pass of the loop with its input poll, a frame later on the game's clock.
    void RunFrame() {
        m_Clock.Advance(FRAME_SECONDS);
        m_Clock.Advance(INPUT_TIMER_MILLISECONDS / 1000.0);
        RunWaitingMessages(); // the input timer's, so that the next pass is a frame
        m_bRunning = RunLoopPass(&m_LastMessage) && m_bRunning;
    }

    struct strFrameTimes {
        double dThreadCpu = 0.0; // of this thread
        double dRenderer = 0.0;  // in the renderer, waits included
        double dFrame = 0.0;     // until the picture is read back
    };

    strFrameTimes TimeFrame() {
        g_Config.DebugPerformance = true;
        const double dCpuStart = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        RunFrame();
        ReadBack();
        strFrameTimes times;
        times.dFrame =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        times.dThreadCpu = ThreadCpuSeconds() - dCpuStart;
        times.dRenderer = g_Debug.m_Performance.dRender;
        g_Config.DebugPerformance = false;
        return times;
    }

    int CountDraws() {
        const gfx::Recorder recorder(*g_pD3DInterface);
        RunFrame();
        int iDraws = 0;
        for (const gfx::Event &event : recorder.GetEvents()) {
            iDraws += event.type == gfx::EventType::Draw ? 1 : 0;
        }
        return iDraws;
    }

private:
    static double ThreadCpuSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    void RunWaitingMessages() {
        for (plat::Message waiting; m_bRunning && plat::PeekMessage(&waiting);) {
            m_bRunning = RunLoopPass(&m_LastMessage);
        }
    }

    void ReadBack() {
        gfx::Device &device = *g_pD3DInterface;
        const gfx::Ref<gfx::Surface> pBack = device.GetBackBuffer();
        if (!m_pRead) {
            m_pRead = device.CreateSystemSurface("Read", pBack->GetWidth(), pBack->GetHeight(),
                                                 pBack->GetFormat());
        }
        device.GetRenderTargetData(pBack.Get(), m_pRead.Get());
    }

    plat::FakeClock m_Clock;
    plat::Message m_LastMessage;
    gfx::Ref<gfx::Surface> m_pRead;
    bool m_bRunning = false;
};

void MeasureFrames(benchmark::State &state, RunningGame &game) {
    if (!game.IsRunning()) {
        state.SkipWithError("the game did not start on a headless device");
        return;
    }
    double dCpu = 0.0, dRenderer = 0.0, dFrame = 0.0;
    for (auto _ : state) {
        const RunningGame::strFrameTimes times = game.TimeFrame();
        dCpu += times.dThreadCpu;
        dRenderer += times.dRenderer;
        dFrame += times.dFrame;
    }
    const auto perFrame = [](double dSeconds) {
        return benchmark::Counter(dSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    };
    state.counters["cpu_ms"] = perFrame(dCpu);
    state.counters["renderer_ms"] = perFrame(dRenderer);
    state.counters["device_ms"] = perFrame(dFrame - dCpu);
    state.counters["frame_ms"] = perFrame(dFrame);
    state.counters["draw_calls"] = game.CountDraws();
}

void DemoWorldFrame(benchmark::State &state) {
    const TempStartDirectory start;
    CopyDemoData();
    RunningGame game(SCREEN);
    MeasureFrames(state, game);
}
// Each runs a fixed count of frames, so that the game starts once.
BENCHMARK(DemoWorldFrame)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);

void GeneratedWorldFrame(benchmark::State &state) {
    const TempStartDirectory start;
    CopyDemoData();
    WriteGeneratedWorld();
    RunningGame game(SCREEN);
    MeasureFrames(state, game);
}
BENCHMARK(GeneratedWorldFrame)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);

// The same demo frames, every other one without post-processing.
void DemoWorldPostProcessedAgainstPlain(benchmark::State &state) {
    const TempStartDirectory start;
    CopyDemoData();
    RunningGame game(std::string(SCREEN) + "EnablePostprocessing 1\n");
    if (!game.IsRunning()) {
        state.SkipWithError("the game did not start on a headless device");
        return;
    }
    double dOn = 0.0, dOff = 0.0;
    for (auto _ : state) {
        g_Config.DrawPostprocess = true;
        dOn += game.TimeFrame().dFrame;
        g_Config.DrawPostprocess = false;
        dOff += game.TimeFrame().dFrame;
    }
    g_Config.DrawPostprocess = true;
    state.counters["post_ms"] = {dOn * 1000.0, benchmark::Counter::kAvgIterations};
    state.counters["plain_ms"] = {dOff * 1000.0, benchmark::Counter::kAvgIterations};
    state.counters["ratio"] = dOff > 0.0 ? dOn / dOff : 0.0;
}
BENCHMARK(DemoWorldPostProcessedAgainstPlain)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);

} // namespace
