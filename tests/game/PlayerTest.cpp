// The player's tractor in the demo world, started as the game starts a race: from the first row
// of the track list, placed on its start path, counted down, then driven by held keys.
#include "game/Player.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "characters/SkinMesh.h"
#include "shell/Text.h"

#include "platform/os/Random.h"

#include "game/MainGame.h"
#include "game/Menu.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/SkidMarks.h"
#include "game/TrackList.h"
#include "physics/PhysXEngineMgr.h"
#include "physics/TruckSlot.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Recorder.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "render/TextMgr.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Mouse.h"
#include "tests/support/Application.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/GameAI.h"
#include "world/Object.h"

namespace {

constexpr int FRAMES_A_SECOND = 60;
constexpr const char *SMALL_SCREEN = "OstatniaTrasa 0\nScreenWidth 320\nScreenHeight 240\n";

class PlayerTest : public ApplicationTest {
protected:
    void RunUntilFrame(uint32_t dwFrame) {
        while (g_MainGame.m_dwFrame < dwFrame) {
            RunGameFrames(1);
        }
    }
    // A pass that takes a key's message runs no frame, so a few frames follow each.
    void Tap(plat::ScanCode key) {
        PressKey(key);
        RunGameFrames(3);
        ReleaseKey(key);
        RunGameFrames(3);
    }
    // A profile driving tractor 0, which has never been saved.
    static void ChooseTractor0() {
        g_ProfileMgr.SetDefaults(0);
        strProfile &profile = g_ProfileMgr.GetProfile(0);
        profile.m_bUsed = true;
        profile.m_iCurrentTractor = 0;
        profile.m_bOwned[0] = true;
        g_ProfileMgr.SelectProfile(0);
    }
    // The demo's first track, loaded and waiting for the key that starts it.
    void LoadDemoTrack(int iHat = 0) {
        CopyDemoData();
        Start(SMALL_SCREEN);
        ChooseTractor0();
        g_ProfileMgr.GetCurrentProfile().m_iHat = iHat;
        RunUntilFrame(215);
        ASSERT_TRUE(IsLive(g_Player.m_hVehicle)) << ConsoleLog();
    }
    // The key pressed and the countdown run out: the tractor drives.
    void StartRace(int iHat = 0) {
        LoadDemoTrack(iHat);
        Tap(plat::SCAN_SPACE);
        for (int i = 0; i < 6 * FRAMES_A_SECOND && g_Player.m_iCountdown != CPlayer::NO_COUNTDOWN;
             ++i) {
            RunGameFrames(1);
        }
        ASSERT_TRUE(g_Player.m_bRacing);
    }
};

TEST_F(PlayerTest, TheDemoTractorIsPlacedOnTheStartPathAndDrivesAlongIt) {
    CopyDemoData();
    Start(SMALL_SCREEN);
    ChooseTractor0();
    RunUntilFrame(100);
    ASSERT_TRUE(IsLive(g_Player.m_hVehicle)) << ConsoleLog();
    ASSERT_NE(g_Player.m_pTruck, nullptr) << ConsoleLog();
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("Respawn exit"));
    EXPECT_STREQ(g_Player.m_szStartPath, "race_loop_a");
    EXPECT_NE(g_ProfileMgr.GetCurrentTractor(), nullptr) << "the unsaved profile is kept";

    // On the ground at the start node, facing along the path.
    const strBezierNode *pStart = g_BezierMgr.FindNode("race_loop_a");
    ASSERT_NE(pStart, nullptr);
    const DV vStart = g_Player.m_vPosition;
    EXPECT_NEAR(vStart.x, pStart->pos.x, 0.5f);
    EXPECT_NEAR(vStart.z, pStart->pos.z, 0.5f);

    // A key starts the countdown; once it is over the forward key held drives.
    RunUntilFrame(215);
    Tap(plat::SCAN_SPACE);
    RunGameFrames(4 * FRAMES_A_SECOND + 10);
    ASSERT_TRUE(g_Player.m_bRacing);
    DV vPathDirection;
    g_BezierMgr.GetPointAtDistance("race_loop_a", g_Player.m_dStartProgress, nullptr, &vPathDirection);
    const DV vBefore = g_Player.m_vPosition;
    PressKey(plat::SCAN_UP);
    RunGameFrames(4 * FRAMES_A_SECOND);
    ReleaseKey(plat::SCAN_UP);
    EXPECT_GT(g_Player.m_fSpeed, 3.0f);
    EXPECT_EQ(g_Player.m_Engine.m_iGear, GEAR_FORWARD);
    const DV vMoved = g_Player.m_vPosition - vBefore;
    EXPECT_GT(plat::Length(vMoved), 10.0f);
    EXPECT_GT(plat::Dot(plat::Normalize(vMoved), plat::Normalize(vPathDirection)), 0.7f)
        << "forward along the road";
    EXPECT_GT(g_Player.m_vUp.y, 0.9f);

    // The level start's look from its camera marker is over: the window follows the tractor.
    EXPECT_FALSE(g_Engine.IsForcedLookActive());
    EXPECT_LT(plat::Length(g_Camera.GetPosition() - g_Player.m_vPosition), 12.0f);
    EXPECT_GT(plat::Dot(g_Camera.GetForward(), g_Player.m_vForward), 0.5f) << "looking ahead";
}

// 3, 2 and 1 a second each, then racing; the clock starts with the race.
TEST_F(PlayerTest, TheCountdownShowsThreeStagesASecondEachThenTheRaceStarts) {
    LoadDemoTrack();
    EXPECT_EQ(g_Player.m_iCountdown, CPlayer::NO_COUNTDOWN);
    Tap(plat::SCAN_SPACE);
    ASSERT_TRUE(g_Player.m_bCountdownStarted);
    std::vector<int> stages;
    std::vector<float> secondsPerStage;
    bool bLoopAtTwo = false;
    float fClockAtEnd = -1.0f;
    for (int i = 0; i < 5 * FRAMES_A_SECOND; ++i) {
        if (stages.empty() || stages.back() != g_Player.m_iCountdown) {
            stages.push_back(g_Player.m_iCountdown);
            secondsPerStage.push_back(0.0f);
            if (g_Player.m_iCountdown == CPlayer::NO_COUNTDOWN) {
                fClockAtEnd = g_Player.m_fRaceClock;
            }
        }
        bLoopAtTwo |= g_Player.m_iCountdown == 2 && g_Player.m_pEngineLoop;
        EXPECT_EQ(g_Player.m_bRacing, g_Player.m_iCountdown <= 0) << g_Player.m_iCountdown;
        RunGameFrames(1);
        secondsPerStage.back() += g_Engine.GetFrameTime();
    }
    EXPECT_THAT(stages, testing::ElementsAre(3, 2, 1, 0, -1));
    for (size_t i = 1; i < 4 && i < stages.size(); ++i) {
        EXPECT_NEAR(secondsPerStage[i], 1.0f, 0.05f) << "stage " << stages[i];
    }
    EXPECT_TRUE(bLoopAtTwo) << "the engine starts its loop at 2";
    EXPECT_NEAR(fClockAtEnd, 1.0f, 0.05f) << "the race began a second before the countdown ended";
    EXPECT_TRUE(g_RaceCarMgr.m_bRaceStarted);
    EXPECT_EQ(g_Player.m_fTimeLeft, 30.0f);
}

// The place by the row's times or the opponents, the prize paid once, the best place and time,
// and the tractors a win opens.
TEST_F(PlayerTest, FinishingGivesThePlaceAndItsPrizeOnce) {
    StartRace();
    strTrack &track = g_TrackList.m_Tracks[g_TrackList.m_iCurrent];
    const strTrack saved = track;
    strProfile &profile = g_ProfileMgr.GetCurrentProfile();
    const uint32_t dwRows = g_TrackList.m_dwTrasy;
    g_TrackList.m_dwTrasy = std::max(dwRows, 10u);
    const struct {
        const char *szName;
        int iRow;
        bool bWithOpponents, bDuel;
        int iOpponentsPlace;
        float fClock;
        int iResult;
        int iMoneyGained;
        bool bUnlocksTractor2;
    } CASES[] = {
        {"a plain run just inside the first time", 0, false, false, -1, 59.9f, 1, 900, false},
        {"a plain run in exactly the first time is second", 0, false, false, -1, 60.0f, 2, 600,
         false},
        {"a plain run past the third time is lost", 0, false, false, -1, 200.0f, LOST_RACE, 0,
         false},
        {"a race placed third by the opponents", 0, true, false, 3, 10.0f, 3, 300, false},
        {"a duel finished second is lost", 0, true, true, 2, 10.0f, LOST_RACE, 0, false},
        {"a win on row 8 opens nothing", 8, false, false, -1, 10.0f, 1, 900, false},
        {"a win on row 9 opens tractor 2", 9, false, false, -1, 10.0f, 1, 900, true},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.szName);
        g_TrackList.m_iCurrent = c.iRow;
        strTrack &row = g_TrackList.m_Tracks[c.iRow];
        row = saved;
        row.bWithOpponents = c.bWithOpponents;
        row.bDuel = c.bDuel;
        row.iPrizes[0] = 900, row.iPrizes[1] = 600, row.iPrizes[2] = 300;
        row.fPlaceTimes[0] = 60.0f, row.fPlaceTimes[1] = 90.0f, row.fPlaceTimes[2] = 120.0f;
        g_RaceCarMgr.m_iPlayerPlace = c.iOpponentsPlace;
        profile.m_iBestPlace[c.iRow] = 0;
        profile.m_fBestTime[c.iRow] = 1000.0f;
        profile.m_Tractors[2].m_bLocked = true;
        g_Menu.Close();
        g_Player.m_bRaceOver = false;
        g_Player.m_bRacing = true;
        g_Player.m_fRaceClock = c.fClock;
        const int iMoney = profile.m_iMoney;

        g_Player.FinishRace();
        g_Player.FinishRace(); // in the same frame: nothing more
        EXPECT_TRUE(g_Player.m_bRaceOver && !g_Player.m_bRacing);
        EXPECT_EQ(g_Player.m_iResult, c.iResult);
        EXPECT_EQ(profile.m_iMoney - iMoney, c.iMoneyGained);
        EXPECT_EQ(profile.m_iBestPlace[c.iRow], c.iResult == LOST_RACE ? 0 : c.iResult);
        EXPECT_EQ(profile.m_fBestTime[c.iRow], c.fClock) << "a lost race keeps its time too";
        EXPECT_EQ(profile.m_Tractors[2].m_bLocked, !c.bUnlocksTractor2);
        EXPECT_EQ(g_Player.m_szResult[3][0] != '\0', c.bUnlocksTractor2) << g_Player.m_szResult[3];
        EXPECT_TRUE(g_Menu.m_bActive && g_Menu.m_iScreen == 14) << "the result screen";
    }
    track = saved;
    g_TrackList.m_dwTrasy = dwRows;
}

// The plain run down the farm road ends at its finish marker: first place within the row's
// first time, its prize paid once, and the result screen.
// TODO: the farm road is now 580 m and bends, so driving straight ahead no longer reaches the
// finish; the test needs the steering bot, or a start near the finish.
TEST_F(PlayerTest, DISABLED_DrivingIntoTheFinishMarkerEndsTheRunWithItsPlace) {
    CopyDemoData();
    Start("OstatniaTrasa 1\nScreenWidth 320\nScreenHeight 240\n");
    ChooseTractor0();
    g_TrackList.m_iCurrent = 1;
    RunUntilFrame(215);
    ASSERT_TRUE(IsLive(g_Player.m_hFinishMarker)) << ConsoleLog();
    Tap(plat::SCAN_SPACE);
    while (g_Player.m_iCountdown != CPlayer::NO_COUNTDOWN) {
        RunGameFrames(1);
    }
    const int iMoney = g_ProfileMgr.GetCurrentProfile().m_iMoney;
    PressKey(plat::SCAN_UP);
    for (int i = 0; i < 20 * FRAMES_A_SECOND && !g_Player.m_bRaceOver; ++i) {
        RunGameFrames(1);
    }
    ReleaseKey(plat::SCAN_UP);
    ASSERT_TRUE(g_Player.m_bRaceOver) << "at " << g_Player.m_vPosition.x << " "
                                      << g_Player.m_vPosition.z;
    EXPECT_EQ(g_Player.m_iResult, 1);
    EXPECT_EQ(g_ProfileMgr.GetCurrentProfile().m_iMoney - iMoney,
              g_TrackList.GetCurrent()->iPrizes[0]);
    EXPECT_TRUE(g_Menu.m_bActive && g_Menu.m_iScreen == 14);
    EXPECT_THAT(ConsoleLog(), testing::Not(testing::HasSubstr("Effect dymek_rura not found")))
        << "the exhaust smokes";
}

// A buddy run's clock runs down; a knock costs 10 s of it, and with less left the race is lost.
TEST_F(PlayerTest, OnABuddyRunAKnockWithFiveSecondsLeftLosesTheRace) {
    StartRace();
    strTrack &track = g_TrackList.m_Tracks[g_TrackList.m_iCurrent];
    track.bBuddy = true;
    g_Player.m_fTimeLeft = 5.0f;
    float fElapsed = 0.0f;
    for (int i = 0; i < FRAMES_A_SECOND; ++i) {
        RunGameFrames(1);
        fElapsed += g_Engine.GetFrameTime();
    }
    EXPECT_NEAR(g_Player.m_fTimeLeft, 5.0f - fElapsed, 0.001f);
    g_SkidMarks.m_Strips[0].bUsed = true; // a mark still being laid
    g_SkidMarks.m_iLeftStrip = 0;
    const DV vPoint = g_Player.m_vPosition;
    g_Player.OnHitObject(g_Player.m_hBlocker ? g_Player.m_hBlocker : g_Player.m_hVehicle,
                         &vPoint);
    EXPECT_TRUE(g_Player.m_bRaceOver);
    EXPECT_EQ(g_Player.m_iResult, LOST_RACE);
    EXPECT_TRUE(g_Player.m_bKnockedSomething);
    EXPECT_FALSE(g_SkidMarks.m_Strips[0].bUsed) << "the lost race leaves its marks behind";
    EXPECT_EQ(g_SkidMarks.m_iLeftStrip, NO_SKID_STRIP);
    track.bBuddy = false;
}

// The reset key respawns once per press, and not again within the 10 s cooldown; the bottle turns
// the steering keys round; the camera key cycles 1, 2, 3, 1.
TEST_F(PlayerTest, TheKeysRespawnOncePerPressSteerAndCycleTheCamera) {
    StartRace();
    PressKey(plat::SCAN_R);
    RunGameFrames(3);
    EXPECT_GT(g_Player.m_fRespawnCooldown, 9.9f);
    g_Player.m_fRespawnCooldown = -1.0f; // as if the cooldown had run out with the key held
    RunGameFrames(2);
    EXPECT_LT(g_Player.m_fRespawnCooldown, -1.0f) << "held, it does not respawn again";
    ReleaseKey(plat::SCAN_R);
    RunGameFrames(3);
    Tap(plat::SCAN_R);
    const float fAfterRespawn = g_Player.m_fRespawnCooldown;
    EXPECT_GT(fAfterRespawn, 9.8f) << "released and pressed again after the cooldown";
    Tap(plat::SCAN_R);
    EXPECT_LT(g_Player.m_fRespawnCooldown, fAfterRespawn) << "a press inside the cooldown";

    PressKey(plat::SCAN_LEFT);
    RunGameFrames(10);
    EXPECT_LT(g_Player.m_fSteeringInput, -0.1f);
    g_Player.m_fBottle = 5.0f;
    RunGameFrames(30);
    EXPECT_GT(g_Player.m_fSteeringInput, 0.1f) << "the bottle steers right on the left key";
    ReleaseKey(plat::SCAN_LEFT);

    g_Player.m_Options.iCameraMode = 1;
    std::vector<int> modes;
    for (int i = 0; i < 3; ++i) {
        Tap(plat::SCAN_C);
        modes.push_back(g_Player.m_Options.iCameraMode);
    }
    EXPECT_THAT(modes, testing::ElementsAre(2, 3, 1));
    g_Player.m_Options.iCameraMode = 2;
    g_CommandMgr.LoadKeys();
    EXPECT_EQ(g_Player.m_Options.iCameraMode, 1) << "kept with the key bindings";
}

// A tractor lying on its side is put back on the path, upright.
TEST_F(PlayerTest, ATractorOnItsSideIsPutBackOnThePath) {
    StartRace();
    g_PhysXEngineMgr.SuspendTruckPhysics(g_Player.m_pTruck);
    EOrientation onItsSide = g_Player.m_BodyOrientation;
    const DV vForward = onItsSide.m_vForward;
    onItsSide.RotateAxis(&vForward, 1.5707964f);
    g_Engine.SetObjectOrientation(g_Player.m_hBody, &onItsSide);
    g_PhysXEngineMgr.ResumeTruckPhysics(g_Player.m_pTruck, nullptr);
    RunGameFrames(2);
    EXPECT_GT(g_Player.m_fRespawnCooldown, 9.9f) << "respawned";
    RunGameFrames(FRAMES_A_SECOND);
    EXPECT_GT(g_Player.m_vUp.y, 0.9f);
    DV vOnPath;
    g_BezierMgr.GetPointAtDistance(g_Player.m_szStartPath, g_Player.m_dPathProgress, &vOnPath,
                                   nullptr);
    EXPECT_LT(plat::Length(DV(vOnPath.x - g_Player.m_vPosition.x, 0.0f,
                              vOnPath.z - g_Player.m_vPosition.z)),
              1.0f);
}

// The farmer sits on his socket and leans with the steering, cheers a place gained once the last
// gesture is 2 s old, and wears his hat; the steering wheel sits on its socket.
TEST_F(PlayerTest, TheFarmerRidesSteersAndCheersAndTheTractorShowsItsDetails) {
    StartRace(2);
    ASSERT_TRUE(IsLive(g_Player.m_hFarmer)) << ConsoleLog();
    ASSERT_TRUE(IsLive(g_Player.m_hHat) && IsLive(g_Player.m_hSteeringWheel)) << ConsoleLog();
    const auto Socket = [](HOBJECT hObject, const char *szName) {
        DV v;
        EXPECT_TRUE(g_Engine.GetSocketDV(hObject, szName, &v, nullptr)) << szName;
        return v;
    };
    const auto Near = [](const DV &a, const DV &b) { return plat::Length(a - b) < 0.01f; };
    EXPECT_TRUE(Near(g_Player.m_hFarmer->m_vPosition, Socket(g_Player.m_hVehicle, "farmer")));
    EXPECT_TRUE(Near(g_Player.m_hSteeringWheel->m_vPosition,
                     Socket(g_Player.m_hVehicle, "kierownica")));
    EXPECT_TRUE(Near(g_Player.m_hHat->m_vPosition, Socket(g_Player.m_hFarmer, "czapka")));
    EXPECT_GT(g_Player.m_hHat->m_vPosition.y, g_Player.m_hFarmer->m_vPosition.y + 0.5f);

    // Held still in the steering pose at |steering| x 0.5 / 0.414.
    const ESkinMesh &farmer = *g_Player.m_hFarmer->GetSkinMesh();
    for (const float fSteering : {0.414f, -0.2f}) {
        g_Player.m_fSteering = fSteering;
        g_Player.UpdateFarmer();
        EXPECT_STREQ(g_Player.m_hFarmer->m_pParams->m_szAnimation,
                     fSteering >= 0.0f ? "w_prawo" : "w_lewo");
        EXPECT_FALSE(farmer.m_bAdvance);
        EXPECT_NEAR(farmer.m_dHeldTime, std::fabs(fSteering) * 0.5 / 0.414, 1e-5);
    }

    // A place gained more than 2 s after the last gesture is cheered and counted; the next, while
    // the cheer plays, is not.
    strProfile &profile = g_ProfileMgr.GetCurrentProfile();
    g_RaceCarMgr.m_iPlayerPlace = 3;
    g_Player.m_fGestureTimer = 0.0f; // too soon for a gesture: the place is only seen
    g_Player.UpdateFarmer();
    const uint32_t dwGained = profile.m_dwPlacesGained;
    g_Player.m_fGestureTimer = 2.1f;
    g_RaceCarMgr.m_iPlayerPlace = 2;
    g_Player.UpdateFarmer();
    EXPECT_STREQ(g_Player.m_hFarmer->m_pParams->m_szAnimation, "wygrana");
    EXPECT_TRUE(g_Player.m_bGesturePlaying);
    EXPECT_EQ(profile.m_dwPlacesGained, dwGained + 1);
    g_RaceCarMgr.m_iPlayerPlace = 1;
    g_Player.m_fGestureTimer = 3.0f;
    g_Player.UpdateFarmer();
    EXPECT_EQ(profile.m_dwPlacesGained, dwGained + 1) << "the cheer still plays";
    EXPECT_EQ(g_Player.m_iPlaceSeenLast, 1);
    g_RaceCarMgr.m_iPlayerPlace = -1;

    // Standing on the demo's road, not on gravel, no gravel flies.
    EXPECT_EQ(g_Player.m_iWheelsOnGravel, 0);
    EXPECT_FALSE(g_Player.IsGravelAt(nullptr));
}

// Bad data places or refuses the player with a line, and leaves no pose that is not a number.
TEST_F(PlayerTest, AMissingModelHatOrPathIsReportedAndLeavesAFinitePose) {
    CopyDemoData();
    Start(SMALL_SCREEN);
    ChooseTractor0();
    strTractor &tractor = *g_ProfileMgr.GetCurrentTractor();
    const strTractor saved = tractor;
    strTrack &track = g_TrackList.m_Tracks[g_TrackList.m_iCurrent];
    const strTrack savedTrack = track;
    const struct {
        const char *szName;
        const char *szModel;
        int iHat;
        const char *szStartNode;
        const char *szLine;
        bool bVehicle;
    } CASES[] = {
        {"a tractor model that is not there", "prefabs\\traktory\\brak_nocenter.x", 0, nullptr,
         "cannot load the tractor", false},
        {"a tractor without wheel sockets", "prefabs\\demo\\box.x", 0, nullptr,
         "the tractor has no wheels", true},
        {"a hat that does not exist", nullptr, 7, nullptr, "No hat 7", true},
        {"a start node that is not there", nullptr, 0, "brak", "Failed to find node brak", true},
    };
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.szName);
        tractor = saved;
        track = savedTrack;
        if (c.szModel) {
            CopyCut(tractor.m_szModel, c.szModel);
        }
        g_ProfileMgr.GetCurrentProfile().m_iHat = c.iHat;
        if (c.szStartNode) {
            CopyCut(track.szStartNode, c.szStartNode);
        }
        g_Engine.SetWorldToStart(track.szWorld);
        RunGameFrames(2);
        RunUntilFrame(215);
        Tap(plat::SCAN_SPACE);
        RunGameFrames(30);
        EXPECT_THAT(ConsoleLog(), testing::HasSubstr(c.szLine));
        EXPECT_EQ(IsLive(g_Player.m_hVehicle), c.bVehicle);
        for (const float f : {g_Player.m_vPosition.x, g_Player.m_vPosition.y,
                              g_Player.m_vPosition.z, g_Player.m_vForward.x, g_Player.m_fSpeed}) {
            EXPECT_TRUE(std::isfinite(f));
        }
    }
    tractor = saved;
    track = savedTrack;
}

// Each of the player's objects deleted by the world, and a newcomer in its slot: the player
// holds none of them afterwards, and goes on driving.
TEST_F(PlayerTest, NoneOfThePlayersHandlesReachesTheNextObjectInADeletedSlot) {
    StartRace(1);
    // The first track has neither a finish marker nor a blocker: two boxes stand in.
    g_Player.m_hFinishMarker = g_Engine.FindObject("knock_box_1", true);
    g_Player.m_hBlocker = g_Engine.FindObject("knock_box_2", true);
    const struct {
        const char *szName;
        HOBJECT CPlayer::*pHandle;
    } HANDLES[] = {
        {"finish marker", &CPlayer::m_hFinishMarker}, {"blocker", &CPlayer::m_hBlocker},
        {"hat", &CPlayer::m_hHat},
        {"steering wheel", &CPlayer::m_hSteeringWheel},
        {"farmer", &CPlayer::m_hFarmer},
        {"visible tractor", &CPlayer::m_hVehicle},
        {"physics body", &CPlayer::m_hBody},
    };
    for (const auto &handle : HANDLES) {
        SCOPED_TRACE(handle.szName);
        const HOBJECT hHeld = g_Player.*handle.pHandle;
        ASSERT_TRUE(IsLive(hHeld));
        const ObjectType type = hHeld->m_Type;
        g_Engine.DeleteObject(hHeld);
        RunGameFrames(2);
        const DV vFar(500.0f, 0.0f, 500.0f);
        const HOBJECT hNewcomer = g_Engine.CreateObject(
            type, type == OT_SKINMESH ? "models\\postacie\\farmer01\\farmer.x"
                                      : "prefabs\\demo\\box.x",
            0x41, 0, &vFar, nullptr);
        EXPECT_EQ(hNewcomer, hHeld) << "the newcomer takes the slot";
        EXPECT_NE(g_Player.*handle.pHandle, hNewcomer);
        RunGameFrames(2);
        EXPECT_EQ(hNewcomer->m_vPosition, vFar) << "the player does not move it";
    }
    EXPECT_EQ(g_Player.m_pTruck, nullptr);
    EXPECT_TRUE(std::isfinite(g_Player.m_vPosition.x));
}

// The same keys on the same frames give the same poses.
TEST_F(PlayerTest, TwoIdenticalRunsGiveIdenticalPoses) {
    const auto Drive = [this] {
        std::vector<DV> poses;
        PressKey(plat::SCAN_UP);
        for (int i = 0; i < 3 * FRAMES_A_SECOND; ++i) {
            if (i == FRAMES_A_SECOND) {
                PressKey(plat::SCAN_LEFT);
            }
            RunGameFrames(1);
            poses.push_back(g_Player.m_vPosition);
            poses.push_back(g_Player.m_vForward);
        }
        ReleaseKey(plat::SCAN_LEFT);
        ReleaseKey(plat::SCAN_UP);
        return poses;
    };
    // Each run starts the world anew from the same seed.
    const auto Run = [&] {
        plat::SeedRandom(1);
        g_Engine.SetWorldToStart(g_TrackList.GetCurrent()->szWorld);
        RunGameFrames(2);
        RunUntilFrame(215);
        Tap(plat::SCAN_SPACE);
        while (g_Player.m_iCountdown != CPlayer::NO_COUNTDOWN) {
            RunGameFrames(1);
        }
        return Drive();
    };
    LoadDemoTrack();
    const std::vector<DV> first = Run();
    const std::vector<DV> second = Run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_GT(plat::Length(first[first.size() - 2] - first[0]), 5.0f) << "it drove";
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]) << "entry " << i;
    }
}

// The tractor the player drives wears its record's paint, swapped as the garage swaps it, and its
// colour, which its wheels take too.
TEST_F(PlayerTest, TheDrivenTractorWearsItsPaintAndColour) {
    CopyDemoData();
    Start(SMALL_SCREEN);
    ChooseTractor0();
    strTractor &tractor = *g_ProfileMgr.GetCurrentTractor();
    tractor.m_vColor = DV(0.25f, 0.5f, 0.75f);
    const struct {
        int iPaint;
        const char *szShown;
    } CASES[] = {{3, "ursus3.tga"}, {9, "ursus0.tga"}}; // tractor 0 has seven paints
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.szShown);
        tractor.m_iPaint = c.iPaint;
        g_Engine.SetWorldToStart(g_TrackList.GetCurrent()->szWorld);
        RunGameFrames(2);
        RunUntilFrame(101);
        ASSERT_TRUE(IsLive(g_Player.m_hVehicle) && g_Player.m_pTruck) << ConsoleLog();
        const strObject &vehicle = *g_Player.m_hVehicle;
        EXPECT_TRUE(vehicle.m_bHasSubstitution) << "the renderer draws the swap";
        EXPECT_EQ(vehicle.m_TextureSwaps[0].m_From, g_Renderer.GetTextureID("ursus.tga"));
        EXPECT_EQ(vehicle.m_TextureSwaps[0].m_To, g_Renderer.GetTextureID(c.szShown));
        EXPECT_THAT(ConsoleLog(), testing::HasSubstr(std::string("Ustawiam skin ") + c.szShown +
                                                     " dla tekstury bazowej ursus.tga"));
        EXPECT_EQ(vehicle.m_vPaintColor, tractor.m_vColor);
        for (const HOBJECT hWheel : g_Player.m_pTruck->m_hWheels) {
            ASSERT_TRUE(IsLive(hWheel));
            EXPECT_TRUE(hWheel->m_bPainted);
            EXPECT_EQ(hWheel->m_vPaintColor, tractor.m_vColor);
        }
    }

    // Once the race shows, the last paint is what the device draws the tractor with.
    RunUntilFrame(215);
    Tap(plat::SCAN_SPACE);
    RunGameFrames(FRAMES_A_SECOND);
    ASSERT_TRUE(g_Engine.m_bWorldRendering);
    gfx::Recorder recorder(*g_pD3DInterface);
    RunGameFrames(1);
    const auto DrawsWith = [&](const std::string &sTexture) {
        return std::count_if(
            recorder.GetEvents().begin(), recorder.GetEvents().end(), [&](const gfx::Event &event) {
                const std::string &sBound = event.textures[0];
                return event.type == gfx::EventType::Draw && sBound.size() >= sTexture.size() &&
                       sBound.ends_with(sTexture);
            });
    };
    EXPECT_GT(DrawsWith("ursus0.tga"), 0);
}

// Every world start looks up the roadside texture; without its file the race goes on.
TEST_F(PlayerTest, TheRoadsideTextureIsLookedUpAndMayBeMissing) {
    LoadDemoTrack();
    const strtexture *pTexture = g_Renderer.GetTexture(g_Player.m_RoadsideTexture);
    ASSERT_NE(pTexture, nullptr);
    EXPECT_STREQ(pTexture->name, "fizyka_pobocze.tga");

    ASSERT_TRUE(plat::RemoveFile("textures\\demo\\fizyka_pobocze.tga"));
    g_Engine.SetWorldToStart(g_TrackList.GetCurrent()->szWorld);
    RunGameFrames(2);
    RunUntilFrame(215);
    EXPECT_EQ(g_Player.m_RoadsideTexture, NO_TEXTURE);
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("No roadside texture fizyka_pobocze.tga"));
    EXPECT_FALSE(g_Engine.m_bQuit);
    EXPECT_TRUE(IsLive(g_Player.m_hVehicle));
}

// With mucha set the driving keys fly the camera where the mouse's angles turn it, MuchaSpeed
// units a second, and leave the tractor standing; without it the player's camera is back.
TEST_F(PlayerTest, TheFlyCameraFliesOnTheDrivingKeysAndGivesTheViewBack) {
    StartRace();
    ASSERT_FALSE(g_Engine.IsForcedLookActive());
    g_Console.ExecCommand("mucha 1");
    g_Console.ExecCommand("MuchaSpeed 12");
    ASSERT_TRUE(g_Config.mucha);
    const float fHalfPi = 1.5707964f;
    const struct {
        const char *szName;
        float fYaw, fPitch;
        plat::ScanCode key;
        DV vDirection;
    } CASES[] = {
        {"forward, turned a quarter right", fHalfPi, 0.0f, plat::SCAN_UP, DV(1.0f, 0.0f, 0.0f)},
        {"left, turned a quarter right", fHalfPi, 0.0f, plat::SCAN_LEFT, DV(0.0f, 0.0f, 1.0f)},
        {"right, looking ahead", 0.0f, 0.0f, plat::SCAN_RIGHT, DV(1.0f, 0.0f, 0.0f)},
        {"back, looking down", 0.0f, 0.5f, plat::SCAN_DOWN,
         DV(0.0f, std::sin(0.5f), -std::cos(0.5f))},
    };
    const DV vTractor = g_Player.m_vPosition;
    for (const auto &c : CASES) {
        SCOPED_TRACE(c.szName);
        g_Mouse.m_State.dYaw = c.fYaw;
        g_Mouse.m_State.dPitch = c.fPitch;
        PressKey(c.key);
        RunGameFrames(3);
        for (int i = 0; i < 10; ++i) {
            const DV vBefore = g_Camera.GetPosition();
            RunGameFrames(1);
            const DV vStep = c.vDirection * (12.0f * g_Engine.GetFrameTime());
            const DV vMoved = g_Camera.GetPosition() - vBefore;
            ASSERT_LT(plat::Length(vMoved - vStep), 1e-3f) << "frame " << i;
        }
        ReleaseKey(c.key);
        RunGameFrames(3);
    }
    EXPECT_EQ(g_Player.m_fThrottle, 0.0f);
    EXPECT_LT(plat::Length(g_Player.m_vPosition - vTractor), 0.5f) << "the tractor stood";

    g_Console.ExecCommand("mucha 0");
    RunGameFrames(2);
    EXPECT_LT(plat::Length(g_Camera.GetPosition() - g_Player.m_vPosition), 12.0f);
    EXPECT_EQ(g_Camera.GetPosition(), g_Player.m_Camera.m_vPosition) << "the player's camera";
}

// At the demo's station beside the race loop the enter key opens the main menu over its own
// scene, with no race's information left in the menu, and the main menu's texts drawn.
TEST_F(PlayerTest, TheEnterKeyAtTheStationOpensTheMainMenu) {
    StartRace();
    g_TextMgr.Init(); // as the launcher does
    g_ProfileMgr.GetCurrentProfile().m_bLooksChosen = true; // else the menu asks for them first
    CopyCut(g_Menu.m_szTrackInfo[0], "the last race");
    CopyCut(g_Menu.m_szTrackInfo[3], "its times");
    Tap(plat::SCAN_ENTER);
    EXPECT_FALSE(g_Menu.m_bActive) << "away from the station the key does nothing";

    PressKey(plat::SCAN_UP);
    for (int i = 0; i < 10 * FRAMES_A_SECOND && !g_Player.m_bNearStation; ++i) {
        RunGameFrames(1);
    }
    ReleaseKey(plat::SCAN_UP);
    ASSERT_TRUE(g_Player.m_bNearStation) << "at " << g_Player.m_vPosition.x << " "
                                         << g_Player.m_vPosition.z;
    PressKey(plat::SCAN_ENTER);
    RunGameFrames(3);
    ReleaseKey(plat::SCAN_ENTER);
    ASSERT_TRUE(g_Menu.m_bActive);
    EXPECT_TRUE(g_Menu.m_bFullMode);
    EXPECT_EQ(g_Menu.m_iScreen, MENU_SCREEN_MAIN);
    for (const char *szLine : g_Menu.m_szTrackInfo) {
        EXPECT_STREQ(szLine, "");
    }
    EXPECT_EQ(g_Menu.m_iShownTractor, g_ProfileMgr.GetCurrentTractor()->m_iModel);

    std::vector<std::string> drawn;
    g_Font.m_pDrawnTexts = &drawn;
    RunGameFrames(2);
    g_Font.m_pDrawnTexts = nullptr;
    EXPECT_THAT(drawn, testing::Contains("MAIN MENU"));
    EXPECT_EQ(g_Menu.m_iScreen, MENU_SCREEN_MAIN) << "the key held into the menu chose nothing";
}

} // namespace
