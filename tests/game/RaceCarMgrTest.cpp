// The opponents and the traffic, in the demo world started as the game starts a race: the laps
// of the first row's loop at every difficulty, the recovery of stuck cars, the knocks between
// vehicles, the race clock's text, and the bad data a track may bring.
#include "game/RaceCarMgr.h"

#include <algorithm>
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
#include "render/Camera.h"
#include "shell/Console.h"
#include "tests/support/Application.h"
#include "tests/support/NullGraphics.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/Object.h"
#include "world/ObjectFlags.h"

namespace {

// The HUD's floating labels alive now; each paid knock makes one where the camera sees it.
int CountHudLabels() {
    int iCount = 0;
    for (int i = 0; i < MAX_HUD_LABELS; ++i) {
        iCount += g_Panel.GetLabel(i).bUsed ? 1 : 0;
    }
    return iCount;
}

using testing::HasSubstr;
using testing::Not;

constexpr int TRAFFIC_ROW = 7;

int CountOf(const std::string &sText, const std::string &sPart) {
    int iCount = 0;
    for (size_t i = sText.find(sPart); i != std::string::npos; i = sText.find(sPart, i + 1)) {
        iCount++;
    }
    return iCount;
}

class RaceCarMgrTest : private NullGraphics, public ApplicationTest {
protected:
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
        return plat::Length(
            DV(car.m_vPosition.x - vNearest.x, 0.0f, car.m_vPosition.z - vNearest.z));
    }
};

// ---------------------------------------------------------------------------------------------

TEST(RaceTimeTest, TheClockReadsMinutesSecondsAndHundredthsWithinItsBuffers) {
    const struct {
        float fSeconds;
        const char *szText;
    } cases[] = {
        {5.0f, "00:05.00"},         {65.43f, "01:05.43"},   {600.0f, "10:00.00"},
        {59.99f, "00:59.99"},       {0.0f, "00:00.00"},     {-1.5f, "00:00.00"},
        {-600.0f, "00:00.00"},      {6000.0f, "100:00.00"}, {NAN, "00:00.00"},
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

TEST_F(RaceCarMgrTest, TheHardestDifficultySetsFiveOpponentsAheadOfThePlayer) {
    StartRace(0, 2);
    const std::vector<strRaceCar *> cars = UsedCars();
    ASSERT_EQ(cars.size(), 5u) << ConsoleLog();
    const double dPlayer = g_Player.m_dPathProgress;
    for (size_t i = 0; i < cars.size(); i++) {
        const strRaceCar &car = *cars[i];
        EXPECT_EQ(car.m_iKind, RACE_CAR_OPPONENT);
        EXPECT_STREQ(car.m_hVehicle->m_pParams->m_szName,
                     ("EnemyTruck" + std::to_string(i)).c_str());
        EXPECT_STREQ(car.m_szPath, "race_loop_a");
        EXPECT_NEAR(car.m_dDistance, dPlayer + 32.0 + 24.0 * static_cast<double>(i), 3.0);
        EXPECT_NE(car.m_pTruck, nullptr);
        EXPECT_TRUE(car.m_bPhysicsOn) << "placed on its first pass, then driven";
        EXPECT_TRUE(car.m_hVehicle->m_bPainted);
    }
    EXPECT_EQ(g_RaceCarMgr.m_iCompetitors, 6);
    EXPECT_EQ(g_RaceCarMgr.m_iPlayerPlace, 6) << "every opponent starts ahead";
}

TEST_F(RaceCarMgrTest, ATrackWithoutOpponentsSetsTwoTrafficCarsOnTheOppositePath) {
    StartRace(TRAFFIC_ROW, 0);
    const std::vector<strRaceCar *> cars = UsedCars();
    ASSERT_EQ(cars.size(), 2u) << ConsoleLog();
    EXPECT_THAT(ConsoleLog(), HasSubstr("Przesuniecie gracza: "));
    for (const strRaceCar *pCar : cars) {
        EXPECT_EQ(pCar->m_iKind, RACE_CAR_TRAFFIC);
        EXPECT_STREQ(pCar->m_szPath, "traffic_back");
        EXPECT_FALSE(pCar->m_bPlayersPath);
    }
    // The player starts at the far end of the opposite path: 180 behind that and 90 further.
    const double dLength = g_BezierMgr.GetPathLength("traffic_back");
    EXPECT_NEAR(cars[0]->m_dLastGoodDistance, dLength - 180.0, 6.0);
    EXPECT_NEAR(cars[1]->m_dLastGoodDistance - cars[0]->m_dLastGoodDistance, 90.0, 0.5);
    EXPECT_EQ(g_RaceCarMgr.m_iPlayerPlace, -1);
    EXPECT_EQ(g_RaceCarMgr.m_iCompetitors, -1);
}

// The whole race of the first row, three laps of the loop, at each difficulty. The player stays
// at the start with its tractor out of the physics world, out of the opponents' way.
class WholeRaceTest : public RaceCarMgrTest, public testing::WithParamInterface<int> {
protected:
    static constexpr int MAX_RACE_FRAMES = 60 * 300;
    // The off-road check's reach: a car further from its path than this has left the road.
    static constexpr float ROAD_REACH = 12.0f;
    // The longest a car may be off the road before its recovery blinks it back.
    static constexpr int MAX_OFF_ROAD_FRAMES = 60 * 3;

    static double Progress(const strRaceCar &car) {
        return car.m_iLaps * car.m_dPathLength + car.m_dDistance;
    }
};

TEST_P(WholeRaceTest, EveryOpponentDrivesItsThreeLapsOnTheRoad) {
    const int iDifficulty = GetParam();
    StartRace(0, iDifficulty, 7);
    g_PhysXEngineMgr.SuspendTruckPhysics(g_Player.m_pTruck);
    const std::vector<strRaceCar *> cars = UsedCars();
    ASSERT_EQ(cars.size(), static_cast<size_t>(3 + iDifficulty)) << ConsoleLog();

    std::vector<int> offRoadFrames(cars.size()), longestOffRoad(cars.size());
    std::vector<int> finishedAt(cars.size(), -1);
    int iFrame = 0;
    for (; iFrame < MAX_RACE_FRAMES; iFrame++) {
        RunGameFrames(1);
        bool bAllFinished = true;
        for (size_t i = 0; i < cars.size(); i++) {
            const strRaceCar &car = *cars[i];
            const bool bOffRoad = !car.m_bBlinking && OffPath(car) > ROAD_REACH;
            offRoadFrames[i] = bOffRoad ? offRoadFrames[i] + 1 : 0;
            longestOffRoad[i] = std::max(longestOffRoad[i], offRoadFrames[i]);
            if (finishedAt[i] < 0 && car.m_iLaps > RACE_LAPS) {
                finishedAt[i] = iFrame;
            }
            bAllFinished = bAllFinished && finishedAt[i] >= 0;
        }
        if (bAllFinished) {
            break;
        }
    }
    for (size_t i = 0; i < cars.size(); i++) {
        EXPECT_GE(finishedAt[i], 0)
            << "car " << i << " ended at lap " << cars[i]->m_iLaps << ", " << cars[i]->m_dDistance;
        EXPECT_LE(longestOffRoad[i], MAX_OFF_ROAD_FRAMES) << "car " << i;
    }
    // Three laps of 504 units in a few minutes: they race, they do not crawl.
    EXPECT_LT(iFrame, 60 * 240) << "the last car took " << iFrame / 60 << " s";
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("nie nad droga")));

    // Every opponent has run past the standing player: last place of all.
    EXPECT_EQ(g_RaceCarMgr.m_iCompetitors, static_cast<int>(cars.size()) + 1);
    EXPECT_EQ(g_RaceCarMgr.m_iPlayerPlace, static_cast<int>(cars.size()) + 1);
    // The player put between the finishers, then level with one: a tie counts for the player.
    std::vector<double> progress;
    for (const strRaceCar *pCar : cars) {
        progress.push_back(Progress(*pCar));
    }
    std::sort(progress.begin(), progress.end());
    const double dLength = g_Player.m_dPathLength;
    for (const double dPlayer : {progress[0] - 1.0, (progress[0] + progress[1]) / 2.0, progress[1],
                                 progress.back() + 1.0}) {
        g_RaceCarMgr.m_iPlayerLap = static_cast<int>(dPlayer / dLength);
        g_Player.m_dPathProgress = dPlayer - g_RaceCarMgr.m_iPlayerLap * dLength;
        g_RaceCarMgr.UpdatePlaces();
        const auto iAhead = std::count_if(progress.begin(), progress.end(),
                                          [&](double d) { return d > dPlayer + 1e-6; });
        EXPECT_EQ(g_RaceCarMgr.m_iPlayerPlace, 1 + iAhead) << dPlayer;
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulty, WholeRaceTest, testing::Values(0, 1, 2));

TEST_F(RaceCarMgrTest, TheSameSeedGivesTheSameRace) {
    const auto race = [&](uint32_t uSeed) {
        StartRace(0, 1, uSeed);
        std::vector<DV> positions;
        for (int i = 0; i < 60 * 12; i++) {
            RunGameFrames(1);
        }
        for (const strRaceCar *pCar : UsedCars()) {
            positions.push_back(pCar->m_vPosition);
        }
        Finish();
        return positions;
    };
    const std::vector<DV> first = race(7);
    const std::vector<DV> second = race(7);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); i++) {
        EXPECT_EQ(first[i].x, second[i].x) << "car " << i;
        EXPECT_EQ(first[i].y, second[i].y) << "car " << i;
        EXPECT_EQ(first[i].z, second[i].z) << "car " << i;
    }
    const std::vector<DV> other = race(8);
    ASSERT_EQ(other.size(), first.size());
    EXPECT_NE(other[0].x, first[0].x) << "another seed, another race";
}

TEST_F(RaceCarMgrTest, RammingTrafficPaysEveryFrameOfTheContactAboveWalkingSpeed) {
    StartRace(TRAFFIC_ROW, 0);
    std::vector<strRaceCar *> cars = UsedCars();
    ASSERT_EQ(cars.size(), 2u);
    strRaceCar &car = *cars[0];
    // The HUD labels a knock only where the camera sees it: behind the player, looking ahead.
    const DV vEye = g_Player.m_vPosition - g_Player.m_vForward * 8.0f + g_Player.m_vUp * 3.0f;
    EOrientation look;
    look.m_vForward = g_Player.m_vForward;
    look.m_vRight = g_Player.m_vRight;
    look.m_vUp = g_Player.m_vUp;
    g_Camera.SetPosition(&vEye);
    g_Camera.SetOrientation(&look);
    g_Camera.UpdateViewMatrix();
    const struct {
        float fPlayerSpeed;
        float fTimeSincePlaced;
        int iMoney; // gained by two contacts
        bool bKnocked;
    } cases[] = {
        {0.5f, 5.0f, 0, false},
        {1.0f, 5.0f, 0, false},
        {2.0f, 5.0f, 200, true},
        {2.0f, 1.0f, 0, false}, // just placed: it ignores every contact
    };
    for (const auto &c : cases) {
        car.m_bKnocked = false;
        car.m_fTimeSincePlaced = c.fTimeSincePlaced;
        car.m_vPosition = g_Player.m_vPosition;
        car.m_fPlayerDistance = 0.0f;
        g_Engine.SetObjectPosition(car.m_hVehicle, &g_Player.m_vPosition, false);
        g_Player.m_fSpeed = c.fPlayerSpeed;
        const int iMoney = g_ProfileMgr.GetCurrentProfile().m_iMoney;
        const int iLabels = CountHudLabels();
        g_RaceCarMgr.TrafficContacts(&car);
        g_RaceCarMgr.TrafficContacts(&car);
        EXPECT_EQ(g_ProfileMgr.GetCurrentProfile().m_iMoney - iMoney, c.iMoney) << c.fPlayerSpeed;
        EXPECT_EQ(CountHudLabels() - iLabels, c.iMoney / 100);
        EXPECT_EQ(car.m_bKnocked, c.bKnocked) << c.fPlayerSpeed;
    }
}

TEST_F(RaceCarMgrTest, KnockedOpponentsGetTheirBonusByWhoIsAhead) {
    StartRace(0, 1);
    std::vector<strRaceCar *> cars = UsedCars();
    ASSERT_GE(cars.size(), 2u);
    strRaceCar &low = *cars[0], &high = *cars[1];
    const DV vAt = low.m_hVehicle->m_vPosition;

    // Two opponents touching: the one further along the path gets the bigger bonus.
    for (const bool bLowBehind : {true, false}) {
        low.m_fBonusSpeed = high.m_fBonusSpeed = 0.0f;
        low.m_fTimeSincePhysicsOn = high.m_fTimeSincePhysicsOn = 2.0f;
        low.m_dPathGap = 0.0;
        low.m_dDistance = bLowBehind ? 10.0 : 30.0;
        high.m_dDistance = 20.0;
        g_Engine.SetObjectPosition(high.m_hVehicle, &vAt, false);
        g_RaceCarMgr.OpponentContacts(&low);
        const float fBonus = bLowBehind ? high.m_fBonusSpeed : low.m_fBonusSpeed;
        EXPECT_GE(fBonus, bLowBehind ? 2.0f : 1.0f);
        EXPECT_LT(fBonus, bLowBehind ? 3.0f : 2.0f);
        EXPECT_EQ(bLowBehind ? low.m_fBonusSpeed : high.m_fBonusSpeed, 0.0f);
        EXPECT_EQ(low.m_fTimeSincePhysicsOn, 0.0f);
        EXPECT_EQ(high.m_fTimeSincePhysicsOn, 0.0f);
    }

    // Bumping the player: a bonus only when the player is ahead.
    for (const bool bPlayerAhead : {false, true}) {
        low.m_fBonusSpeed = 0.0f;
        low.m_dPathGap = 500.0; // too far from the player to meet the other cars
        low.m_bPlayerAhead = bPlayerAhead;
        g_Engine.SetObjectPosition(low.m_hVehicle, &g_Player.m_hBody->m_vPosition, false);
        g_RaceCarMgr.OpponentContacts(&low);
        EXPECT_TRUE(g_Player.m_bKnockedSomething);
        if (bPlayerAhead) {
            EXPECT_GE(low.m_fBonusSpeed, 3.0f);
            EXPECT_LT(low.m_fBonusSpeed, 4.0f);
        } else {
            EXPECT_EQ(low.m_fBonusSpeed, 0.0f);
        }
    }
}

TEST_F(RaceCarMgrTest, StuckOpponentsBlinkBackOntoTheRoad) {
    StartRace(0, 1);
    RunGameFrames(60);
    std::vector<strRaceCar *> cars = UsedCars();
    ASSERT_EQ(cars.size(), 4u);
    for (strRaceCar *pCar : cars) {
        pCar->m_dLastGoodDistance = pCar->m_dDistance;
    }
    // One on its roof, one far off the road, one facing back along the path.
    const auto rebuild = [](strRaceCar *pCar, const DV &vPos, const EOrientation &orientation) {
        g_PhysXEngineMgr.SuspendTruckPhysics(pCar->m_pTruck);
        g_Engine.SetObjectPositionAndOrientation(pCar->m_hVehicle, &vPos, &orientation, false);
        g_PhysXEngineMgr.ResumeTruckPhysics(pCar->m_pTruck, nullptr);
    };
    EOrientation roof = cars[0]->m_hVehicle->m_Orientation;
    const DV vAlongNose = roof.m_vRight;
    roof.RotateAxis(&vAlongNose, 3.14159265f);
    rebuild(cars[0], cars[0]->m_hVehicle->m_vPosition + DV(0.0f, 1.5f, 0.0f), roof);
    rebuild(cars[1], DV(3000.0f, 2.0f, 3000.0f), cars[1]->m_hVehicle->m_Orientation);
    EOrientation back = cars[2]->m_hVehicle->m_Orientation;
    back.RotateAxis(&plat::AXIS_Y, 3.14159265f);
    rebuild(cars[2], cars[2]->m_hVehicle->m_vPosition, back);

    const double dGood[3] = {cars[0]->m_dLastGoodDistance, cars[1]->m_dLastGoodDistance,
                             cars[2]->m_dLastGoodDistance};
    bool bBlinked[3] = {};
    for (int i = 0; i < 90; i++) {
        RunGameFrames(1);
        for (int c = 0; c < 3; c++) {
            if (cars[c]->m_bBlinking && !bBlinked[c]) {
                bBlinked[c] = true;
                EXPECT_NEAR(cars[c]->m_dDistance, dGood[c], 12.0) << c;
                EXPECT_LT(OffPath(*cars[c]), 6.0f) << c;
            }
        }
    }
    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, HasSubstr("EnemyTruck0 do gory nogami - wlaczam migotanie!"));
    EXPECT_THAT(sLog, HasSubstr("EnemyTruck1 nie nad droga - wlaczam migotanie!"));
    EXPECT_THAT(sLog, HasSubstr("EnemyTruck2 za dlugo do tylu - wlaczam migotanie!"));
    for (int c = 0; c < 3; c++) {
        EXPECT_TRUE(bBlinked[c]) << c;
    }
    RunGameFrames(120);
    for (int c = 0; c < 3; c++) {
        EXPECT_FALSE(cars[c]->m_bBlinking) << c << " blinks for a second at most when free";
        EXPECT_GT(cars[c]->m_Orientation.m_vUp.y, 0.8f) << c;
        EXPECT_TRUE(cars[c]->m_hVehicle->m_dwFlags & FLAG_VISIBLE) << c;
    }
}

TEST_F(RaceCarMgrTest, AMissingPathSetsNoCarsAndSaysNothingEachFrame) {
    CopyDemoData();
    WriteFile("scripts\\trasy.txt", "trasa worlds\\demo.w\nz_przeciwnikami\n"
                                    "bezier_startowy no_such_path\nwezel_startowy no_such_path\n");
    Start("OstatniaTrasa 0\n");
    ChooseProfile(0);
    RunToFrame(260);
    EXPECT_TRUE(UsedCars().empty());
    EXPECT_FALSE(g_RaceCarMgr.m_bSetUp) << "tried again every frame, quietly";
    const std::string sLog = ConsoleLog();
    EXPECT_LT(CountOf(sLog, "no_such_path"), 10) << sLog;
}

} // namespace
