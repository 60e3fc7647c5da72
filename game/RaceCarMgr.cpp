/*
 * Builds the computer-driven tractors for a track, runs them frame by frame and keeps the player's
 * lap and place. Setup chooses between opponents on the player's path and traffic on the opposite
 * one, and both go through CreateOpponent, which fills a slot of m_Cars or gives it up. Setup then
 * sets m_bActive, without which Update does nothing. Update counts the player's lap first, because
 * that can end the race, then moves the used cars and ranks them last. Reset clears the race state
 * but leaves the cars, which Release frees. The end of the code finds a spawn point for the player
 * and formats race times.
 */
#include "game/RaceCarMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/SoundMgr.h"
#include "game/MainGame.h"
#include "game/Player.h"
#include "game/RaceCarShared.h"
#include "game/TrackList.h"
#include "physics/PhysXEngineMgr.h"
#include "platform/os/Random.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/Object.h"

CRaceCarMgr g_RaceCarMgr;

namespace {

constexpr uint32_t CAR_FLAGS = 0x1000081;
constexpr uint32_t FIRST_UPDATE_FRAME = 100;
constexpr double MIN_PATH_LENGTH = 1.0;

constexpr double OPPONENTS_START = 8.0;  // ahead of the player, before the first step
constexpr double OPPONENTS_STEP = 24.0;  // between two opponents
constexpr double TRAFFIC_BEHIND = 180.0; // the first traffic car behind the player's projection
constexpr double TRAFFIC_GAP = 90.0;
constexpr double TRAFFIC_CLEARANCE = 8.0; // a car closer to the player than this moves on by 12
constexpr double TRAFFIC_MOVE_ON = 12.0;
constexpr double TRAFFIC_LANE = 4.0;
constexpr double OPPONENT_LANE = 4.0;
constexpr double OPPONENT_AIM = 5.0, OPPONENT_AIM_ODD = -1.0;
constexpr float TRAFFIC_PLACED_SPREAD = 10.0f;
constexpr double TRAFFIC_SPEED = 4.0, TRAFFIC_TARGET = 9.0, OPPONENT_TARGET = 10.0;
constexpr float TELEPORT_KNOCKED_DISTANCE = 180.0f;
constexpr float TELEPORT_KNOCKED_PLACED = 5.0f, TELEPORT_PAUSE = 3.0f;

constexpr float SPAWN_CLEARANCE = 6.0f;
constexpr double SPAWN_MOVE_ON = 18.0;
constexpr float SPAWN_PROBE_DEPTH = 64.0f;

// CreateVehicle picks from this table and from OPPONENT_PREFABS with Random() % 5, so both must
// keep five entries.
constexpr const char *TRAFFIC_PREFABS[] = {
    "prefabs\\traktory\\artus_nocenter.x", "prefabs\\traktory\\lens_nocenter.x",
    "prefabs\\traktory\\metz_nocenter.x",  "prefabs\\traktory\\jim_nocenter.x",
    "prefabs\\traktory\\fort_nocenter.x",
};
constexpr const char *OPPONENT_PREFABS[] = {
    "prefabs\\traktory\\artus_nocenter.x", "prefabs\\traktory\\lens_nocenter.x",
    "prefabs\\traktory\\metz_nocenter.X",  "prefabs\\traktory\\jim_nocenter.X",
    "prefabs\\traktory\\fort_nocenter.X",
};
constexpr const char *FARMER_MODEL = "models\\postacie\\farmer01\\farmer.x";
// The null entry is a bare head. CreateDriver draws with % 4, so a new hat needs that number
// changed too.
constexpr const char *HATS[] = {nullptr, "prefabs\\obiekty\\beret_nocenter.x",
                                "prefabs\\obiekty\\kapelusz_nocenter.x",
                                "prefabs\\obiekty\\uszatka_nocenter.x"};
constexpr const char *FARMER_SKIN = "farmer01.dds";
// Null leaves the farmer's own texture in place; the other entries replace FARMER_SKIN. The draw
// in CreateDriver is % 6.
constexpr const char *FARMER_SKINS[] = {nullptr,          "farmer01_1.tga", "farmer01_2.tga",
                                        "farmer01_3.tga", "farmer01_4.tga", "farmer01_5.tga"};
constexpr const char *STEERING_WHEEL = "prefabs\\traktory\\kierownica_nocenter.x";

int OpponentCount(const strTrack &track) {
    if (track.bDuel) {
        return 1;
    }
    // Difficulties 0 to 2 give 3 to 5 opponents, which fits in MAX_RACE_CARS.
    return 3 + CurrentDifficulty();
}

// Clears the handle even when the object is already gone, so a second release of the same car
// finds nothing to delete.
void DeleteIfLive(HOBJECT *phObject) {
    if (IsLive(*phObject)) {
        g_Engine.DeleteObject(*phObject);
    }
    *phObject = nullptr;
}

} // namespace

// Setup ---------------------------------------------------------------------------------------

void CRaceCarMgr::Setup() {
    // An arena, or a player path with no usable length yet, returns before m_bSetUp is set.
    const strTrack &track = CurrentTrack();
    if (track.bArena || g_BezierMgr.GetPathLength(PlayerPath()) < MIN_PATH_LENGTH) {
        return; // tried again next frame
    }
    // Set before any car is created, so a car that fails to load is not tried again on the next
    // frame; the race runs without it.
    m_bSetUp = true;
    if (track.bWithOpponents) {
        const int iCount = OpponentCount(track);
        // The step is added before the first car is made, so with the player at 100 the opponents
        // start at 132, 156, 180 and so on.
        double dDistance = g_Player.m_dPathProgress + OPPONENTS_START;
        for (int i = 0; i < iCount; i++) {
            dDistance += OPPONENTS_STEP;
            CreateOpponent(i, dDistance, true, RACE_CAR_OPPONENT);
        }
    } else {
        DV vNearest{};
        double dOnOpposite = 0.0;
        // Traffic distances run along the opposite path, where the player's own progress means
        // nothing, so the player's position is projected onto that path first.
        g_BezierMgr.FindNearestPoint(track.szOppositePath, &g_Player.m_vPosition, &vNearest,
                                     &dOnOpposite);
        g_Console.PrintDouble("Przesuniecie gracza: ", dOnOpposite);
        CreateTraffic(dOnOpposite);
    }
    m_bActive = true;
    // Starting near 0 makes the first lap check handle a grid behind the start line. On a path of
    // 1000 with the player at 990, the jump from 1 to 990 counts as a backward wrap and gives lap
    // 0; crossing the line then brings lap 1.
    m_dPlayerPreviousDistance = 1.0;
    m_iPlayerLap = 1;
}

void CRaceCarMgr::CreateTraffic(double dPlayerOnOpposite) {
    // The first car is 180 behind the player and the second 90 behind: a player at 500 gets cars
    // at 320 and 410. Near the path's start the clamp to 0 pushes them forward, and the clearance
    // test matters then: for a player at 90 the first stays at 0, while the second would land on
    // 90 and moves to 102.
    double dDistance = std::max(0.0, dPlayerOnOpposite - TRAFFIC_BEHIND);
    for (int iSlot = 0; iSlot < 2; iSlot++) {
        if (std::fabs(dDistance - dPlayerOnOpposite) < TRAFFIC_CLEARANCE) {
            dDistance += TRAFFIC_MOVE_ON;
        }
        CreateOpponent(iSlot, dDistance, false, RACE_CAR_TRAFFIC);
        dDistance += TRAFFIC_GAP;
    }
}

void CRaceCarMgr::CreateOpponent(int iSlot, double dDistance, bool bPlayersPath, int iKind) {
    if (iSlot < 0 || iSlot >= MAX_RACE_CARS) {
        return;
    }
    strRaceCar *pCar = &m_Cars[iSlot];
    // CreateCar overwrites the whole slot, so the old car's objects, sound and truck must be
    // released first or their handles are lost.
    if (pCar->m_bUsed) {
        ReleaseCar(pCar);
    }
    if (!CreateCar(pCar, iSlot, dDistance, iKind)) {
        ReleaseCar(pCar); // a slot without its vehicle is given up, not driven
        return;
    }
    SetCarPath(pCar, bPlayersPath);
    // The path is known only after the car is built, so a car without one is taken down again
    // here.
    if (pCar->m_dPathLength < MIN_PATH_LENGTH) {
        g_Console.Printf("Car %i has no path \"%s\" to drive: it is not used", iSlot,
                         pCar->m_szPath);
        ReleaseCar(pCar);
    }
}

bool CRaceCarMgr::CreateCar(strRaceCar *pCar, int iSlot, double dDistance, int iKind) {
    *pCar = strRaceCar{};
    // Must follow the clearing of the slot and come before CreateVehicle, which puts the slot
    // number into the object's name.
    pCar->m_iSlot = iSlot;
    if (!CreateVehicle(pCar, iKind)) {
        return false;
    }
    if (iKind == RACE_CAR_TRAFFIC) {
        g_Console.PrintDouble("Dodaje civilian w przesunieciu ", dDistance);
        pCar->m_dSpeed = TRAFFIC_SPEED;
        pCar->m_dTargetSpeed = TRAFFIC_TARGET;
        pCar->m_dLastGoodDistance = dDistance;
        pCar->m_dLaneOffset = TRAFFIC_LANE;
        pCar->m_dAimOffset = TRAFFIC_LANE;
        // Both offsets change sign together, so the car aims along the lane it is placed in, on
        // either side of the path.
        if (plat::Random() & 1) {
            pCar->m_dLaneOffset = -pCar->m_dLaneOffset;
            pCar->m_dAimOffset = -pCar->m_dAimOffset;
        }
        // A start below zero makes a new car wait longer before it passes the
        // TELEPORT_KNOCKED_PLACED test in Update.
        pCar->m_fTimeSincePlaced = -R(TRAFFIC_PLACED_SPREAD);
    } else {
        pCar->m_dTargetSpeed = OPPONENT_TARGET;
        // Even slots take one side and odd slots the other: slots 0, 1 and 2 get lane offsets 4,
        // -4 and 4, with aim offsets 5, -1 and 5.
        const bool bOdd = iSlot % 2 == 1;
        pCar->m_dLaneOffset = bOdd ? -OPPONENT_LANE : OPPONENT_LANE;
        pCar->m_dAimOffset = bOdd ? OPPONENT_AIM_ODD : OPPONENT_AIM;
    }
    pCar->m_dDistance = dDistance;
    CreateDriver(pCar);

    pCar->m_pTruck = g_PhysXEngineMgr.AddTruck(pCar->m_hVehicle);
    // m_bPhysicsOn is still false from the clearing, so the truck is suspended to match. The car's
    // first updates go through UpdatePhysicsOff, which places it on the path.
    g_PhysXEngineMgr.SuspendTruckPhysics(pCar->m_pTruck);
    // The same first lap as the player's, since UpdatePlaces compares the two counts directly.
    pCar->m_iLaps = 1;
    // Set only once the vehicle and truck exist, so a car that failed halfway is not updated or
    // ranked.
    pCar->m_bUsed = true;
    pCar->m_iKind = iKind;
    float fColour[3];
    RandomPaint(fColour);
    pCar->m_hVehicle->m_vPaintColor = DV(fColour[0], fColour[1], fColour[2]);
    pCar->m_hVehicle->m_bPainted = true;
    return true;
}

bool CRaceCarMgr::CreateVehicle(strRaceCar *pCar, int iKind) {
    const char *const *prefabs = iKind == RACE_CAR_TRAFFIC ? TRAFFIC_PREFABS : OPPONENT_PREFABS;
    const char *szPrefab = prefabs[plat::Random() % 5];
    pCar->m_hVehicle = g_Engine.CreateObject(OT_MESH, szPrefab, CAR_FLAGS, 0, nullptr, nullptr);
    if (!IsLive(pCar->m_hVehicle)) {
        g_Console.Print2("ERROR in CRaceCarMgr::CreateOpponent(): cannot load ", szPrefab);
        pCar->m_hVehicle = nullptr;
        return false;
    }
    std::snprintf(pCar->m_hVehicle->m_pParams->m_szName,
                  sizeof(pCar->m_hVehicle->m_pParams->m_szName),
                  iKind == RACE_CAR_TRAFFIC ? "CivilianCar%i" : "EnemyTruck%i", pCar->m_iSlot);
    return true;
}

// Nothing here is reported back: a farmer, hat or wheel that does not load leaves the car in the
// race.
void CRaceCarMgr::CreateDriver(strRaceCar *pCar) {
    pCar->m_hFarmer =
        g_Engine.CreateObject(OT_SKINMESH, FARMER_MODEL, CAR_FLAGS, 0, nullptr, nullptr);
    if (const char *szHat = HATS[plat::Random() % 4]) {
        pCar->m_hHat = g_Engine.CreateObject(OT_MESH, szHat, CAR_FLAGS, 0, nullptr, nullptr);
    }
    if (const char *szSkin = FARMER_SKINS[plat::Random() % 6]; szSkin && pCar->m_hFarmer) {
        g_Engine.SetTextureSwap(pCar->m_hFarmer, 0, FARMER_SKIN, szSkin);
    }
    pCar->m_hSteeringWheel =
        g_Engine.CreateObject(OT_MESH, STEERING_WHEEL, CAR_FLAGS, 0, nullptr, nullptr);
}

void CRaceCarMgr::SetCarPath(strRaceCar *pCar, bool bPlayersPath) {
    const char *szPath = bPlayersPath ? PlayerPath() : CurrentTrack().szOppositePath;
    if (!CopyCut(pCar->m_szPath, szPath)) {
        g_Console.Print2("The car's path name is cut: ", szPath);
    }
    pCar->m_bPlayersPath = bPlayersPath;
    // Measured by the stored name, so the length belongs to the path name the car keeps, even if
    // it was cut.
    pCar->m_dPathLength = g_BezierMgr.GetPathLength(pCar->m_szPath);
}

// The frame ----------------------------------------------------------------------------------

void CRaceCarMgr::Update() {
    if (!m_bActive || g_MainGame.m_dwFrame < FIRST_UPDATE_FRAME || CurrentTrack().bArena) {
        return;
    }
    m_fTimeSinceTeleport += m_fFrameTime;
    g_BezierMgr.GetPointAtDistance(PlayerPath(), g_Player.m_dPathProgress, nullptr,
                                   &m_vPathDirectionAtPlayer);
    // Once the race has ended the cars are not moved and the places are not recounted in this
    // frame.
    if (!CountPlayerLap()) {
        return;
    }
    m_fFrameTime = g_Engine.GetFrameTime();
    m_dFrameTime = m_fFrameTime;

    for (strRaceCar &car : m_Cars) {
        if (!car.m_bUsed) {
            continue;
        }
        // A blinking car is handled by UpdateBlinking alone: no driving, teleport or stuck check
        // until it ends.
        if (car.m_bBlinking) {
            UpdateBlinking(&car);
            continue;
        }
        // Knocked traffic is moved elsewhere only when it is over 180 units from the player, was
        // placed more than 5 seconds ago, and the last teleport is more than 3 seconds back.
        if (car.m_bPhysicsOn && car.m_iKind == RACE_CAR_TRAFFIC && car.m_bKnocked &&
            car.m_fPlayerDistance > TELEPORT_KNOCKED_DISTANCE &&
            car.m_fTimeSincePlaced > TELEPORT_KNOCKED_PLACED &&
            m_fTimeSinceTeleport > TELEPORT_PAUSE) {
            // The physics is off while the car changes place and comes back on at the new one.
            SuspendPhysics(&car);
            TeleportTraffic(&car);
            ResumeTrafficPhysics(&car);
            return; // one teleport a frame, and the places wait for the next
        }
        UpdateCar(&car);
    }
    UpdatePlaces();
}

// False when the race has just ended.
bool CRaceCarMgr::CountPlayerLap() {
    const double dDistance = g_Player.m_dPathProgress;
    // With a length of 0 the half-length test below would take any movement for a wrap.
    const bool bOnPath = g_Player.m_dPathLength >= MIN_PATH_LENGTH; // a player without a tractor
    if (bOnPath &&
        std::fabs(dDistance - m_dPlayerPreviousDistance) > g_Player.m_dPathLength * 0.5) {
        // A jump of more than half the path between two frames can only be a wrap over its start.
        // On a path of 1000, going from 995 to 3 adds a lap, and going back from 3 to 995 takes it
        // away, so driving to and fro over the line gains nothing. The lap starts at 1, so the
        // third gain makes 4 and ends the race.
        m_iPlayerLap += dDistance < m_dPlayerPreviousDistance ? 1 : -1;
        if (m_iPlayerLap > RACE_LAPS) {
            g_Player.FinishRace();
            return false;
        }
    }
    m_dPlayerPreviousDistance = dDistance;
    return true;
}

void CRaceCarMgr::UpdateCar(strRaceCar *pCar) {
    if (pCar->m_bPhysicsOn) {
        if (pCar->m_iKind == RACE_CAR_TRAFFIC) {
            DriveTraffic(pCar);
        } else {
            DriveOpponent(pCar);
        }
        UpdateWheelSockets(pCar);
        UpdateEngineSound(pCar);
        ExhaustSmoke(pCar);
    } else {
        UpdatePhysicsOff(pCar);
    }
    if (pCar->m_iKind == RACE_CAR_OPPONENT) {
        // Update does not send blinking cars here, so this test catches a car that began to blink
        // in the calls above.
        if (!pCar->m_bBlinking) {
            CheckOpponent(pCar);
        }
    } else {
        UpdateDriverRig(pCar);
    }
}

void CRaceCarMgr::UpdatePhysicsOff(strRaceCar *pCar) {
    // These values are taken before the car is placed, so they describe where it stood after its
    // last update.
    pCar->m_dPathGap = std::fabs(g_Player.m_dPathProgress - pCar->m_dDistance);
    pCar->m_fPlayerDistance = plat::Distance(pCar->m_vPosition, g_Player.m_vPosition);
    pCar->m_bPlayerAhead = g_Player.m_dPathProgress > pCar->m_dDistance;
    if (pCar->m_iKind == RACE_CAR_TRAFFIC) {
        PlaceTrafficOnPath(pCar);
    } else {
        PlaceOpponentOnPath(pCar);
    }
    ExhaustSmoke(pCar);
}

void CRaceCarMgr::UpdatePlaces() {
    if (!CurrentTrack().bWithOpponents) {
        // Without opponents there is no ranking, and -1 marks both values as unset, as Reset does.
        m_iPlayerPlace = -1;
        m_iCompetitors = -1;
        return;
    }
    const double dLength = g_Player.m_dPathLength;
    // Laps and distance become one length, so cars on different laps compare directly. On a path
    // of 1000, a player on lap 2 at 100 has 2100 and leads an opponent on lap 1 at 950, who has
    // 1950. Opponents drive the player's path, so one length serves both.
    const double dPlayer = m_iPlayerLap * dLength + g_Player.m_dPathProgress;
    int iOpponents = 0, iAhead = 0;
    for (const strRaceCar &car : m_Cars) {
        if (!car.m_bUsed || car.m_iKind != RACE_CAR_OPPONENT) {
            continue;
        }
        iOpponents++;
        if (car.m_iLaps * dLength + car.m_dDistance > dPlayer) {
            iAhead++; // a tie leaves the player in front
        }
    }
    m_iCompetitors = 1 + iOpponents;
    m_iPlayerPlace = 1 + iAhead;
}

// Life ----------------------------------------------------------------------------------------

void CRaceCarMgr::Reset() {
    // Stops Update until Setup has run again. m_iTrafficKnocks is left alone because it counts
    // over the whole game.
    m_bActive = false;
    m_bSetUp = false;
    m_bRaceStarted = false;
    m_iPlayerPlace = -1;
    m_iCompetitors = -1;
    m_iPlayerLap = 1;
    m_dPlayerPreviousDistance = 0.0;
    m_fTimeSinceTeleport = 0.0f;
}

void CRaceCarMgr::Release() {
    for (strRaceCar &car : m_Cars) {
        // The vehicle is tested as well, so a slot that holds one without being marked used is
        // still freed.
        if (car.m_bUsed || car.m_hVehicle) {
            ReleaseCar(&car);
        }
    }
}

void CRaceCarMgr::ReleaseCar(strRaceCar *pCar) {
    DeleteIfLive(&pCar->m_hVehicle);
    DeleteIfLive(&pCar->m_hFarmer);
    DeleteIfLive(&pCar->m_hHat);
    DeleteIfLive(&pCar->m_hSteeringWheel);
    if (pCar->m_pEngineSound) {
        g_SoundMgr.StopSound(pCar->m_pEngineSound);
        g_SoundMgr.ReleaseSound(pCar->m_pEngineSound);
        pCar->m_pEngineSound = nullptr;
    }
    // Also reached with a null truck, when CreateVehicle failed, so RemoveTruck has to accept
    // null.
    g_PhysXEngineMgr.RemoveTruck(pCar->m_pTruck);
    pCar->m_pTruck = nullptr;
    pCar->m_bUsed = false;
}

void CRaceCarMgr::FindSpawnPoint(DV *pvPosition, EOrientation *pOrientation) const {
    double dDistance = g_Player.m_dPathProgress;
    for (const strRaceCar &car : m_Cars) {
        if (car.m_bUsed && plat::Distance(car.m_vPosition, g_Player.m_vPosition) < SPAWN_CLEARANCE) {
            // Assigned rather than added up, so several close cars still move the point by 18
            // once: progress 200 gives 218.
            dDistance = g_Player.m_dPathProgress + SPAWN_MOVE_ON;
        }
    }
    // The player's position and the Z axis stand in if the path lookup writes no result.
    DV vPoint = g_Player.m_vPosition;
    DV vDirection = plat::AXIS_Z;
    g_BezierMgr.GetPointAtDistance(PlayerPath(), dDistance, &vPoint, &vDirection);
    DropToRoad(vPoint, SPAWN_PROBE_DEPTH, &vPoint, nullptr);
    // Either result may be left out by passing null.
    if (pvPosition) {
        *pvPosition = vPoint;
    }
    if (pOrientation) {
        *pOrientation = TractorFacing(UnitOrZero(vDirection));
    }
}

// The race clock's text ------------------------------------------------------------------------

void SplitRaceTime(float fSeconds, char (&szMinutes)[RACE_TIME_PART],
                   char (&szSeconds)[RACE_TIME_PART], char (&szHundredths)[RACE_TIME_PART]) {
    // Past some 10^9 minutes the integer parts would overflow: such a clock shows its limit.
    constexpr double MAX_SECONDS = 60.0 * 999999999.0;
    // NaN and both infinities read as 0, while a finite time past the limit is held at it. The
    // work is done in double to keep the hundredths through the subtraction below.
    const double x = std::isfinite(fSeconds) ? std::clamp<double>(fSeconds, 0.0, MAX_SECONDS) : 0.0;
    const long long m = static_cast<long long>(x / 60.0);
    const double s = x - 60.0 * static_cast<double>(m);
    // Rounding in the subtraction can leave s slightly below 0 or at 60; the clamp keeps the
    // seconds within 0 to 59.
    const unsigned uSeconds = static_cast<unsigned>(std::clamp(s, 0.0, 59.0)) % 60u;
    // Digits are cut, not rounded: 83.456 seconds leaves s = 23.456, then 2345 % 100 = 45, and the
    // text reads 01:23.45.
    const unsigned uHundredths = static_cast<unsigned>(std::clamp(s, 0.0, 60.0) * 100.0) % 100u;
    std::snprintf(szMinutes, sizeof(szMinutes), "%02lld", m);
    std::snprintf(szSeconds, sizeof(szSeconds), ":%02u", uSeconds);
    std::snprintf(szHundredths, sizeof(szHundredths), ".%02u", uHundredths);
}

// Three parts of at most 11 characters and one terminator need 34 bytes, so RACE_TIME_TEXT holds
// any result.
void FormatRaceTime(float fSeconds, char (&szOut)[RACE_TIME_TEXT]) {
    char szMinutes[RACE_TIME_PART], szSeconds[RACE_TIME_PART], szHundredths[RACE_TIME_PART];
    SplitRaceTime(fSeconds, szMinutes, szSeconds, szHundredths);
    std::snprintf(szOut, sizeof(szOut), "%s%s%s", szMinutes, szSeconds, szHundredths);
}
