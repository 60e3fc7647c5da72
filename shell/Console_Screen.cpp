/*
 * Draws the console's lines over the game and runs the loading screen. BeginLoadingScreen counts
 * the world's mesh lines, prepares the picture, the bar and its frame, and draws once. After that
 * the loader's calls to AddLoadingProgress and AdvanceLoadingStep lead to redraws, which clear,
 * draw and present a whole frame themselves. m_bLoadingActive ties these together: it is set once
 * the world file could be read, and without it the redraws and the caption do nothing.
 * EndLoadingScreen clears it.
 */
#include "shell/Console.h"

#include <algorithm>

#include "platform/gfx/Device.h"
#include "platform/os/File.h"
#include "render/D3DMain.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "render/TTFontMgr.h"
#include "shell/Config.h"
#include "shell/FileIO.h"
#include "shell/GameSeam.h"
#include "shell/Text.h"
#include "shell/Timer.h"

namespace {

constexpr uint32_t LINE_SHADOW = 0xff000000;
constexpr uint32_t LINE_COLOR = 0xff80ff80;
constexpr float LINE_PITCH = 21.0f;

constexpr uint32_t BAR_COLOR = 0xffa6a392;
constexpr float BAR_LEFT = 80.0f, BAR_WIDTH = 300.0f, BAR_TOP = 728.0f, BAR_BOTTOM = 736.0f;

constexpr uint32_t CAPTION_COLOR = 0xffd9d5bf;
constexpr float CAPTION_X = 80.0f, CAPTION_Y = 692.0f, CAPTION_SIZE = 18.0f;

constexpr int LOADING_STEPS = 8;

// The order and size of the fields must match FRAME_FVF, a transformed position of four floats and
// then the colour, because the buffer is filled and read as raw memory.
struct strFrameVertex {
    float fX, fY, fZ, fRhw;
    uint32_t dwColor;
};
constexpr uint32_t FRAME_FVF = gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE;
// Four edges with two ends each; a line list shares no vertices between lines.
constexpr int FRAME_VERTICES = 8;

} // namespace

EConsole::EConsole() = default;
EConsole::~EConsole() = default;

void EConsole::Render() {
    if (g_pGame->GetLevelFrame() == 0) {
        DrawLoadingCaption();
        return;
    }
    // The setting can be any integer typed in the console. A negative one becomes 0 and draws
    // nothing; a large one stops at MAX_CONSOLE_LINES.
    const int iLines = std::clamp(g_Config.numconsolelines, 0, MAX_CONSOLE_LINES);
    if (iLines == 0) {
        return;
    }
    g_TTFontMgr.SelectFont(0);
    for (int i = 0; i < iLines; ++i) {
        const char *szLine = GetLine(iLines - 1 - i);
        const float fY = LINE_PITCH * i;
        // The shadow goes first, one unit right and down, so that the coloured text covers it.
        g_TTFontMgr.DrawTextScaled(szLine, 3.0f, fY + 1.0f, LINE_SHADOW, false, false);
        g_TTFontMgr.DrawTextScaled(szLine, 2.0f, fY, LINE_COLOR, false, false);
    }
}

void EConsole::DrawLoadingCaption() {
    if (!m_bLoadingActive) {
        return;
    }
    g_Font.BeginRender();
    g_Font.DrawText(g_pGame->GetSelectedTrack(), CAPTION_X * g_Config.sx, CAPTION_Y * g_Config.sy,
                    CAPTION_COLOR, CAPTION_SIZE, 0, false, false);
    g_Font.EndRender();
}

void EConsole::Reset() {
    m_bLoadingActive = false;
}

// Adds to the counters without clearing them, so BeginLoadingScreen has to reset them first. A
// file that cannot be opened leaves m_bLoadingActive as it was.
void EConsole::CountMeshLines(const char *szWorld) {
    const plat::FilePtr pFile = plat::OpenFile(szWorld, "rt");
    if (!pFile) {
        return;
    }
    char szLine[MAX_LOG_LINE + 1];
    while (ReadScriptLine(pFile.get(), szLine, MAX_LOG_LINE)) {
        if (FirstWordIs(szLine, "mesh")) {
            ++m_iMeshLines;
            ++m_uTotal;
        }
    }
    m_bLoadingActive = true;
}

// As wide as a 1600 x 1024 picture at the screen's height, centred; a screen narrower than that
// shows the picture without its left part.
void EConsole::PlaceLoadingPicture(const char *szPicture) {
    const int iHeight = g_Config.screenheight;
    // Multiplied before dividing, since 1600 / 1024 alone would be 1. A 1920 x 1080 screen gives a
    // width of 1687 and a left edge of 116.
    const int iWidth = iHeight * 1600 / 1024;
    int iLeft = (g_Config.screenwidth - iWidth) / 2;
    ReleaseLoadingPicture();
    const char *szPath = szPicture && *szPicture ? szPicture : DEFAULT_LOADING_PICTURE;
    if (m_LoadingPicture.Load(szPath, iWidth, iHeight) != 0) {
        Printf("Loading picture %s cannot be loaded", szPath);
        return;
    }
    // At 1024 x 768 the picture is 1200 wide and iLeft is -88, so its first 88 columns are skipped
    // and it is drawn from x = 0.
    if (iLeft < 0) {
        m_LoadingPicture.SetSourceRect(-iLeft, 0, iWidth, iHeight);
        iLeft = 0;
    }
    m_LoadingPicture.m_iDestX = iLeft;
    m_LoadingPicture.m_iDestY = 0;
}

void EConsole::CreateProgressFrame() {
    // Cleared first, so that without a device or a buffer the pointer stays null and
    // DrawProgressBar leaves the frame out.
    m_pProgressFrame = nullptr;
    if (!g_pD3DInterface) {
        return;
    }
    // The frame lies one pixel outside the bar on each side. With sx and sy at 1 it spans 79 to
    // 381 across and 727 to 737 down.
    const float fLeft = BAR_LEFT * g_Config.sx - 1.0f,
                fRight = (BAR_LEFT + BAR_WIDTH) * g_Config.sx + 1.0f;
    const float fTop = BAR_TOP * g_Config.sy - 1.0f, fBottom = BAR_BOTTOM * g_Config.sy + 1.0f;
    m_pProgressFrame = g_pD3DInterface->CreateVertexBuffer("ProgressBarVB",
                                                           FRAME_VERTICES * sizeof(strFrameVertex));
    if (!m_pProgressFrame) {
        return;
    }
    const strFrameVertex corners[4] = {{fLeft, fTop, 0.0f, 1.0f, BAR_COLOR},
                                       {fRight, fTop, 0.0f, 1.0f, BAR_COLOR},
                                       {fRight, fBottom, 0.0f, 1.0f, BAR_COLOR},
                                       {fLeft, fBottom, 0.0f, 1.0f, BAR_COLOR}};
    std::span<strFrameVertex> vertices = m_pProgressFrame->Lock<strFrameVertex>();
    for (int i = 0; i < 4; ++i) {
        vertices[2 * i] = corners[i];
        // The remainder closes the outline: the last edge runs from corner 3 back to corner 0.
        vertices[2 * i + 1] = corners[(i + 1) % 4];
    }
    m_pProgressFrame->Unlock();
}

void EConsole::BeginLoadingScreen(const char *szWorld, const char *szPicture) {
    if (!szWorld) {
        return;
    }
    m_dLastRedraw = 0.0;
    m_iMeshLines = m_iMeshesLoaded = m_iProgress = 0;
    m_uTotal = LOADING_BASE_TOTAL;
    // Beyond the last step, so the first redraw wraps the counter to 0.
    m_iRedrawCounter = 255;
    CountMeshLines(szWorld);
    if (!m_bLoadingActive) {
        return;
    }
    // No step that AdvanceLoadingStep can compute, so its first call always sees a change and asks
    // for a redraw.
    m_iStep = -1;
    if (!g_pD3DInterface) {
        return; // counted, but nothing to draw on
    }
    PlaceLoadingPicture(szPicture);
    CreateProgressFrame();
    // A missing texture would end the game; a loading screen does without its bar instead.
    if (!g_Renderer.FindTexturePath(PROGRESS_BAR_TEXTURE) ||
        !m_ProgressBar.Create(PROGRESS_BAR_TEXTURE, BAR_LEFT * g_Config.sx, BAR_TOP * g_Config.sy,
                              BAR_LEFT * g_Config.sx, BAR_BOTTOM * g_Config.sy, BAR_COLOR)) {
        Printf("%s cannot be loaded; the loading bar is left out", PROGRESS_BAR_TEXTURE);
    }
    DrawLoadingScreen();
}

void EConsole::DrawProgressBar() {
    gfx::Device &device = *g_pD3DInterface;
    // Progress units may add up to more than the total; capping them keeps the bar inside its
    // frame.
    const int iProgress = std::min<int64_t>(m_iProgress, m_uTotal);
    if (m_pProgressFrame) {
        // Copies of the render states and the world matrix, put back after the frame is drawn. The
        // program, texture, vertex format and stream are not restored.
        const gfx::RenderStates saved = device.GetState().render;
        const plat::Mat4 savedWorld = device.GetState().transforms.matWorld;
        device.EditRenderStates().bLighting = false;
        device.EditRenderStates().bFogEnable = false;
        device.EditTransforms().matWorld = plat::Mat4();
        device.SetProgram(nullptr);
        device.SetTexture(0, nullptr);
        device.SetFvf(FRAME_FVF);
        device.SetStreamSource(m_pProgressFrame.Get(), sizeof(strFrameVertex));
        device.DrawPrimitive(gfx::Primitive::LineList, 0, FRAME_VERTICES / 2);
        device.EditRenderStates() = saved;
        device.EditTransforms().matWorld = savedWorld;
    }
    // With sx at 1, 50 units of 200 give a width of 75, so the bar runs from 80 to 155.
    const float fFilled = BAR_WIDTH * g_Config.sx * float(iProgress) / float(m_uTotal);
    m_ProgressBar.SetRect(BAR_LEFT * g_Config.sx, BAR_TOP * g_Config.sy,
                          BAR_LEFT * g_Config.sx + fFilled, BAR_BOTTOM * g_Config.sy);
    m_ProgressBar.BeginDraw(false);
    m_ProgressBar.Draw(true);
    m_ProgressBar.EndDraw();
}

void EConsole::DrawLoadingScreen() {
    if (!m_bLoadingActive || g_pGame->GetLevelFrame() >= LOADING_LAST_FRAME || !g_pD3DInterface) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    device.EditRenderStates().bMultisampleAntialias = false;
    const double dNow = QueryTimer(TIMER_ABSOLUTE_TIME);
    // A call that comes too soon draws nothing, but its progress is already counted and shows at
    // the next redraw.
    if (dNow - m_dLastRedraw < LOADING_REDRAW_SECONDS) {
        return;
    }
    m_iRedrawCounter = m_iRedrawCounter + 1 >= LOADING_STEPS ? 0 : m_iRedrawCounter + 1;
    m_dLastRedraw = dNow;

    device.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    // Loading may be asked to show itself from inside a frame's scene; that frame shows it.
    if (device.BeginScene() != gfx::Result::Ok) {
        return;
    }
    DrawLoadingPicture();
    DrawProgressBar();
    DrawLoadingCaption();
    g_pGame->UpdateLoadingScreen();
    g_pGame->DrawLoadingSubtitle();
    device.EndScene();
    device.Present();
}

void EConsole::AddLoadingProgress(int iUnits) {
    m_iProgress += iUnits;
    if (m_bLoadingActive) {
        DrawLoadingScreen();
    }
}

void EConsole::AdvanceLoadingStep() {
    if (!m_bLoadingActive) {
        return;
    }
    ++m_iMeshesLoaded;
    // With 15 mesh lines, the second mesh gives 2 * 8 / 16 = 1 and the fifteenth gives 7. The
    // added 1 also prevents a division by zero in a world without meshes, and the clamp covers
    // more meshes than were counted.
    const int iStep =
        std::clamp(m_iMeshesLoaded * LOADING_STEPS / (m_iMeshLines + 1), 0, LOADING_STEPS - 1);
    if (iStep != m_iStep) {
        m_iStep = iStep;
        DrawLoadingScreen();
    }
}

// The picture is kept here; ReleaseLoadingPicture or the next PlaceLoadingPicture lets it go.
void EConsole::EndLoadingScreen() {
    m_pProgressFrame = nullptr;
    m_ProgressBar.Release();
    m_bLoadingActive = false;
}

void EConsole::ReleaseLoadingPicture() {
    m_LoadingPicture.Release();
}

void EConsole::DrawLoadingPicture() {
    m_LoadingPicture.Draw(nullptr);
}
