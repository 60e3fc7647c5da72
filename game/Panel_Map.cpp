// The track map, painted once a race along the player's path, and the minimap: a window of it
// round the player, turned so that the player's heading points up.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/Panel.h"
#include "game/Player.h"
#include "game/TrackList.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "render/D3DMain.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Geometry.h"
#include "shell/Orientation.h"
#include "world/BezierMgr.h"

namespace {

// A quarter of a texel (1.5625 / 4), so that neighbouring bands overlap and leave no gaps between
// them.
constexpr double PATH_STEP = 0.390625;
constexpr float BAND_HALF_WIDTH = 8.0f;
constexpr float BAND_STEP = 0.25f;
constexpr float ROAD_EDGE = 1.1f;
constexpr float MAP_CENTRE_TEXEL = TRACK_MAP_SIZE / 2.0f;
// Points off the map are clamped into its border, and texels 1022 and 1023 are never painted.
constexpr float LOWEST_TEXEL = 1.0f, HIGHEST_TEXEL = 1023.0f;
constexpr int FIRST_UNPAINTED_TEXEL = 1022;

constexpr float MINIMAP_LEFT = -10.0f, MINIMAP_TOP = 558.0f;
constexpr float MINIMAP_RIGHT = 210.0f, MINIMAP_BOTTOM = 778.0f;
constexpr float MINIMAP_CENTRE_X = 100.0f, MINIMAP_CENTRE_Y = 668.0f;
// Cut from each side by the viewport, which leaves 156 of the 220 units. The square covers a
// circle of radius 110 at any angle, and the window's corners are 78 * 1.414 = 110.3 from the
// centre, so turning hardly bares them.
constexpr float MINIMAP_INSET = 32.0f;
// 1 / 1600, the width of the track map in world units. It must agree with TRACK_MAP_SIZE and
// TRACK_MAP_UNITS_PER_TEXEL, or the minimap would show another place than the one painted.
constexpr float MINIMAP_WORLD_TO_UV = 1.0f / 3.125f / 512.0f;
constexpr float MINIMAP_HALF_WINDOW_UV = 0.1f; // 320 world units across
constexpr float MINIMAP_MARKER_HALF = 8.0f;
// World units to a pixel of the map's square: the window across its side.
constexpr float MINIMAP_UNITS_PER_PIXEL =
    2.0f * MINIMAP_HALF_WINDOW_UV / MINIMAP_WORLD_TO_UV / (MINIMAP_RIGHT - MINIMAP_LEFT);
// In layout units, about 145 world units. The viewport cuts markers off sooner towards the sides
// than towards the corners.
constexpr float MINIMAP_MARKER_REACH = 100.0f;
constexpr uint32_t PLAYER_MARKER_COLOR = 0xff00ff00;
constexpr uint32_t OPPONENT_MARKER_COLOR = 0xffff0000;
constexpr uint32_t BIRD_MARKER_COLOR = 0xffffffa0;

// World 0 is texel 512 and world 100 is 64 + 512 = 576. World 900 would be 1088 and is clamped to
// 1023, which PaintTrackMap then skips; a point far off the other side ends in texel 1. The clamp
// comes before the cast, so the value always fits an int.
int TexelOf(float fWorld) {
    const float fTexel = fWorld / TRACK_MAP_UNITS_PER_TEXEL + MAP_CENTRE_TEXEL;
    return static_cast<int>(std::clamp(fTexel, LOWEST_TEXEL, HIGHEST_TEXEL));
}

void WriteTexel(std::span<std::byte> pixels, int iRow, int iColumn, uint32_t dwColor) {
    // Rows are taken to be exactly 1024 texels of 4 bytes, with no padding. Nothing is checked
    // here: row and column must already be within the map.
    const size_t uOffset = (static_cast<size_t>(iRow) * TRACK_MAP_SIZE + iColumn) * 4;
    std::memcpy(pixels.data() + uOffset, &dwColor, sizeof(dwColor));
}

// A corner of the layout turned by the angle about the point, in pixels.
void TurnCorner(float fX, float fY, float fCentreX, float fCentreY, float c, float s, float *pfOutX,
                float *pfOutY) {
    *pfOutX = c * fX - s * fY + fCentreX - c * fCentreX + s * fCentreY;
    *pfOutY = s * fX + c * fY + fCentreY - s * fCentreX - c * fCentreY;
}

} // namespace

void Panel::BuildTrackMap() {
    // Dropped first, so that an early return leaves no map instead of the previous track's.
    m_pTrackMap = nullptr;
    const strTrack *pTrack = g_TrackList.GetCurrent();
    const bool bArena = pTrack && pTrack->bArena;
    // The player's start path must be set before this call. An arena may do without a path, as
    // nothing is painted on its map; any other track needs at least one unit of it.
    const double dLength = g_BezierMgr.GetPathLength(g_Player.m_szStartPath);
    if (!bArena && dLength < 1.0) {
        g_Console.Print("Nie ma Beziera");
        return;
    }
    if (g_pD3DInterface) {
        m_pTrackMap = g_pD3DInterface->CreateTexture(
            "Panel track map", {.iWidth = TRACK_MAP_SIZE, .iHeight = TRACK_MAP_SIZE});
    }
    // Also taken when there is no device, since the reference was cleared above.
    if (!m_pTrackMap) {
        g_Console.Print("Nie stworzono mapy!");
        return;
    }
    gfx::Surface &surface = *m_pTrackMap->GetSurface(0);
    const std::span<std::byte> pixels = surface.Lock();
    // Every texel is filled, because the painting below touches just those near the path.
    for (int iTexel = 0; iTexel < TRACK_MAP_SIZE * TRACK_MAP_SIZE; ++iTexel) {
        std::memcpy(pixels.data() + size_t(iTexel) * 4, &TRACK_MAP_BACKGROUND, 4);
    }
    // An arena's map is a plain dark square.
    if (!bArena) {
        PaintTrackMap(g_Player.m_szStartPath, dLength, pixels);
    }
    // The span points into the locked surface, so all painting has to be done by now.
    surface.Unlock();
}

// A 16-unit band across the path every 0.39 units, its outer 1.1 units on each side the edge.
void Panel::PaintTrackMap(const char *szPath, double dLength, std::span<std::byte> pixels) {
    for (double t = 0.0; t < dLength; t += PATH_STEP) {
        DV vPoint{}, vDirection{};
        g_BezierMgr.GetPointAtDistance(szPath, t, &vPoint, &vDirection);
        // Flattened so that the band is laid level across the path, at full width on slopes too.
        vDirection.y = 0.0f;
        const float fLength = plat::Length(vDirection);
        // A direction that was straight up or down has no length left; dividing by 1 keeps it zero
        // and avoids a division by zero.
        vDirection = vDirection / (fLength > 0.0f ? fLength : 1.0f);
        EOrientation orientation;
        orientation.InitFromForward(&vDirection);
        const DV vA = vPoint - BAND_HALF_WIDTH * orientation.m_vRight;
        const DV vB = vPoint + BAND_HALF_WIDTH * orientation.m_vRight;
        const float fBand = plat::Length(vB - vA);
        // Steps of 0.25 units are 0.16 of a texel, so a band has no holes; many samples fall into
        // the same texel and the last one written stays.
        for (float s = 0.0f; s < fBand; s += BAND_STEP) {
            const DV vQ = vA + (vB - vA) / fBand * s;
            const int iColumn = TexelOf(vQ.x), iRow = TexelOf(vQ.z);
            if (iColumn >= FIRST_UNPAINTED_TEXEL || iRow >= FIRST_UNPAINTED_TEXEL) {
                continue;
            }
            // On a 16-unit band the sample at 1.0 is edge, 1.25 to 14.75 are road and 15.0 is edge
            // again. Where the path crosses itself, the later band paints over the earlier one,
            // edges included.
            const bool bRoad = s > ROAD_EDGE && s < fBand - ROAD_EDGE;
            WriteTexel(pixels, iRow, iColumn, bRoad ? TRACK_MAP_ROAD : TRACK_MAP_ROAD_EDGE);
        }
    }
}

void Panel::DrawMinimap(const strHudRaceState &state) {
    if (!g_pD3DInterface) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    const float sx = g_Config.sx, sy = g_Config.sy;
    const gfx::Viewport saved = device.GetViewport();
    gfx::Viewport window = saved;
    // The viewport clips the turned square and the markers to x 22 to 178 of the layout, just
    // inside the frame picture's 18 to 182.
    window.iX = static_cast<int>((MINIMAP_LEFT + MINIMAP_INSET) * sx);
    window.iY = static_cast<int>((MINIMAP_TOP + MINIMAP_INSET) * sy);
    window.iWidth = static_cast<int>((MINIMAP_RIGHT - MINIMAP_LEFT - 2.0f * MINIMAP_INSET) * sx);
    window.iHeight = static_cast<int>((MINIMAP_BOTTOM - MINIMAP_TOP - 2.0f * MINIMAP_INSET) * sy);
    device.SetViewport(window);

    // The same mapping as TexelOf, as a fraction of the texture: x = 400 gives 0.75, where the
    // texel is 768 of 1024.
    const float fU = state.vPosition.x * MINIMAP_WORLD_TO_UV + 0.5f;
    const float fV = state.vPosition.z * MINIMAP_WORLD_TO_UV + 0.5f;
    DV vHeading(-state.vForward.x, 0.0f, -state.vForward.z);
    const float fHeadingLength = plat::Length(vHeading);
    // Guards against a heading with no horizontal part, which would divide by zero.
    vHeading = vHeading / (fHeadingLength > 0.0f ? fHeadingLength : 1.0f);
    const float fAngle = -GetHeadingAngle(&vHeading);
    // The markers get the same pair, so that they turn exactly with the map.
    const float c = std::cos(fAngle), s = std::sin(fAngle);

    const float fCentreX = MINIMAP_CENTRE_X * sx, fCentreY = MINIMAP_CENTRE_Y * sy;
    const float fSquare[4][2] = {{MINIMAP_LEFT * sx, MINIMAP_TOP * sy},
                                 {MINIMAP_RIGHT * sx, MINIMAP_TOP * sy},
                                 {MINIMAP_RIGHT * sx, MINIMAP_BOTTOM * sy},
                                 {MINIMAP_LEFT * sx, MINIMAP_BOTTOM * sy}};
    float fQuad[8];
    for (int i = 0; i < 4; ++i) {
        TurnCorner(fSquare[i][0], fSquare[i][1], fCentreX, fCentreY, c, s, &fQuad[2 * i],
                   &fQuad[2 * i + 1]);
    }
    // Left samples east of the player and right west: the map is seen from below.
    m_Minimap.SetQuad(fQuad, fU + MINIMAP_HALF_WINDOW_UV, fU - MINIMAP_HALF_WINDOW_UV,
                      fV - MINIMAP_HALF_WINDOW_UV, fV + MINIMAP_HALF_WINDOW_UV, 1.0f);
    if (m_Minimap.IsCreated()) {
        // m_Minimap was created with a picture of its own, so the track map has to be set by hand.
        // It may be null if BuildTrackMap gave up.
        device.SetTexture(0, m_pTrackMap.Get());
        m_Minimap.Draw(false);
    }

    const float fHalf = MINIMAP_MARKER_HALF;
    // The player and the opponents share this rectangle, so colour and position are set before
    // each draw. The player sits at the centre of the turn and needs no turning.
    m_EnemyMarker.SetColor(PLAYER_MARKER_COLOR);
    m_EnemyMarker.SetRect(fCentreX - fHalf * sx, fCentreY - fHalf * sy, fCentreX + fHalf * sx,
                          fCentreY + fHalf * sy);
    m_EnemyMarker.Draw(true);
    // The count is capped to the size of the array, since RenderState can be given a state that
    // ReadRaceState did not fill.
    for (int i = 0; i < std::min(state.iOpponents, MAX_HUD_CARS); ++i) {
        DrawMinimapMarker(&m_EnemyMarker, OPPONENT_MARKER_COLOR, state.opponents[i], state, c, s);
    }
    if (state.bArena) {
        for (int i = 0; i < std::min(state.iBirds, MAX_HUD_BIRDS); ++i) {
            DrawMinimapMarker(&m_AnimalMarker, BIRD_MARKER_COLOR, state.birds[i], state, c, s);
        }
    }

    // Put back before the frame is drawn: the frame is wider than the window and would lose its
    // border. Drawn last, it also covers the map's cut edge.
    device.SetViewport(saved);
    m_MinimapFrame.Draw(true);
}

// Within 100 units of the centre on the screen, over the map's texel of its point: before it
// turns, the map's square has +x to the left of the player and +z below, and so has the marker,
// which then turns with it.
void Panel::DrawMinimapMarker(ERect *pRect, uint32_t dwColor, const strHudMarker &marker,
                              const strHudRaceState &state, float fCos, float fSin) {
    const float sx = g_Config.sx, sy = g_Config.sy;
    // One pixel is 320 / 220, about 1.45 world units, at scale 1. An opponent 80 units towards +x
    // is placed 55 pixels left of the centre, and one 80 units towards +z 55 pixels below it.
    const float dx = -(marker.fX - state.vPosition.x) * sx / MINIMAP_UNITS_PER_PIXEL;
    const float dy = (marker.fZ - state.vPosition.z) * sy / MINIMAP_UNITS_PER_PIXEL;
    // Turning about the centre does not change the distance, so far markers can be dropped before
    // their corners are worked out.
    if (std::sqrt(dx * dx + dy * dy) > MINIMAP_MARKER_REACH * sx) {
        return;
    }
    const float fCentreX = MINIMAP_CENTRE_X * sx, fCentreY = MINIMAP_CENTRE_Y * sy;
    // The horizontal scale serves both sides, so the marker stays square when the two scales
    // differ.
    const float fHalf = MINIMAP_MARKER_HALF * sx;
    const float fLeft = fCentreX + dx - fHalf, fRight = fCentreX + dx + fHalf;
    const float fTop = fCentreY + dy - fHalf, fBottom = fCentreY + dy + fHalf;
    const float fSquare[4][2] = {
        {fLeft, fTop}, {fRight, fTop}, {fRight, fBottom}, {fLeft, fBottom}};
    float fQuad[8];
    for (int i = 0; i < 4; ++i) {
        // Turned about the map's centre and not the marker's own, which carries the marker round
        // with the map.
        TurnCorner(fSquare[i][0], fSquare[i][1], fCentreX, fCentreY, fCos, fSin, &fQuad[2 * i],
                   &fQuad[2 * i + 1]);
    }
    pRect->SetColor(dwColor);
    pRect->SetQuad(fQuad, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    pRect->Draw(true);
}
