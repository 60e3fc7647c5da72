// The HUD's race pictures and texts: the countdown, the speedometer, the wrong-way arrow, the
// pickups held and the status panel with the clock, the place, the laps and the money.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "game/Panel.h"
#include "game/RaceCarMgr.h"
#include "render/Font.h"
#include "shell/Config.h"
#include "shell/Numbers.h"

namespace {

constexpr float KMH_PER_MPS = 3.6f;

// The needle turns 1.8 x 0.03141593 radians a km/h from -0.7 pi, and trembles at its stop.
constexpr float NEEDLE_RADIANS_PER_KMH = 1.8f * 0.03141593f;
// From rest to the stop the needle turns 3.33 + 2.199 = 5.529 radians, which it reaches at about
// 97.8 km/h, or 27.2 m/s; beyond that the dial tells no speeds apart.
constexpr float NEEDLE_AT_REST = -2.1991149708628654f;
constexpr float NEEDLE_STOP = 3.33f;
constexpr float NEEDLE_TREMBLE = 0.05f;
constexpr float NEEDLE_CENTRE_X = 908.0f, NEEDLE_CENTRE_Y = 672.0f, NEEDLE_HALF = 96.0f;

// Places and sizes are in layout units; g_Config.sx and g_Config.sy turn them into pixels only
// where a picture or text is placed.
constexpr float COUNTDOWN_X = 512.0f, COUNTDOWN_Y = 280.0f;
// These are half sizes, so the picture grows from 128 to 384 units a side.
constexpr float COUNTDOWN_SMALLEST = 64.0f, COUNTDOWN_GROWTH = 128.0f;
constexpr uint32_t COUNTDOWN_RED = 0xff0000, COUNTDOWN_GREEN = 0x00ff00;

// The arrow shows after a second of driving more than about 104.5 degrees off the track.
constexpr float WRONG_WAY_LIMIT = 2.0f;
constexpr double WRONG_WAY_FROM_PROGRESS = 4.0;
constexpr float WRONG_WAY_DELAY = 1.0f;

constexpr float PICKUP_LEFT = 400.0f, PICKUP_SIZE = 64.0f;
constexpr float PICKUP_ROW_HIGH = 634.0f, PICKUP_ROW_LOW = 680.0f;
constexpr float FORBIDDEN_LEFT = 300.0f;
constexpr float POWER_UP_SHOWN = 0.01f;

constexpr float STATUS_TEXT_SIZE = 24.0f;
constexpr uint32_t STATUS_COLOR = 0xfffbf5e1, STATUS_FLASH_COLOR = 0xffff0000;
constexpr float CLOCK_Y = 42.0f;
constexpr float CLOCK_MINUTES_X = 860.0f, CLOCK_SECONDS_X = 896.0f, CLOCK_HUNDREDTHS_X = 932.0f;
constexpr float PLACE_X = 880.0f, PLACE_Y = 132.0f, LAPS_Y = 222.0f;
constexpr float MONEY_X = 970.0f, MONEY_Y = 312.0f;
constexpr float MONEY_SHOWN_SECONDS = 5.0f;

// Only the position is scaled here; the size goes to the font as it stands. DrawRaceStatus makes
// these calls between the font's BeginRender and EndRender.
void DrawStatusText(const char *szText, float fX, float fY, uint32_t dwColor, bool bRight) {
    g_Font.DrawText(szText, fX * g_Config.sx, fY * g_Config.sy, dwColor, STATUS_TEXT_SIZE, 0, false,
                    bRight);
}

// A square of the layout round a point, in pixels.
void PlaceSquare(ERect *pRect, float fX, float fY, float fHalf) {
    // With unequal scales the square becomes a rectangle on the screen, still centred on the
    // scaled point: at sx 2 and sy 1.5 a half size of 64 covers 256 by 192 pixels.
    pRect->SetRect((fX - fHalf) * g_Config.sx, (fY - fHalf) * g_Config.sy,
                   (fX + fHalf) * g_Config.sx, (fY + fHalf) * g_Config.sy);
}

// Shared by the pictures and the texts, so that the points picture and its number come and go
// together. A sum of 0 stays hidden even right after a knock.
bool ShowsMoney(const strHudRaceState &state) {
    return state.iMoney != 0 && state.fTimeSinceKnock < MONEY_SHOWN_SECONDS;
}

} // namespace

void Panel::DrawCountdown(const strHudRaceState &state) {
    // The index below relies on this test: a negative count would read before the array, and one
    // above HUD_START_PICTURES past its end.
    if (state.iCountdown < 0 || state.iCountdown >= HUD_START_PICTURES) {
        return;
    }
    // 3, 2 and 1 show their numbers, 0 the flag.
    ERect &picture = state.iCountdown == 0 ? m_StartPictures[HUD_START_PICTURES - 1]
                                           : m_StartPictures[state.iCountdown - 1];
    // The clamp keeps the alpha within 0 to 255; a fraction above 1 would make it negative, and
    // converting that to uint32_t is undefined.
    const float f = std::clamp(state.fCountdownFraction, 0.0f, 1.0f);
    // One fraction both grows and fades the picture: at 0.5 the half size is 64 + 64 = 128 and the
    // alpha 127, at 1 it is largest and wholly transparent.
    const float fHalf = COUNTDOWN_GROWTH * f + COUNTDOWN_SMALLEST;
    PlaceSquare(&picture, COUNTDOWN_X, COUNTDOWN_Y, fHalf);
    const auto dwAlpha = static_cast<uint32_t>((1.0f - f) * 255.0f);
    picture.SetColor(dwAlpha << 24 | (state.iCountdown > 0 ? COUNTDOWN_RED : COUNTDOWN_GREEN));
    picture.Draw(true);
}

void Panel::DrawSpeedometer(const strHudRaceState &state) {
    if (state.bMenuActive) {
        return;
    }
    m_Speedometer.Draw(true);
    // The absolute value lets reversing turn the needle up as well. At 10 m/s the angle is 36 *
    // 0.05655 - 2.199 = -0.163 radians.
    float fAngle = std::fabs(state.fSpeed * KMH_PER_MPS) * NEEDLE_RADIANS_PER_KMH + NEEDLE_AT_REST;
    if (fAngle > NEEDLE_STOP) {
        // A new random amount each frame is what makes the needle shake.
        fAngle = NEEDLE_STOP - RandomFloat(NEEDLE_TREMBLE);
    }
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    const float fCorners[4][2] = {{-NEEDLE_HALF, -NEEDLE_HALF},
                                  {NEEDLE_HALF, -NEEDLE_HALF},
                                  {NEEDLE_HALF, NEEDLE_HALF},
                                  {-NEEDLE_HALF, NEEDLE_HALF}};
    float fQuad[8];
    for (int i = 0; i < 4; ++i) {
        const float dx = fCorners[i][0], dy = fCorners[i][1];
        // Each corner is turned about the centre in layout units and scaled afterwards. Scaling
        // first would skew the needle wherever sx and sy differ.
        fQuad[2 * i] = (NEEDLE_CENTRE_X + dx * c - dy * s) * g_Config.sx;
        fQuad[2 * i + 1] = (NEEDLE_CENTRE_Y + dx * s + dy * c) * g_Config.sy;
    }
    m_SpeedNeedle.SetQuad(fQuad, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    m_SpeedNeedle.Draw(true);
}

void Panel::DrawWrongWay(const strHudRaceState &state) {
    if (state.bArena) {
        return;
    }
    // With vForward of length 1 the squared length of the sum is 5 + 4 cos(angle): the sum is 3
    // long when facing along the track, 1 when facing against it, and 2 at a cosine of -0.25.
    const DV vSum = state.vForward + 2.0f * plat::Normalize(state.vTrackDirection);
    // A single frame facing the right way starts the wait again, so short slides do not add up to
    // an arrow. Near the start of the path the arrow is held back altogether.
    if (plat::Length(vSum) > WRONG_WAY_LIMIT || state.dPathProgress < WRONG_WAY_FROM_PROGRESS) {
        m_fWrongWayTime = 0.0f;
        return;
    }
    m_fWrongWayTime += m_fFrameTime;
    if (m_fWrongWayTime >= WRONG_WAY_DELAY) {
        m_WrongWay.Draw(true);
    }
}

void Panel::DrawPickupIcons(const strHudRaceState &state) {
    const float fTop = state.bPickupRowLow ? PICKUP_ROW_LOW : PICKUP_ROW_HIGH;
    const float sx = g_Config.sx, sy = g_Config.sy;
    for (int i = 0; i < HUD_PICKUP_ICONS; ++i) {
        if (state.fPowerUps[i] <= POWER_UP_SHOWN) {
            continue;
        }
        // An icon's place follows from its index, so a pickup that is not held leaves a gap: icon
        // 2 stands at 400 + 2 * 64 = 528 whether or not 0 and 1 show.
        const float fLeft = PICKUP_LEFT + PICKUP_SIZE * static_cast<float>(i);
        m_PickupIcons[i].SetRect(fLeft * sx, fTop * sy, (fLeft + PICKUP_SIZE) * sx,
                                 (fTop + PICKUP_SIZE) * sy);
        m_PickupIcons[i].Draw(true);
    }
    // The reset key is refused while it shows.
    if (state.fRespawnCooldown > 0.0f) {
        m_Forbidden.SetRect(FORBIDDEN_LEFT * sx, fTop * sy, (FORBIDDEN_LEFT + PICKUP_SIZE) * sx,
                            (fTop + PICKUP_SIZE) * sy);
        m_Forbidden.Draw(true);
    }
}

void Panel::DrawRaceStatusPictures(const strHudRaceState &state) {
    // This BeginDraw and the EndDraw below bracket the whole batch, the other pictures included; a
    // return between them would leave the batch open.
    m_StatusTime.BeginDraw(false);
    m_StatusTime.Draw(true);
    // Place and birds share one spot on the panel, and opponents win over the arena.
    // DrawRaceStatus has to choose in the same order, or the text would not fit its picture.
    if (state.bWithOpponents) {
        m_StatusPlace.Draw(true);
    } else if (state.bArena) {
        m_StatusHens.Draw(true);
    }
    if (state.bLaps) {
        m_StatusLaps.Draw(true);
    }
    if (ShowsMoney(state)) {
        m_StatusPoints.Draw(true);
    }
    m_StatusTime.EndDraw();
}

void Panel::DrawRaceStatus(const strHudRaceState &state) {
    // The pictures go first so that the texts land on top of them.
    DrawRaceStatusPictures(state);

    char szMinutes[RACE_TIME_PART], szSeconds[RACE_TIME_PART];
    char szHundredths[RACE_TIME_PART];
    // A race against time shows the seconds left, any other the time gone by.
    SplitRaceTime(state.bTimeLimited ? state.fTimeLeft : state.fRaceClock, szMinutes, szSeconds,
                  szHundredths);
    const uint32_t dwClock = m_fTimeFlash > 0.0f ? STATUS_FLASH_COLOR : STATUS_COLOR;

    g_Font.BeginRender();
    // Minutes, seconds and hundredths each have a fixed place, so a change in the width of one
    // does not shift the others.
    DrawStatusText(szMinutes, CLOCK_MINUTES_X, CLOCK_Y, dwClock, false);
    DrawStatusText(szSeconds, CLOCK_SECONDS_X, CLOCK_Y, dwClock, false);
    DrawStatusText(szHundredths, CLOCK_HUNDREDTHS_X, CLOCK_Y, dwClock, false);

    char szText[64];
    if (state.bWithOpponents) {
        std::snprintf(szText, sizeof(szText), "%i / %i", state.iPlace, state.iCompetitors);
        DrawStatusText(szText, PLACE_X, PLACE_Y, STATUS_COLOR, false);
    } else if (state.bArena) {
        std::snprintf(szText, sizeof(szText), "%i / %i", state.iBirdsScared, ARENA_BIRDS_TO_SCARE);
        DrawStatusText(szText, PLACE_X, PLACE_Y, STATUS_COLOR, false);
    }
    if (state.bLaps) {
        std::snprintf(szText, sizeof(szText), "%i / %i", state.iLap, RACE_LAPS);
        DrawStatusText(szText, PLACE_X, LAPS_Y, STATUS_COLOR, false);
    }
    if (ShowsMoney(state)) {
        std::snprintf(szText, sizeof(szText), "%i", state.iMoney);
        // Aligned by its right edge, so that a longer sum grows to the left.
        DrawStatusText(szText, MONEY_X, MONEY_Y, STATUS_COLOR, true);
    }
    g_Font.EndRender();
}
