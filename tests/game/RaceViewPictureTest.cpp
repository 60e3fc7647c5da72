// The race as the player sees it, drawn by the whole program on the demo's data: the other
// drivers' tractors in their paint, and the road ahead from the cockpit.
#include <gmock/gmock.h>

#include <cmath>

#include "game/Player.h"
#include "game/RaceCarMgr.h"
#include "render/Camera.h"
#include "shell/Config.h"
#include "shell/Mouse.h"
#include "tests/game/support/RaceTrack.h"
#include "tests/support/Picture.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

class RaceViewPictureTest : public RaceTrackTest {
protected:
    // The row's countdown has begun: the cars wait on the grid, the first of them in view.
    void StartCountdown(int iRow) {
        StartRow(iRow, "ScreenWidth 320\nScreenHeight 240\n", 212);
        PressKey(plat::SCAN_SPACE);
        ReleaseKey(plat::SCAN_SPACE);
        HandleMessages();
        RunGameFrames(20);
    }

    static const strRaceCar *NearestOpponent() {
        const strRaceCar *pNearest = nullptr;
        for (const strRaceCar &car : g_RaceCarMgr.m_Cars) {
            if (car.m_bUsed && car.m_iKind == RACE_CAR_OPPONENT &&
                (!pNearest || car.m_fPlayerDistance < pNearest->m_fPlayerDistance)) {
                pNearest = &car;
            }
        }
        return pNearest;
    }

    // The developer's fly camera, kept above and behind the car and turned to it, holds the car
    // in view wherever the road puts it. The level's own shot of the grid lets go of the camera
    // first: it would hold it over the countdown and the start.
    void FollowWithFlyCamera(const strRaceCar &car, int iFrames) {
        g_Engine.ForceCameraToLook(nullptr, nullptr);
        g_Config.mucha = true;
        for (int i = 0; i < iFrames; ++i) {
            const DV vFrom = car.m_vPosition + DV(0.0f, 3.0f, 0.0f) - car.m_vForward * 6.0f;
            const DV vTo = car.m_vPosition - vFrom;
            g_Mouse.m_State.dYaw = std::atan2(vTo.x, vTo.z);
            g_Mouse.m_State.dPitch = std::atan2(-vTo.y, std::hypot(vTo.x, vTo.z));
            g_Camera.SetPosition(&vFrom);
            RunGameFrames(1);
        }
        const auto [fX, fY] = ProjectToScreen(car.m_vPosition);
        EXPECT_NEAR(fX, 0.5f, 0.1f);
        EXPECT_NEAR(fY, 0.5f, 0.1f);
    }

    static void PaintOpponents(const DV &vColor) {
        for (strRaceCar &car : g_RaceCarMgr.m_Cars) {
            if (car.m_bUsed && car.m_iKind == RACE_CAR_OPPONENT) {
                car.m_hVehicle->m_vPaintColor = vColor;
            }
        }
    }
};

bool Greenish(uint32_t uPixel) {
    const strRgb c = RgbOf(uPixel);
    return c.g > c.r + 30 && c.g > c.b + 30;
}

bool Reddish(uint32_t uPixel) {
    const strRgb c = RgbOf(uPixel);
    return c.r > c.g + 30 && c.r > c.b + 30;
}

// Painted green the opponents' tractors show green, painted red the same pixels show red.
TEST_F(RaceViewPictureTest, TheOpponentsTractorsShowTheirPaint) {
    StartCountdown(ROW_DEMO_LAPS);
    const strRaceCar *pOpponent = NearestOpponent();
    ASSERT_NE(pOpponent, nullptr);
    PaintOpponents(DV(0.1f, 0.9f, 0.1f));
    FollowWithFlyCamera(*pOpponent, 2);
    const strPicture green = ReadPicture();
    PaintOpponents(DV(0.9f, 0.1f, 0.1f));
    FollowWithFlyCamera(*pOpponent, 2);
    const strPicture red = ReadPicture();
    int iPainted = 0;
    for (size_t i = 0; i < green.pixels.size(); ++i) {
        iPainted += Greenish(green.pixels[i]) && Reddish(red.pixels[i]);
    }
    // A pixel green in one picture and red in the other is paint: nothing else changes so.
    EXPECT_GT(iPainted, 5);
    if (HasFailure()) {
        green.Save("opponents_green.png");
        red.Save("opponents_red.png");
    }
}

// From the cockpit the road ahead shows as the chase camera sees it: the driver's own head is
// behind the cockpit's camera, not round it.
TEST_F(RaceViewPictureTest, TheCockpitLooksDownTheRoadAhead) {
    StartCountdown(ROW_DEMO_LAPS);
    for (int i = 0; i < 60 * 4 && !g_Player.m_bRacing; i++) {
        RunGameFrames(1);
    }
    ASSERT_TRUE(g_Player.m_bRacing);
    g_Player.m_Options.iCameraMode = 1;
    RunGameFrames(2);
    const strPicture cockpit = ReadPicture();
    const DV vRoad = g_Player.m_vPosition + g_Player.m_vForward * 12.0f - DV(0.0f, 0.1f, 0.0f);
    const uint32_t uFromCockpit = cockpit.AtWorld(vRoad);
    g_Player.m_Options.iCameraMode = 2;
    RunGameFrames(2);
    const strPicture chase = ReadPicture();
    const uint32_t uFromBehind = chase.AtWorld(vRoad);
    EXPECT_LT(ColorDistance(uFromCockpit, uFromBehind), 60);
    // Below the horizon the picture is not one colour.
    EXPECT_GT(ColorDistance(cockpit.At(0.3f, 0.9f), cockpit.At(0.5f, 0.6f)) +
                  ColorDistance(cockpit.At(0.7f, 0.9f), cockpit.At(0.5f, 0.6f)),
              0);
    if (HasFailure()) {
        cockpit.Save("cockpit.png");
        chase.Save("chase.png");
    }
}

} // namespace
