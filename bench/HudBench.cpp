// The CPU time of the race HUD on the null backend: a full frame (labels, icons, countdown,
// status texts, minimap with every car) against a plain loop that writes the same quads, and the
// track map painted along a 1,000-unit path against plain writes of the same texels.
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchDevice.h"
#include "bench/TempStartDirectory.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "platform/gfx/Device.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/BezierMgr.h"

namespace {

// Times two pieces of g_Panel's work, each against a hand-written loop in the same iteration.
// HudFrameWithEveryPicture feeds RenderState a fixed race state from BusyRace, with placeholder
// textures on disk; TrackMapOfAThousandUnitPath loads a path from a small file and calls
// BuildTrackMap. Both sum the milliseconds of the two halves separately and report plain_ms,
// layer_ms and their ratio. The benchmark's own time column covers both halves together, so the
// counters are the figures to read.
constexpr int FRAMES = 20;
constexpr int HUD_QUADS = 100; // the pictures, the labels, the markers and the texts' characters
constexpr double PATH_LENGTH = 1000.0;

using Clock = BenchClock;

constexpr const char *HUD_TEXTURES[] = {
    "hud_ico_zwierzak.tga",
    "hud_car_ja.tga",
    "hud_car_wrog.tga",
    "hud_car_policja.tga",
    "hud_ramka_gps.tga",
    "hud_r_forbidden.tga",
    "hud_start_1.tga",
    "hud_start_2.tga",
    "hud_start_3.tga",
    "hud_start_flag.tga",
    "ico_pwrup_barrel.tga",
    "ico_pwrup_bean.tga",
    "ico_pwrup_bottle.tga",
    "ico_pwrup_dung.tga",
    "ico_pwrup_rocket.tga",
    "hud_ico_kierunek.tga",
    "hud_ico_czas.tga",
    "hud_ico_miejsce.tga",
    "hud_ico_pkty.tga",
    "hud_ico_okrazenia.tga",
    "hud_ico_kury.tga",
    "hud_predkosciomierz.tga",
    "hud_wskazowka_obroty.tga",
    "hud_wskazowka_predkosc.tga",
    "bialy.tga",
    "hud_ico_farmer02health.tga",
    "ico_pkty_010.tga",
};

void WriteHudTextures() {
    // One white picture of 4 by 4 is encoded once and its bytes are saved under each name. The
    // scan comes last, when all the files are in place.
    const std::string sTga = EncodeTga(SolidPicture(4, 4, 0xffffffff));
    for (const char *szName : HUD_TEXTURES) {
        plat::SaveFile(szName, [&](FILE *pFile) { fwrite(sTga.data(), 1, sTga.size(), pFile); });
    }
    g_Renderer.ScanTextures();
}

strHudRaceState BusyRace() {
    strHudRaceState state;
    state.bLaps = state.bWithOpponents = state.bMinimap = true;
    state.fSpeed = 20.0f;
    state.fRaceClock = 65.43f;
    state.iPlace = 3;
    state.iCompetitors = 6;
    state.iLap = 2;
    state.iMoney = 12345;
    state.fTimeSinceKnock = 1.0f;
    state.iCountdown = 2;
    state.fCountdownFraction = 0.5f;
    state.fPowerUps = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    state.fRespawnCooldown = 1.0f;
    state.iOpponents = MAX_HUD_CARS;
    // Fills every slot that iOpponents announces, each car at a place of its own: car 3 stands at
    // 30, 15.
    for (int i = 0; i < MAX_HUD_CARS; ++i) {
        state.opponents[i] = {float(i * 10), float(i * 5)};
    }
    return state;
}

// What any drawing of the HUD must do at the least: six vertices for each quad.
void WritePlainQuads(std::vector<strRectVertex> *pVertices) {
    // Clearing keeps the capacity, so after the first call the 600 vertices go into memory already
    // owned and no allocation is timed.
    pVertices->clear();
    for (int i = 0; i < HUD_QUADS; ++i) {
        const strRectVertex v{float(i), 1.0f, 1.0f, 1.0f, 0xffffffff, 0.0f, 1.0f};
        pVertices->insert(pVertices->end(), {v, v, v, v, v, v});
    }
    benchmark::DoNotOptimize(pVertices->data());
}

void HudFrameWithEveryPicture(benchmark::State &state) {
    const TempStartDirectory directory;
    const BenchScreen screen;
    WriteHudTextures();
    g_Panel.Init();
    g_Panel.m_fFade = 0.0f;
    g_Camera.UpdateViewMatrix();
    g_Camera.UpdateProjection();
    const strHudRaceState race = BusyRace();

    double dPlain = 0.0, dLayer = 0.0;
    std::vector<strRectVertex> plain;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int iFrame = 0; iFrame < FRAMES; ++iFrame) {
            WritePlainQuads(&plain);
        }
        // Adds the time of one frame, and kAvgIterations later divides the sum by the iterations:
        // 20 frames in 40 ms add 2, and ten such iterations add up to 20 and report 2. The ratio
        // needs neither division, as both sums are scaled alike.
        dPlain += MillisecondsSince(start) / FRAMES;

        start = Clock::now();
        for (int iFrame = 0; iFrame < FRAMES; ++iFrame) {
            // A knock's label every frame, so that the labels' table stays busy.
            const DV vPoint(float(iFrame), 0.0f, 10.0f);
            g_Panel.CreateLabel("ico_pkty_010.tga", &vPoint);
            // Set before UpdateLabels, so that the labels are updated with a fixed step of a
            // sixtieth of a second, whatever the machine's real speed.
            g_Panel.m_fFrameTime = 1.0f / 60.0f;
            g_Panel.UpdateLabels();
            screen->BeginScene();
            g_Panel.RenderState(race);
            screen->EndScene();
        }
        dLayer += MillisecondsSince(start) / FRAMES;
    }
    state.counters["plain_ms"] = {dPlain, benchmark::Counter::kAvgIterations};
    state.counters["layer_ms"] = {dLayer, benchmark::Counter::kAvgIterations};
    state.counters["ratio"] = dLayer / dPlain;

    // The panel lets go before the renderer shuts down, and both do so while the screen still
    // exists; it goes at the end of the scope.
    g_Panel.Release();
    g_Renderer.Shutdown();
}
BENCHMARK(HudFrameWithEveryPicture)->Unit(benchmark::kMillisecond);

// The same number of texel writes, straight into a buffer.
void PaintPlainBand(std::vector<uint32_t> *pTexels) {
    // 1000 / 0.390625 gives 2,560 steps, and with 64 texels each the band takes 163,840 writes.
    const int iSteps = static_cast<int>(PATH_LENGTH / 0.390625);
    for (int t = 0; t < iSteps; ++t) {
        // Texels 5 to 59 of each step are road and the other nine are edge. The row restarts after
        // 1,000 steps, and the modulo by the buffer's size keeps the index inside it.
        for (int s = 0; s < 64; ++s) {
            (*pTexels)[(size_t(t % 1000) * TRACK_MAP_SIZE + 500 + s) % pTexels->size()] =
                s > 4 && s < 60 ? TRACK_MAP_ROAD : TRACK_MAP_ROAD_EDGE;
        }
    }
    benchmark::DoNotOptimize(pTexels->data());
}

void TrackMapOfAThousandUnitPath(benchmark::State &state) {
    const TempStartDirectory directory;
    // The two nodes stand at z = -500 and z = 500 with x and y at 0 throughout, so the path is
    // straight and its length matches PATH_LENGTH.
    plat::SaveFile("long.bzr", [](FILE *pFile) {
        std::fputs("bezier_node long\nnr 1\npos 0 0 -500\nksztalt1 0 0 -200\nksztalt2 0 0 200\n"
                   "next_in_path_nr 2\n\nbezier_node long_end\nnr 2\npos 0 0 500\n",
                   pFile);
    });
    g_BezierMgr.LoadFile("long.bzr");
    // The same name as the first bezier_node in the file above; it has to be set before
    // BuildTrackMap runs.
    std::snprintf(g_Player.m_szStartPath, sizeof(g_Player.m_szStartPath), "long");
    const BenchDevice device(BenchBackend::Null, {256, 256});

    double dPlain = 0.0, dLayer = 0.0;
    std::vector<uint32_t> plain(size_t(TRACK_MAP_SIZE) * TRACK_MAP_SIZE);
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        // Part of the timed half: each round repaints the whole map with background before the
        // band goes on top. The buffer itself is allocated once, outside the timing.
        std::fill(plain.begin(), plain.end(), TRACK_MAP_BACKGROUND);
        PaintPlainBand(&plain);
        dPlain += MillisecondsSince(start);

        start = Clock::now();
        g_Panel.BuildTrackMap();
        dLayer += MillisecondsSince(start);
    }
    state.counters["plain_ms"] = {dPlain, benchmark::Counter::kAvgIterations};
    state.counters["layer_ms"] = {dLayer, benchmark::Counter::kAvgIterations};
    state.counters["ratio"] = dLayer / dPlain;

    g_Panel.Release();
    g_BezierMgr.Clear();
}
BENCHMARK(TrackMapOfAThousandUnitPath)->Unit(benchmark::kMillisecond);

} // namespace
