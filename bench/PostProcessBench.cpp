// A frame with every post-processing pass against the same frame drawn straight to the screen,
// in one run. The scene is one textured quad over the whole screen, since the world's scene
// renderer is not there yet: the figure is what the passes cost over a filled scene target.
#include <chrono>
#include <cstring>

#include <benchmark/benchmark.h>

#include "bench/BenchDevice.h"
#include "bench/TempStartDirectory.h"
#include "game/MainGame.h"
#include "platform/gfx/Device.h"
#include "platform/os/File.h"
#include "render/EffectMgr.h"
#include "render/PostProcess.h"
#include "shell/Config.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

// The field order must match the FVF flags in DrawScene: four position floats, the colour, then
// one texture coordinate pair.
struct strVertex {
    float x, y, z, rhw;
    gfx::Color diffuse;
    float u, v;
};

void DrawScene(gfx::Device &device, gfx::Texture *pPicture) {
    // The quad runs from -0.5 to 639.5 and from -0.5 to 479.5. With Direct3D 9 style pixel centres
    // at whole coordinates, that covers the 640 x 480 pixels edge to edge.
    constexpr float W = WIDTH - 0.5f, H = HEIGHT - 0.5f;
    const strVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xffffffff, 0, 0},
                               {W, -0.5f, 0, 1, 0xffffffff, 1, 0},
                               {-0.5f, H, 0, 1, 0xffffffff, 0, 1},
                               {W, H, 0, 1, 0xffffffff, 1, 1}};
    device.SetTexture(0, pPicture);
    device.SetFvf(gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE | gfx::FVF_TEX1);
    // Four strip vertices make two triangles, hence the count of 2.
    device.DrawPrimitiveUP(gfx::Primitive::TriangleStrip, 2, quad, sizeof(strVertex));
    device.SetTexture(0, nullptr);
}

// Seconds of one frame, waiting for the card at its end.
double TimeFrame(gfx::Device &device, gfx::Texture *pPicture, gfx::Surface *pRead) {
    const auto start = BenchClock::now();
    device.BeginScene();
    g_PostProcess.BindClearTargets();
    device.Clear(gfx::CLEAR_ALL, 0xff000000);
    g_PostProcess.UnbindClearTargets();
    g_PostProcess.BeginSceneCapture();
    DrawScene(device, pPicture);
    g_PostProcess.EndSceneCapture();
    g_PostProcess.Render();
    device.EndScene();
    device.Present();
    // Reading the back buffer makes the clock include the drawing itself and not just the issuing
    // of calls. Both kinds of frame pay for this copy.
    device.GetRenderTargetData(device.GetBackBuffer(), pRead);
    return SecondsSince(start);
}

void PostProcessedFrameAgainstPlainFrame(benchmark::State &state) {
    const TempStartDirectory start;
    const BenchDevice device(BenchBackend::OpenGL, {WIDTH, HEIGHT, gfx::Format::D24S8});
    if (!device) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    device->EditRenderStates().bLighting = false;
    CopyDemoEffect("dof");
    g_EffectMgr.Init();
    g_MainGame.m_dwFrame = POSTPROCESS_FIRST_FRAME;
    g_Config.EnablePostprocessing = true;
    g_PostProcess.Create();
    // There is no return here: after SkipWithError the loop runs no iterations, and the cleanup at
    // the end still takes place.
    if (!g_PostProcess.IsCreated()) {
        state.SkipWithError("post-processing was not created");
    }

    std::vector<gfx::Color> texels(256 * 256);
    for (size_t i = 0; i < texels.size(); ++i) {
        // The multiplication scatters neighbouring indices over the colour bits, and the OR makes
        // each texel opaque: index 0 gives 0xff000000, index 1 gives 0xff9e3779.
        texels[i] = 0xff000000 | static_cast<gfx::Color>(i * 2654435761u >> 8);
    }
    gfx::Ref<gfx::Texture> pPicture = device->CreateTexture("Picture", {256, 256});
    // One copy of 256 * 256 * 4 = 262144 bytes, which relies on the locked rows being 1024 bytes
    // long with no padding between them.
    std::memcpy(pPicture->GetSurface()->Lock().data(), texels.data(), texels.size() * 4);
    pPicture->GetSurface()->Unlock();
    gfx::Ref<gfx::Surface> pRead =
        device->CreateSystemSurface("Read", WIDTH, HEIGHT, gfx::Format::X8R8G8B8);

    double dOn = 0.0, dOff = 0.0;
    // Each iteration draws one frame of either kind, so a slow spell of the machine falls on both
    // sums. The time the library itself reports therefore covers the pair.
    for (auto _ : state) {
        g_Config.DrawPostprocess = true;
        dOn += TimeFrame(*device, pPicture, pRead);
        g_Config.DrawPostprocess = false;
        dOff += TimeFrame(*device, pPicture, pRead);
    }
    g_Config.DrawPostprocess = true;
    // The sums are in seconds; kAvgIterations divides them by the iteration count, leaving
    // milliseconds a frame.
    state.counters["post_ms"] = {dOn * 1000.0, benchmark::Counter::kAvgIterations};
    state.counters["plain_ms"] = {dOff * 1000.0, benchmark::Counter::kAvgIterations};
    // The check covers a skipped run, where no frame was timed and dOff is still zero.
    state.counters["ratio"] = dOff > 0.0 ? dOn / dOff : 0.0;

    // These objects are global and outlive the function, so they give up their resources while the
    // local device still exists.
    g_PostProcess.ReleaseTargets();
    g_PostProcess.Destroy();
    g_EffectMgr.Release();
    g_MainGame.m_dwFrame = 0;
    pPicture = nullptr;
    pRead = nullptr;
}
BENCHMARK(PostProcessedFrameAgainstPlainFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
