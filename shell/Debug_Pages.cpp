/*
 * Draws the debug pages over the game and times scopes for the performance figures. DrawPages
 * checks the console values and calls the method of each page that is on. The Draw methods fetch
 * finished lines from the Get methods and leave scaling and shadows to DrawPage. EPerformanceTimer
 * works apart from the pages and writes through the pointer it was given.
 */
#include "shell/Debug.h"

#include <chrono>
#include <string>
#include <vector>

#include "platform/os/Number.h"
#include "render/TTFontMgr.h"
#include "shell/Config.h"

namespace {

constexpr uint32_t SHADOW = 0xff000000;
constexpr uint32_t VIDEO_MEMORY_COLOR = 0xffd0d0ff;
constexpr uint32_t PAGE_COLOR = 0xffffffd0;
constexpr uint32_t DETAIL_COLOR = 0xffffffff;
constexpr float LINE_STEP = 20.0f;

// Each line twice: a black shadow two layout units down and right, then in its colour.
void DrawPage(const std::vector<std::string> &lines, float fX, float fY, uint32_t dwColor,
              bool bRightAligned) {
    const float sw = g_Config.sx, sh = g_Config.sy;
    g_TTFontMgr.SelectFont(0);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Positions stay in layout units up to here. With sy = 1.5 the third line of a page at 260
        // lands at (260 + 40) * 1.5 = 450.
        const float x = fX * sw, y = (fY + LINE_STEP * float(i)) * sh;
        // The shadow goes first, or it would cover the coloured text.
        g_TTFontMgr.DrawText(lines[i].c_str(), x + 2.0f * sw, y + 2.0f * sw, SHADOW, false,
                             bRightAligned);
        g_TTFontMgr.DrawText(lines[i].c_str(), x, y, dwColor, false, bRightAligned);
    }
}

} // namespace

void EDebug::DrawVideoMemory() const {
    DrawPage(GetVideoMemoryPage(), 504.0f, 260.0f, VIDEO_MEMORY_COLOR, true);
}

void EDebug::DrawPolygonCount() const {
    DrawPage(GetPolygonCountPage(), 504.0f, 390.0f, PAGE_COLOR, true);
}

void EDebug::DrawLights() const {
    DrawPage(GetLightsPage(), 520.0f, 260.0f, PAGE_COLOR, false);
    if (const HOBJECT hObject = FindViewedObject()) {
        CheckParticularMesh(hObject);
        const std::vector<std::string> detail = GetObjectDetail(hObject);
        DrawPage(detail, 220.0f, 300.0f, DETAIL_COLOR, false);
        // The detail varies in length, so the light lines start right below it: five detail lines
        // put them at 300 + 5 * 20 = 400.
        DrawPage(GetObjectLightLines(hObject), 252.0f, 300.0f + LINE_STEP * float(detail.size()),
                 PAGE_COLOR, false);
    }
}

void EDebug::DrawPages() const {
    if (g_Config.PrintPolygonCount) {
        DrawPolygonCount();
    }
    if (g_Config.DebugPerformance) {
        PrintPerformance();
    }
    if (g_Config.DebugLights) {
        DrawLights();
    }
    if (g_Config.DebugVM) {
        DrawVideoMemory();
    }
}

// On the machine's own clock, not the game's: a test or a benchmark that moves the game's time
// by hand still sees what a frame really costs.
EPerformanceTimer::EPerformanceTimer(double *pdSeconds)
    : m_pdSeconds(g_Config.DebugPerformance ? pdSeconds : nullptr),
      m_iStart(m_pdSeconds ? std::chrono::steady_clock::now().time_since_epoch().count() : 0) {}

EPerformanceTimer::~EPerformanceTimer() {
    // The pointer fixed at construction decides, not the console value, so a switch inside the
    // scope cannot produce a time without a start.
    if (m_pdSeconds) {
        const std::chrono::steady_clock::duration elapsed(
            std::chrono::steady_clock::now().time_since_epoch().count() - m_iStart);
        *m_pdSeconds = std::chrono::duration<double>(elapsed).count();
    }
}
