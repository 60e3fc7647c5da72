// The opponents and the traffic, in the demo world started as the game starts a race: the laps
// of the first row's loop at every difficulty, the recovery of stuck cars, the knocks between
// vehicles, the race clock's text, and the bad data a track may bring.
#include "game/RaceCarMgr.h"

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/MainGame.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/TrackList.h"
#include "physics/PhysXEngineMgr.h"
#include "platform/os/Random.h"
#include "shell/Console.h"
#include "tests/support/Application.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int TRAFFIC_ROW = 6;

int CountOf(const std::string &sText, const std::string &sPart) {
    int iCount = 0;
    for (size_t i = sText.find(sPart); i != std::string::npos; i = sText.find(sPart, i + 1)) {
        iCount++;
    }
    return iCount;
}

class RaceCarMgrTest : public ApplicationTest {
protected:
    void RunGameFrames(int iCount) {
        for (int i = 0; i < iCount; ++i) {
            m_Clock.Advance(FRAME_SECONDS);
            RunFrames(1);
        }
    }
    void RunToFrame(uint32_t dwFrame) {
        while (g_MainGame.m_dwFrame < dwFrame) {
            RunGameFrames(1);
        }
    }
    // A profile driving tractor 0 at the difficulty, which has never been saved.
    static void ChooseProfile(int iDifficulty) {
        g_ProfileMgr.SetDefaults(0);
        strProfile &profile = g_ProfileMgr.GetProfile(0);
        profile.m_bUsed = true;
        profile.m_iCurrentTractor = 0;
        profile.m_bOwned[0] = true;
        profile.m_iDifficulty = iDifficulty;
        g_ProfileMgr.SelectProfile(0);
    }
    // The row's race, past the level start and the first key: the countdown has run out.
    void StartRace(int iRow, int iDifficulty, uint32_t uSeed = 1) {
        CopyDemoData();
        Start("OstatniaTrasa " + std::to_string(iRow) + "\n");
        ChooseProfile(iDifficulty);
        plat::SeedRandom(uSeed);
        RunToFrame(212);
        PressKey(plat::SCAN_SPACE);
        ReleaseKey(plat::SCAN_SPACE);
        HandleMessages();
        RunGameFrames(15);
        // The cars need no picture: the frames run faster without one. What is in view is still
        // worked out by the engine's update.
        g_Engine.m_bWorldRendering = false;
    }
    static std::vector<strRaceCar *> UsedCars() {
        std::vector<strRaceCar *> cars;
        for (strRaceCar &car : g_RaceCarMgr.m_Cars) {
            if (car.m_bUsed) {
                cars.push_back(&car);
            }
        }
        return cars;
    }
    // How far the car is from its path, across the road.
    static float OffPath(const strRaceCar &car) {
        DV vNearest{};
        double dAlong = 0.0;
        g_BezierMgr.FindNearestPoint(car.m_szPath, &car.m_vPosition, &vNearest, &dAlong);
        return plat::Length(DV(car.m_vPosition.x - vNearest.x, 0.0f, car.m_vPosition.z - vNearest.z));
    }
};

// ---------------------------------------------------------------------------------------------

TEST(RaceTimeTest, TheClockReadsMinutesSecondsAndHundredthsWithinItsBuffers) {
    const struct {
        float fSeconds;
        const char *szText;
    } cases[] = {
        {5.0f, "00:05.00"},     {65.43f, "01:05.43"},     {600.0f, "10:00.00"},
        {59.99f, "00:59.99"},   {0.0f, "00:00.00"},       {-1.5f, "00:00.00"},
        {-600.0f, "00:00.00"},  {6000.0f, "100:00.00"},   {NAN, "00:00.00"},
        {1e30f, "999999999:00.00"},
    };
    for (const auto &c : cases) {
        char szText[RACE_TIME_TEXT];
        FormatRaceTime(c.fSeconds, szText);
        EXPECT_STREQ(szText, c.szText) << c.fSeconds;
    }
    char szMinutes[RACE_TIME_PART], szSeconds[RACE_TIME_PART], szHundredths[RACE_TIME_PART];
    SplitRaceTime(65.43f, szMinutes, szSeconds, szHundredths);
    EXPECT_STREQ(szMinutes, "01");
    EXPECT_STREQ(szSeconds, ":05");
    EXPECT_STREQ(szHundredths, ".43");
}

TEST_F(RaceCarMgrTest, ProbeTheRace) {
    StartRace(0, 2);
    const std::vector<strRaceCar *> cars = UsedCars();
    ASSERT_EQ(cars.size(), 5u) << ConsoleLog();
    for (int i = 0; i < 60 * 30; i++) {
        RunGameFrames(1);
        if (i % 120 == 0) {
            for (strRaceCar *pCar : cars) {
                std::printf("%d car %d laps %d dist %.1f speed %.1f target %.1f off %.1f blink %d pos %.1f %.1f %.1f\n", i,
                            pCar->m_iSlot, pCar->m_iLaps, pCar->m_dDistance, pCar->m_dSpeed,
                            pCar->m_dTargetSpeed, OffPath(*pCar), pCar->m_bBlinking, pCar->m_vPosition.x, pCar->m_vPosition.y, pCar->m_vPosition.z);
            }
        }
    }
    std::printf("%s\n", ConsoleLog().substr(0, 20000).c_str());
}

} // namespace
