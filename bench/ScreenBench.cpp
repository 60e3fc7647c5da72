// The CPU time of the 2D layer's frame work on the null backend, against plain loops that write
// the same vertices: texts of 2,000 characters, and the sprites of a full world.
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchDevice.h"
#include "bench/TempStartDirectory.h"
#include "platform/gfx/Device.h"
#include "platform/os/File.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "render/SpriteMgr.h"

namespace {

// Two benchmarks time the same output twice in each pass: first a bare loop that fills a vector
// with vertices, then the engine's own drawing calls. Each side runs FRAMES frames and divides by
// that number, so the sums hold milliseconds per frame, and kAvgIterations later divides them by
// the passes. The engine side works on the globals g_Font, g_Renderer and g_SpriteMgr, so the
// temporary directory comes first and the screen or device is made before any drawing.
constexpr int TEXTS = 40;
constexpr int TEXT_LENGTH = 50; // 2,000 characters in all
constexpr int WORLD_SPRITES = 100;
constexpr int FRAMES = 20;

using Clock = BenchClock;

// What any text drawing must do at the least: six coloured, textured vertices a character.
void WritePlainTexts(std::vector<strRectVertex> *pVertices) {
    // Clearing keeps the capacity, so only the first frame pays for growing to 40 * 50 * 6 =
    // 12,000 vertices.
    pVertices->clear();
    for (int iText = 0; iText < TEXTS; ++iText) {
        float fX = 0.0f;
        for (int c = 0; c < TEXT_LENGTH; ++c) {
            const strRectVertex v{fX, float(iText), 1.0f, 1.0f, 0xffffffff, 0.1f, 0.2f};
            pVertices->insert(pVertices->end(), {v, v, v, v, v, v});
            fX += 9.0f;
        }
    }
    // The vertices are never read, so without this the compiler could drop the loop that writes
    // them.
    benchmark::DoNotOptimize(pVertices->data());
}

void TextsOfTwoThousandCharacters(benchmark::State &state) {
    const TempStartDirectory directory;
    const BenchScreen screen;
    const std::string sText(TEXT_LENGTH, 'e');

    double dPlain = 0.0, dLayer = 0.0;
    std::vector<strRectVertex> plain;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int iFrame = 0; iFrame < FRAMES; ++iFrame) {
            WritePlainTexts(&plain);
        }
        dPlain += MillisecondsSince(start) / FRAMES;

        start = Clock::now();
        for (int iFrame = 0; iFrame < FRAMES; ++iFrame) {
            screen->BeginScene();
            g_Font.BeginRender();
            for (int iText = 0; iText < TEXTS; ++iText) {
                g_Font.DrawText(sText.c_str(), 10.0f, float(iText * 18), 0xffffffff, 18.0f, 0,
                                false, false);
            }
            g_Font.EndRender();
            screen->EndScene();
        }
        dLayer += MillisecondsSince(start) / FRAMES;
    }
    state.counters["plain_ms"] = {dPlain, benchmark::Counter::kAvgIterations};
    state.counters["layer_ms"] = {dLayer, benchmark::Counter::kAvgIterations};
    // Both sums cover the same passes, so the pass count cancels out and a plain number is enough
    // here.
    state.counters["ratio"] = dLayer / dPlain;

}
BENCHMARK(TextsOfTwoThousandCharacters)->Unit(benchmark::kMillisecond);

// Builds a TGA of one white pixel: an 18-byte header and four 0xff bytes, 22 in all. The header
// says uncompressed true colour, width and height 1 (their low bytes, at 12 and 14), 32 bits a
// pixel, and 8 alpha bits with the origin at the top left.
std::string WhiteTga() {
    std::string sFile(18, '\0');
    sFile[2] = 2;
    sFile[12] = sFile[14] = 1;
    sFile[16] = 32;
    sFile[17] = 0x28;
    return sFile + std::string(4, '\xff');
}

// The quads of every sprite written straight into an array.
void WritePlainSprites(const std::vector<strSingleSprite *> &sprites,
                       std::vector<strSpriteVertex> *pVertices) {
    // Writes by index and never grows the vector, so the caller must have sized it to six vertices
    // a sprite.
    size_t i = 0;
    for (const strSingleSprite *pSprite : sprites) {
        const DV &p = pSprite->m_vPosition;
        for (int v = 0; v < 6; ++v) {
            (*pVertices)[i++] = {p.x + v, p.y, p.z, pSprite->m_dwColor, 0.0f, 1.0f};
        }
    }
    benchmark::DoNotOptimize(pVertices->data());
}

void SpritesOfAWorldAndAFullBlock(benchmark::State &state) {
    const TempStartDirectory directory;
    plat::SaveFile("a.tga", [](FILE *pFile) {
        const std::string s = WhiteTga();
        fwrite(s.data(), 1, s.size(), pFile);
    });
    // The same bytes under a second name: the two groups of sprites differ in their texture file,
    // not in its content. Both files exist before ScanTextures runs.
    plat::CopyFileTo("a.tga", "b.tga");
    g_Renderer.ScanTextures();
    const BenchDevice device(BenchBackend::Null, {256, 256});
    g_SpriteMgr.Init();

    const int iCount = WORLD_SPRITES + MAX_SPRITES_IN_BLOCK;
    const auto pObjects = std::make_unique<strObject[]>(iCount);
    std::vector<strSingleSprite *> sprites;
    for (int i = 0; i < iCount; ++i) {
        strObjectDesc desc;
        std::snprintf(desc.m_szFileName, sizeof(desc.m_szFileName), "%s",
                      i < WORLD_SPRITES ? "a.tga" : "b.tga");
        desc.m_dwFlags = SPRITE_FLAG_VISIBLE;
        // Every third sprite of the first 100 is additive (0, 3, up to 99, so 34 of them), and
        // none of those that use b.tga.
        desc.m_dwFlags2 = i % 3 == 0 && i < WORLD_SPRITES ? SPRITE_FLAG2_ADDITIVE : 0;
        // Rows of 40, ten units apart: sprite 85 stands at x 50, y 2.
        desc.m_vPosition = {float(i % 40) * 10.0f, float(i / 40), 500.0f};
        g_SpriteMgr.AddSprite(&pObjects[i], &desc);
        sprites.push_back(pObjects[i].Object.pSprite);
    }
    std::vector<strSpriteVertex> plain(sprites.size() * 6);
    const DV vCamera{0.0f, 0.0f, 0.0f};

    double dPlain = 0.0, dLayer = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int iFrame = 0; iFrame < FRAMES; ++iFrame) {
            WritePlainSprites(sprites, &plain);
        }
        dPlain += MillisecondsSince(start) / FRAMES;

        start = Clock::now();
        for (int iFrame = 0; iFrame < FRAMES; ++iFrame) {
            // All three steps are inside the timed span, so layer_ms holds the visibility pass and
            // the buffer filling as well as the drawing.
            g_SpriteMgr.UpdateVisibility(0.02f, vCamera, plat::AXIS_Z, 20000.0f);
            g_SpriteMgr.FillBuffers(vCamera, plat::AXIS_Y, plat::AXIS_X, 20000.0f);
            device->BeginScene();
            g_SpriteMgr.Render();
            device->EndScene();
        }
        dLayer += MillisecondsSince(start) / FRAMES;
    }
    state.counters["plain_ms"] = {dPlain, benchmark::Counter::kAvgIterations};
    state.counters["layer_ms"] = {dLayer, benchmark::Counter::kAvgIterations};
    state.counters["ratio"] = dLayer / dPlain;

    // The objects and the device are locals, so both still exist while the sprites and the
    // renderer are released.
    g_SpriteMgr.ReleaseAll();
    g_Renderer.Shutdown();
}
BENCHMARK(SpritesOfAWorldAndAFullBlock)->Unit(benchmark::kMillisecond);

} // namespace
