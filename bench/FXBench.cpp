// What the effects cost per frame with 2,000 of them live, and what starting one costs.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/TempStartDirectory.h"
#include "platform/gfx/Adapter.h"
#include "platform/gfx/Device.h"
#include "platform/os/Clock.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/FXMgr.h"
#include "world/Engine.h"

namespace {

constexpr int NUM_EFFECTS = 2000;
constexpr double FRAME_SECONDS = 0.02;

// Moving, spinning, growing sprites and falling sparks that never end, so the table stays full.
void WriteTemplates() {
    const auto save = [](const char *szPath, const char *szText) {
        plat::SaveFile(szPath, [szText](FILE *pFile) { std::fputs(szText, pFile); });
    };
    save("afx\\puff.afx", "Type Sprite\nFilename puff.tga\nScale 3 3 3\nMove true\nVel 0 2 0\n"
                          "Vel_Rand 2 1 2\nLife_Time -1\nGrow 0.01\nSpinning_Sprite true\n"
                          "dwAlpha 3\nAlpha 0 0\nAlpha 1 200\nAlpha 2 0\nAlpha_Time 1 0.3\n"
                          "Alpha_Time 2 1\ndwColor 1\nColor 0 200 200 200\nAccelerate_Coef 0.1\n"
                          "Accelerate_For 1000\n");
    save("afx\\spark.afx", "Type Spark\nMove true\nVel 0 6 0\nVel_Rand 6 4 6\nGravity 9\n"
                           "Life_Time -1\n");
}

// A white pixel, uncompressed, 32 bits.
void WriteTexture() {
    const uint8_t TGA[] = {0, 0, 2, 0, 0, 0,  0,    0,   0,   0,   0,
                           0, 1, 0, 1, 0, 32, 0x28, 255, 255, 255, 255};
    plat::SaveFile("puff.tga", [&](FILE *pFile) { std::fwrite(TGA, 1, sizeof(TGA), pFile); });
}

void StartEffects(benchmark::State &state) {
    WriteTemplates();
    WriteTexture();
    g_Engine.Init(plat::WindowHandle::None);
    const DV vCamera(0, 0, -50);
    g_Camera.SetPosition(&vCamera);
    g_FXMgr.Init();
    for (int i = 0; i < NUM_EFFECTS; i++) {
        const DV vAt(static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40));
        if (!g_FXMgr.SpawnByName(i % 4 ? "puff" : "spark", &vAt, nullptr)->m_bUsed) {
            state.SkipWithError("an effect did not start");
        }
    }
}

void StopEffects() {
    g_FXMgr.Release();
    g_Engine.Shutdown();
}

// One frame's update and preparation of every effect.
void FXFrame(benchmark::State &state) {
    const TempStartDirectory startDirectory;
    plat::FakeClock clock;
    StartEffects(state);
    for (auto _ : state) {
        clock.Advance(FRAME_SECONDS);
        g_Engine.UpdateFrameTime();
        g_FXMgr.Update();
        g_FXMgr.PrepareRender();
    }
    if (g_FXMgr.GetDrawnCount() != NUM_EFFECTS) {
        state.SkipWithError("effects ended or went out of range");
    }
    StopEffects();
}
BENCHMARK(FXFrame)->Unit(benchmark::kMicrosecond);

// The same frame with its drawing on a device that keeps state but makes no pixels: the quads
// and streaks written into their buffers, and the draws of the sparks and the sprite buckets.
void FXFrameDrawn(benchmark::State &state) {
    const TempStartDirectory startDirectory;
    plat::FakeClock clock;
    const std::unique_ptr<gfx::Adapter> pAdapter = gfx::Adapter::OpenNull();
    const std::unique_ptr<gfx::Device> pDevice = pAdapter->CreateDevice({640, 480});
    g_pD3DInterface = pDevice.get();
    StartEffects(state);
    pDevice->EditRenderStates().bLighting = false;
    for (auto _ : state) {
        clock.Advance(FRAME_SECONDS);
        g_Engine.UpdateFrameTime();
        g_FXMgr.Update();
        g_FXMgr.PrepareRender();
        pDevice->BeginScene();
        g_FXMgr.Render();
        pDevice->EndScene();
    }
    StopEffects();
    g_pD3DInterface = nullptr;
}
BENCHMARK(FXFrameDrawn)->Unit(benchmark::kMicrosecond);

// The same motion on plain arrays: velocity, gravity, position, camera distance, spin and growth.
void FXFrameBaseline(benchmark::State &state) {
    struct strParticle {
        DV vPos, vVel, vScale;
        float fSpin = 0.0f, fDistance = 0.0f;
    };
    std::vector<strParticle> particles(NUM_EFFECTS);
    for (int i = 0; i < NUM_EFFECTS; i++) {
        particles[i].vPos = DV(static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40));
        particles[i].vVel = DV(1, 2, 1);
        particles[i].vScale = DV(3, 3, 3);
    }
    const DV vCamera(0, 0, -50);
    const float dt = static_cast<float>(FRAME_SECONDS);
    for (auto _ : state) {
        for (strParticle &p : particles) {
            p.vVel.y -= 9.0f * dt;
            p.vPos += p.vVel * dt;
            p.vScale += p.vScale * (0.01f * dt);
            p.fSpin = std::fmod(p.fSpin + 0.8f * dt, 6.2831855f);
            p.fDistance = plat::Length(p.vPos - vCamera);
        }
        benchmark::DoNotOptimize(particles.data());
    }
}
BENCHMARK(FXFrameBaseline)->Unit(benchmark::kMicrosecond);

// Starting effects by name, as many as a frame's list of free slots holds, with the table 2,000
// full, then ending them. The counter gives the time of one start and its end.
void FXSpawn(benchmark::State &state) {
    const TempStartDirectory startDirectory;
    StartEffects(state);
    const DV vAt(1, 2, 3);
    unsigned uSlots[MAX_FREE_FX_SLOTS] = {};
    for (auto _ : state) {
        g_FXMgr.RefreshFreeSlots();
        for (unsigned &uSlot : uSlots) {
            uSlot = g_FXMgr.SpawnByName("puff", &vAt, nullptr)->m_uSlot;
        }
        for (const unsigned uSlot : uSlots) {
            g_FXMgr.KillEffect(uSlot);
        }
    }
    state.counters["per_spawn"] =
        benchmark::Counter(MAX_FREE_FX_SLOTS, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
    StopEffects();
}
BENCHMARK(FXSpawn)->Unit(benchmark::kMicrosecond);

// The copies that any start makes: the template into the work copy and a record cleared.
void FXSpawnBaseline(benchmark::State &state) {
    static strFXTemplate s_Template, s_Copy;
    static strFX s_Record;
    for (auto _ : state) {
        for (int i = 0; i < MAX_FREE_FX_SLOTS; i++) {
            s_Copy = s_Template;
            s_Record.Clear();
            benchmark::DoNotOptimize(&s_Copy);
            benchmark::DoNotOptimize(&s_Record);
        }
    }
    state.counters["per_spawn"] =
        benchmark::Counter(MAX_FREE_FX_SLOTS, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}
BENCHMARK(FXSpawnBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
