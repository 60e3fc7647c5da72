// Building the visibility sets of a village of 400 houses in a box of four cells, against loading
// the same sets from the file the build wrote. One view of the id pass is timed on its own: a
// build is 384 of them per cell.
#include <chrono>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/TempStartDirectory.h"
#include "platform/gfx/Device.h"
#include "platform/os/Clock.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/EffectMgr.h"
#include "render/FocusMgr.h"
#include "render/PVS.h"
#include "render/RenderOccluder.h"
#include "render/VertexLayouts.h"
#include "shell/Config.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/Engine.h"

namespace {

constexpr int HOUSES_PER_SIDE = 20;
constexpr float HOUSE_SPACING = 30.0f;
constexpr const char *WORLD = "worlds\\village.w";

void Save(const char *szPath, const std::string &sBytes) {
    plat::SaveFile(szPath, [&](FILE *pFile) { std::fwrite(sBytes.data(), 1, sBytes.size(), pFile); });
}

void WriteVillage() {
    CopyDemoEffect("ambient");
    Save("box.tga", EncodeTga(SolidPicture(4, 4, 0xff806040)));
    Save("czarne.tga", EncodeTga(SolidPicture(4, 4, 0xff000000))); // the progress screen
    Save("prefabs\\house.x", WriteShapeX(MakeBox({-8, 0, -8}, {8, 12, 8}, "box.tga")));
    Save("prefabs\\marker.x", WriteShapeX(MakeBox({-1, -1, -1}, {1, 1, 1}, "box.tga")));

    std::string sWorld;
    int iId = 1;
    char szLine[256];
    for (int x = 0; x < HOUSES_PER_SIDE; ++x) {
        for (int z = 0; z < HOUSES_PER_SIDE; ++z, ++iId) {
            std::snprintf(szLine, sizeof(szLine),
                          "mesh prefabs\\house.x\npesel 1 %d %d\nxpos %g\nzpos %g\n\n", iId, iId,
                          x * HOUSE_SPACING, z * HOUSE_SPACING);
            sWorld += szLine;
        }
    }
    // Two cells on x and z, one on y.
    std::snprintf(szLine, sizeof(szLine),
                  "mesh prefabs\\marker.x\npesel 1 %d %d\nname pvs\nxpos 300\nypos 20\nzpos 300\n"
                  "scaling_axis 300 20 300\nflags 12\n",
                  iId, iId);
    Save(WORLD, sWorld + szLine);
}

double Seconds(const std::chrono::steady_clock::time_point &start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BuildAgainstLoad(benchmark::State &state) {
    const TempStartDirectory start;
    const std::unique_ptr<gfx::Adapter> pAdapter = gfx::Adapter::Open(nullptr);
    if (!pAdapter) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    const std::unique_ptr<gfx::Device> pDevice =
        pAdapter->CreateDevice({320, 240, gfx::Format::D24S8});
    g_pD3DInterface = pDevice.get();
    g_pVertexDeclaration = pDevice->CreateVertexDeclaration("PX_VERTEX", PX_VERTEX_ELEMENTS);
    WriteVillage();
    plat::FakeClock clock;
    g_Engine.Init(plat::WindowHandle::None);
    g_FocusMgr.m_bOnFocus = true;
    g_EffectMgr.Init();
    g_EffectMgr.Load("ambient", "fx\\ambient.fxc");
    if (!g_Engine.StartWorld(WORLD) || !g_PVS.GetMarker()) {
        state.SkipWithError("the village did not start");
        return;
    }

    double dBuild = 0.0, dLoad = 0.0, dView = 0.0;
    for (auto _ : state) {
        plat::RemoveFile("worlds\\village.w.pvs");
        auto begin = std::chrono::steady_clock::now();
        g_PVS.Init();
        dBuild += Seconds(begin);

        begin = std::chrono::steady_clock::now();
        g_PVS.Init();
        dLoad += Seconds(begin);

        const DV vCentre(300, 20, 300);
        g_Camera.SetPosition(&vCentre);
        g_Camera.Update();
        begin = std::chrono::steady_clock::now();
        pDevice->BeginScene();
        g_RenderOccluder.TestVisibility();
        pDevice->EndScene();
        dView += Seconds(begin);
    }
    const double dRuns = static_cast<double>(state.iterations());
    state.counters["cells"] = g_PVS.GetCellCount();
    state.counters["build_ms"] = dBuild / dRuns * 1e3;
    state.counters["load_ms"] = dLoad / dRuns * 1e3;
    state.counters["build_over_load"] = dLoad > 0.0 ? dBuild / dLoad : 0.0;
    state.counters["view_ms"] = dView / dRuns * 1e3;

    g_Engine.EndWorld();
    g_EffectMgr.Release();
    g_Engine.Shutdown();
    g_FocusMgr.m_bOnFocus = false;
    g_pVertexDeclaration = nullptr;
    g_pD3DInterface = nullptr;
}

BENCHMARK(BuildAgainstLoad)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
