/*
 * Keeps the race HUD's pictures, floating labels and frame graph, and draws them over each frame
 * from one snapshot of the race. Init creates the pictures from a single table, and Release walks
 * the same table to free them. Update has to run before Render in a frame: it stores the frame
 * time that the labels, the fade and the clock's red flash count down by. Render reads the race
 * and hands it to RenderState, which fixes the drawing order: fade, then the HUD's shared batch,
 * then the race status and the graph.
 */
#include "game/Panel.h"

#include <algorithm>
#include <cstdio>

#include "platform/gfx/Buffer.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexDeclaration.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Renderer.h"
#include "render/TTFontMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "world/Engine.h"

Panel g_Panel;

namespace {

constexpr uint32_t OPAQUE_WHITE = 0xffffffff;
// Loaded and released with the HUD's pictures; no screen shows it.
constexpr const char *POLICE_PICTURE = "misc\\HUD\\hud_menu_policja.bmp";
// Life lost a second: a label lasts 1 / 1.5, about 0.67 seconds.
constexpr float LABEL_FADE_RATE = 1.5f;
constexpr float LABEL_GROWTH = 96.0f;
// Half of the label's side, as is the growth: the square starts 48 units wide and nears 240.
constexpr float LABEL_SMALLEST = 24.0f;
// A point that is not beyond the near plane is beside or behind the camera: it has no place on
// the screen.
constexpr float LABEL_NEAREST_DEPTH = NEAR_TERM;

constexpr float GRAPH_LEFT = 752.0f, GRAPH_BOTTOM = 80.0f, GRAPH_HEIGHT = 64.0f;
// 1.28 units a sample, so the 200 samples run from x = 752 to about 1006.7, inside the 1024
// layout.
constexpr float GRAPH_STEP = 256.0f * 0.005f;
// The least value that fills the graph's height. Without it a run of tiny samples would be
// stretched to full height.
constexpr float GRAPH_SMALLEST_SCALE = 20.0f;
constexpr float GRAPH_VISIBLE_SAMPLE = 0.01f;
constexpr float GRAPH_TEXT_Y = 84.0f;
// XYZRHW means the positions are already in screen pixels, so DrawGraph does the interface scaling
// itself. The fields of strGraphVertex must keep this order: position, 1 / w, colour.
constexpr uint32_t GRAPH_FVF = gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE;

struct strGraphVertex {
    float fX, fY, fZ, fRhw;
    uint32_t dwColor;
};
// The header sizes the buffer and the stride from its own constant, so a field added here must
// change that constant too.
static_assert(sizeof(strGraphVertex) == GRAPH_VERTEX_BYTES);

// A missing texture would end the game; the HUD goes without the picture instead.
bool CreateHudRect(ERect *pRect, const char *szTexture, float fLeft, float fTop, float fRight,
                   float fBottom) {
    if (!g_Renderer.FindTexturePath(szTexture)) {
        g_Console.Printf("HUD: %s is missing; it is left out", szTexture);
        return false;
    }
    const float sx = g_Config.sx, sy = g_Config.sy;
    // Layout units become pixels here. Callers pass unscaled coordinates, while SetRect elsewhere
    // in this class is given pixels.
    return pRect->Create(szTexture, fLeft * sx, fTop * sy, fRight * sx, fBottom * sy, OPAQUE_WHITE);
}

} // namespace

// One row of the picture table. pRect points into the Panel that built the row, so rows must not
// outlive it.
struct Panel::strHudPicture {
    ERect *pRect;
    const char *szTexture;
    float fLeft, fTop, fRight, fBottom; // where it starts; some move when drawn
};

// The one list that both Init and Release walk, so a picture added here is created and freed
// without further code. HUD_PICTURES must equal the number of rows: one row too many does not
// compile, but one too few leaves a row with a null pRect that both loops would use.
std::array<Panel::strHudPicture, Panel::HUD_PICTURES> Panel::Pictures() {
    constexpr float MARKER_X = 98.0f, MARKER_Y = 654.0f, MARKER = 16.0f;
    return {{
        {&m_AnimalMarker, "hud_ico_zwierzak.tga", MARKER_X, MARKER_Y, MARKER_X + MARKER,
         MARKER_Y + MARKER},
        {&m_PlayerMarker, "hud_car_ja.tga", MARKER_X, MARKER_Y, MARKER_X + MARKER,
         MARKER_Y + MARKER},
        {&m_EnemyMarker, "hud_car_wrog.tga", MARKER_X, MARKER_Y, MARKER_X + MARKER,
         MARKER_Y + MARKER},
        {&m_PoliceMarker, "hud_car_policja.tga", MARKER_X, MARKER_Y, MARKER_X + MARKER,
         MARKER_Y + MARKER},
        {&m_MinimapFrame, "hud_ramka_gps.tga", 18.0f, 586.0f, 182.0f, 750.0f},
        {&m_Forbidden, "hud_r_forbidden.tga", 300.0f, 634.0f, 364.0f, 698.0f},
        {&m_StartPictures[0], "hud_start_1.tga", 448.0f, 216.0f, 576.0f, 344.0f},
        {&m_StartPictures[1], "hud_start_2.tga", 448.0f, 216.0f, 576.0f, 344.0f},
        {&m_StartPictures[2], "hud_start_3.tga", 448.0f, 216.0f, 576.0f, 344.0f},
        {&m_StartPictures[3], "hud_start_flag.tga", 448.0f, 216.0f, 576.0f, 344.0f},
        {&m_PickupIcons[0], "ico_pwrup_barrel.tga", 400.0f, 634.0f, 464.0f, 698.0f},
        {&m_PickupIcons[1], "ico_pwrup_bean.tga", 464.0f, 634.0f, 528.0f, 698.0f},
        {&m_PickupIcons[2], "ico_pwrup_bottle.tga", 528.0f, 634.0f, 592.0f, 698.0f},
        {&m_PickupIcons[3], "ico_pwrup_dung.tga", 592.0f, 634.0f, 656.0f, 698.0f},
        {&m_PickupIcons[4], "ico_pwrup_rocket.tga", 656.0f, 634.0f, 720.0f, 698.0f},
        {&m_WrongWay, "hud_ico_kierunek.tga", 384.0f, 300.0f, 640.0f, 428.0f},
        {&m_StatusTime, "hud_ico_czas.tga", 800.0f, 20.0f, 1000.0f, 120.0f},
        {&m_StatusPlace, "hud_ico_miejsce.tga", 800.0f, 110.0f, 1000.0f, 210.0f},
        {&m_StatusPoints, "hud_ico_pkty.tga", 800.0f, 290.0f, 1000.0f, 390.0f},
        {&m_StatusLaps, "hud_ico_okrazenia.tga", 800.0f, 200.0f, 1000.0f, 300.0f},
        {&m_StatusHens, "hud_ico_kury.tga", 800.0f, 110.0f, 1000.0f, 210.0f},
        {&m_Speedometer, "hud_predkosciomierz.tga", 808.0f, 572.0f, 1004.0f, 768.0f},
        {&m_Minimap, "hud_wskazowka_obroty.tga", -10.0f, 558.0f, 210.0f, 778.0f},
        {&m_SpeedNeedle, "hud_wskazowka_predkosc.tga", 812.0f, 576.0f, 1004.0f, 768.0f},
        {&m_FadeRect, "bialy.tga", 0.0f, 0.0f, LAYOUT_WIDTH, LAYOUT_HEIGHT},
        {&m_FarmerHealth, "hud_ico_farmer02health.tga", 0.0f, 0.0f, 64.0f, 64.0f},
    }};
}

Panel::Panel() = default;

Panel::~Panel() {
    Release();
}

void Panel::Init() {
    m_fTimeFlash = 0.0f;
    m_fWrongWayTime = 0.0f;
    std::fill(std::begin(m_fGraph), std::end(m_fGraph), 0.0f);
    m_fLatestSample = 0.0f;
    // Without a device the counters and the graph are still reset, but there is no buffer and no
    // picture. DrawGraph, DrawFade and DrawMinimap test for the device themselves.
    if (!g_pD3DInterface) {
        return;
    }
    m_pGraphVB = g_pD3DInterface->CreateVertexBuffer("Panel graph", GRAPH_BUFFER_BYTES);
    for (const strHudPicture &picture : Pictures()) {
        // The result is ignored on purpose of the loop: a missing texture leaves that one
        // rectangle uncreated and the rest still load.
        CreateHudRect(picture.pRect, picture.szTexture, picture.fLeft, picture.fTop, picture.fRight,
                      picture.fBottom);
    }
    if (m_PolicePicture.Load(POLICE_PICTURE, g_Config.screenwidth, g_Config.screenheight) != 0) {
        g_Console.Printf("HUD: %s cannot be loaded", POLICE_PICTURE);
    }
}

void Panel::Release() {
    for (strHudLabel &label : m_Labels) {
        label.rect.Release();
        label.bUsed = false;
    }
    // The map comes from BuildTrackMap and not from Init, so after a Release it takes another
    // BuildTrackMap to get it back.
    m_pTrackMap = nullptr;
    for (const strHudPicture &picture : Pictures()) {
        picture.pRect->Release();
    }
    m_pGraphVB = nullptr;
    m_PolicePicture.Release();
}

void Panel::Update() {
    m_fFrameTime = g_Engine.GetFrameTime();
    UpdateLabels();
}

// Floating labels

void Panel::CreateLabel(const char *szTexture, const DV *pvPoint) {
    if (!pvPoint || !szTexture) {
        return;
    }
    // The first slot not in use. With all 64 taken the search returns the end and the new label is
    // dropped; no older one is pushed out.
    strHudLabel *pFree = std::ranges::find(m_Labels, false, &strHudLabel::bUsed);
    if (pFree == std::end(m_Labels)) {
        return;
    }
    // World to view to clip space, with the point as a row vector. The result is used once: the
    // label keeps this screen position and does not follow the point when the camera moves.
    const plat::Vec4 vClip =
        plat::Vec4(*pvPoint, 1.0f) * g_Camera.GetView() * g_Camera.GetProjection();
    if (vClip.w <= LABEL_NEAREST_DEPTH) {
        return;
    }
    // The size given here is provisional, as PlaceLabel sets the real one below. The slot is
    // marked used after this succeeds, so a missing texture leaves it free.
    if (!CreateHudRect(&pFree->rect, szTexture, 0.0f, 0.0f, HUD_LABEL_SIZE, HUD_LABEL_SIZE)) {
        return;
    }
    const float fHalfWidth = LAYOUT_WIDTH / 2.0f * g_Config.sx;
    const float fHalfHeight = LAYOUT_HEIGHT / 2.0f * g_Config.sy;
    pFree->bUsed = true;
    pFree->fLife = 1.0f;
    // Dividing by w gives -1..1 across the screen. At scale 1, x = 5, y = 5 and w = 10 land at 512
    // + 256 = 768 and 384 - 192 = 192; y is subtracted because it points up in clip space and down
    // on the screen.
    pFree->fX = fHalfWidth + fHalfWidth / vClip.w * vClip.x;
    pFree->fY = fHalfHeight - fHalfHeight / vClip.w * vClip.y;
    PlaceLabel(pFree);
}

void Panel::UpdateLabels() {
    for (strHudLabel &label : m_Labels) {
        if (!label.bUsed) {
            continue;
        }
        label.fLife -= LABEL_FADE_RATE * m_fFrameTime;
        // Tested before PlaceLabel, which turns the life into an unsigned alpha and so must not be
        // given a negative one.
        if (label.fLife <= 0.0f) {
            label.rect.Release();
            label.bUsed = false;
            continue;
        }
        PlaceLabel(&label);
    }
}

// It grows from 24 to 120 units while it fades out.
void Panel::PlaceLabel(strHudLabel *pLabel) {
    // At half its life a label reaches 0.5 * 96 + 24 = 72 units each way from its point.
    const float fHalf = (1.0f - pLabel->fLife) * LABEL_GROWTH + LABEL_SMALLEST;
    pLabel->rect.SetRect(pLabel->fX - fHalf * g_Config.sx, pLabel->fY - fHalf * g_Config.sy,
                         pLabel->fX + fHalf * g_Config.sx, pLabel->fY + fHalf * g_Config.sy);
    const auto dwAlpha = static_cast<uint32_t>(pLabel->fLife * 255.0f);
    // Alpha goes in the top byte over white: a life of 0.5 gives 127, so 0x7fffffff.
    pLabel->rect.SetColor(dwAlpha << 24 | 0x00ffffff);
}

void Panel::DrawLabels() const {
    for (const strHudLabel &label : m_Labels) {
        if (label.bUsed) {
            label.rect.Draw(true);
        }
    }
}

// The frames-per-second graph

void Panel::PushGraphSample(float fValue) {
    // Drops the oldest sample and moves the rest down, so index 0 is the oldest and the newest is
    // drawn at the right end.
    std::shift_left(std::begin(m_fGraph), std::end(m_fGraph), 1);
    m_fGraph[GRAPH_SAMPLES - 1] = fValue;
    m_fLatestSample = fValue;
}

void Panel::DrawGraph() {
    const float fLargest = *std::max_element(std::begin(m_fGraph), std::end(m_fGraph));
    if (fLargest <= GRAPH_VISIBLE_SAMPLE || !m_pGraphVB || !g_pD3DInterface) {
        return;
    }
    // With the scale at its least, 20, a sample of 10 draws 32 units high, half of the graph.
    const float fScale = std::max(fLargest, GRAPH_SMALLEST_SCALE);
    const auto pointOf = [&](int i) {
        const float fX = (GRAPH_LEFT + static_cast<float>(i) * GRAPH_STEP) * g_Config.sx;
        const float fY = (GRAPH_BOTTOM - GRAPH_HEIGHT * m_fGraph[i] / fScale) * g_Config.sy;
        return strGraphVertex{fX, fY, 0.0f, 1.0f, OPAQUE_WHITE};
    };
    std::span<strGraphVertex> vertices = m_pGraphVB->Lock<strGraphVertex>();
    for (int i = 0; i < GRAPH_SAMPLES; ++i) {
        vertices[2 * i] = pointOf(i);
        // A line list takes two vertices a line, so inner samples are written twice, as the end of
        // one line and the start of the next. The last line has no next sample; the min keeps the
        // index at 199 and gives it zero length.
        vertices[2 * i + 1] = pointOf(std::min(i + 1, GRAPH_SAMPLES - 1));
    }
    m_pGraphVB->Unlock();

    gfx::Device &device = *g_pD3DInterface;
    // Copies, not references: the edits below would otherwise change the saved values too. Just
    // the render states and the world matrix are put back; the program, texture, vertex format and
    // stream stay as set here.
    const gfx::RenderStates savedRender = device.GetState().render;
    const plat::Mat4 savedWorld = device.GetState().transforms.matWorld;
    device.EditRenderStates().bLighting = false;
    device.EditRenderStates().bZEnable = false;
    device.EditTransforms().matWorld = plat::Mat4();
    device.SetProgram(nullptr);
    device.SetTexture(0, nullptr);
    device.SetFvf(GRAPH_FVF);
    device.SetStreamSource(m_pGraphVB.Get(), GRAPH_VERTEX_BYTES);
    device.DrawPrimitive(gfx::Primitive::LineList, 0, GRAPH_SAMPLES);
    device.EditRenderStates() = savedRender;
    device.EditTransforms().matWorld = savedWorld;

    char szSample[64];
    std::snprintf(szSample, sizeof(szSample), "%f", m_fLatestSample);
    g_TTFontMgr.DrawTextScaled(szSample, GRAPH_LEFT, GRAPH_TEXT_Y, OPAQUE_WHITE, false, false);
}

// The fade and the frame

void Panel::DrawFade() {
    if (m_fFade > 0.0f && g_pD3DInterface) {
        // The real screen size in pixels, so that the black reaches every edge whatever the
        // interface scale is.
        m_FadeRect.SetRect(0.0f, 0.0f, static_cast<float>(g_Config.screenwidth),
                           static_cast<float>(g_Config.screenheight));
        // Only the alpha byte is set, which leaves the colour black. The min lets a fade above 1
        // hold full black: 1.5 unclamped would give 382, whose top bit is lost in the shift, and
        // the screen would be half dark.
        m_FadeRect.SetColor(static_cast<uint32_t>(std::min(m_fFade, 1.0f) * 255.0f) << 24);
        m_FadeRect.BeginDraw(false);
        m_FadeRect.Draw(true);
        m_FadeRect.EndDraw();
    }
    // Falls by 1 a second of frame time, even when there is no device to draw with.
    m_fFade = std::max(m_fFade - m_fFrameTime, 0.0f);
}

void Panel::Render() {
    RenderState(ReadRaceState());
}

void Panel::RenderState(const strHudRaceState &state) {
    // Nothing below runs once the race is over, so the flash and the fade stop counting here as
    // well.
    if (state.bRaceOver) {
        return;
    }
    m_fTimeFlash -= m_fFrameTime;
    // Metres a second to kilometres an hour: 10 becomes 36.
    m_fSpeedKmh = state.fSpeed * 3.6f;
    // Drawn first, so the HUD's pictures go over the black and not under it.
    if (m_fFade > 0.0f) {
        DrawFade();
    }

    // Opens the batch for the calls down to EndDraw. DrawFade has a pair of its own and is
    // finished by now; DrawGraph sets up the device itself and waits until this pair is closed.
    m_Speedometer.BeginDraw(false);
    DrawCountdown(state);
    DrawSpeedometer(state);
    DrawWrongWay(state);
    DrawLabels();
    DrawPickupIcons(state);
    if (state.bMinimap) {
        DrawMinimap(state);
    }
    m_Speedometer.EndDraw();

    DrawRaceStatus(state);
    DrawGraph();
}
