// The race's frame: the countdown that starts it, the clock, the finish and the result.
#include <cmath>
#include <cstdio>

#include "audio/SoundMgr.h"
#include "game/LoadingScreen.h"
#include "game/Menu.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/SkidMarks.h"
#include "game/TrackList.h"
#include "physics/PhysXEngineMgr.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "shell/JoystickMgr.h"
#include "shell/Text.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

// StartCountdown also fills the timer, so the first UpdateCountdown already steps from 4 to 3.
// Later steps take COUNTDOWN_STEP seconds each: 2 brings the engine loop and 0 lets the race go.
constexpr int COUNTDOWN_START = 4;
constexpr int COUNTDOWN_ENGINE_LOOP = 2;

// Seconds to spend where ClockCountsDown is true; on other tracks UpdateRaceClock leaves the value
// alone.
constexpr float TIME_LEFT_PLAIN = 30.0f;
constexpr float TIME_LEFT_ARENA = 300.0f;
constexpr float TIME_LEFT_BUDDY = 720.0f;

// Beyond this distance between the two positions CheckFinishMarker skips the contact test. It has
// to exceed the farthest distance at which vehicle and marker can touch, or a larger model could
// cross without finishing.
constexpr float FINISH_MARKER_REACH = 42.0f;
constexpr int DUEL_LOST_PLACE = 5; // any place but the first loses a duel

constexpr const char *WON_PICTURE = "misc\\HUD\\hud_menu_sukces.bmp";
constexpr const char *LOST_PICTURE = "misc\\HUD\\hud_menu_porazka.bmp";

struct strResultTexts {
    const char *szTime, *szPraise, *szPrize;
};
constexpr strResultTexts PLACE_TEXTS[PLACES] = {
    {">G42", ">G43", ">G44"}, {">G39", ">G40", ">G41"}, {">G34", ">G35", ">G36"}};
constexpr strResultTexts LOST_TEXTS = {">G45", ">G46", ">G47"};

// Winning far enough into the list opens a tractor for sale.
struct strUnlock {
    int iFromRow;
    int iTractor;
    const char *szName;
};
// Rows count from 0, and each entry whose row is reached applies: a place on row 19 opens tractors
// 2 and 3 if both are still locked. The tractor numbers index m_Tractors.
constexpr strUnlock UNLOCKS[] = {{9, 2, ">S2"}, {19, 3, ">S3"}, {29, 4, ">S4"}};

const char *Text(const char *szKey) {
    return g_TextMgr.GetText(szKey);
}

bool ClockCountsDown(const strTrack &track) {
    return track.bMilkCan || track.bBuddy || track.bArena;
}

// 1 to 3, or 0 for no place.
int PlaceOf(const strTrack *pTrack, float fRaceClock) {
    if (!pTrack) {
        return 0;
    }
    int iPlace = 0;
    if (!pTrack->bWithOpponents) {
        // Walks from the last place up to the first, so the best limit beaten is the one that
        // stays. With limits of 60, 70 and 80, a time of 65 sets 3, then 2, and fails the test for
        // 1. A time equal to a limit does not earn it.
        for (int i = PLACES - 1; i >= 0; --i) {
            if (fRaceClock < pTrack->fPlaceTimes[i]) {
                iPlace = i + 1;
            }
        }
    } else {
        iPlace = g_RaceCarMgr.m_iPlayerPlace;
        if (pTrack->bDuel && iPlace != 1) {
            iPlace = DUEL_LOST_PLACE;
        }
    }
    // Reaching the finish on these tracks counts as first, whatever was worked out above; running
    // out of time goes through LoseRace instead.
    if (pTrack->bMilkCan || pTrack->bArena || pTrack->bBuddy) {
        iPlace = 1;
    }
    // A fourth place or DUEL_LOST_PLACE turns into 0 here, so a caller can index PLACE_TEXTS and
    // iPrizes with any other result less one.
    return iPlace >= 1 && iPlace <= PLACES ? iPlace : 0;
}

void RecordBest(int iRow, int iPlace, float fRaceClock) {
    if (iRow < 0 || iRow >= MAX_PROFILE_TRACKS) {
        return;
    }
    strProfile &profile = g_ProfileMgr.GetCurrentProfile();
    int32_t &iBest = profile.m_iBestPlace[iRow];
    // 0 means no place yet, so anything replaces it. After that only a better place does: with 2
    // stored, a 3 or a 0 changes nothing and a 1 is taken.
    if (iBest == 0 || (iPlace != 0 && iPlace < iBest)) {
        iBest = iPlace;
    }
    if (fRaceClock < profile.m_fBestTime[iRow]) {
        profile.m_fBestTime[iRow] = fRaceClock;
    }
}

void SetLostTexts(char (*pLines)[MAX_RESULT_LINE]) {
    CopyCut(pLines[0], ViewOf(Text(LOST_TEXTS.szTime)));
    CopyCut(pLines[1], ViewOf(Text(LOST_TEXTS.szPraise)));
    CopyCut(pLines[2], ViewOf(Text(LOST_TEXTS.szPrize)));
    // The fourth line may still hold the tractor news of an earlier race.
    pLines[3][0] = '\0';
}

} // namespace

float CPlayer::GetStartingTimeLeft() const {
    const strTrack *pTrack = g_TrackList.GetCurrent();
    if (pTrack && pTrack->bArena) {
        return TIME_LEFT_ARENA;
    }
    if (pTrack && pTrack->bBuddy) {
        return TIME_LEFT_BUDDY;
    }
    return TIME_LEFT_PLAIN;
}

void CPlayer::StartCountdown() {
    m_fCountdownTimer = COUNTDOWN_STEP; // the first step shows 3 at once
    m_iCountdown = COUNTDOWN_START;
    m_bRacing = false;
    if (const strTractor *pTractor = g_ProfileMgr.GetCurrentTractor();
        pTractor && pTractor->m_szEngineStart[0]) {
        PlaySound(pTractor->m_szEngineStart, nullptr, false, false);
    }
    g_LoadingScreen.End();
    m_bCountdownStarted = true;
}

void CPlayer::UpdateCountdown() {
    m_fCountdownTimer += g_Engine.GetFrameTime();
    if (m_fCountdownTimer < COUNTDOWN_STEP) {
        return;
    }
    // Set to zero rather than reduced by the step, so a long frame moves the count by one and its
    // surplus is dropped.
    m_fCountdownTimer = 0.0f;
    --m_iCountdown;
    if (m_iCountdown == COUNTDOWN_ENGINE_LOOP) {
        if (const strTractor *pTractor = g_ProfileMgr.GetCurrentTractor();
            pTractor && pTractor->m_szEngineLoop[0]) {
            PlaySound(pTractor->m_szEngineLoop, &m_pEngineLoop, true, true);
        }
    }
    // At 0 and again at -1, when the countdown ends.
    if (m_iCountdown <= 0) {
        m_bRacing = true;
        g_RaceCarMgr.m_bRaceStarted = true;
        // The second pass fills the time left again, so what ran off between 0 and -1 is given
        // back.
        m_fTimeLeft = GetStartingTimeLeft();
        m_bKnockedSomething = false;
    }
}

void CPlayer::UpdateRaceClock(float fFrameTime) {
    if (!m_bRacing) {
        // EndRace clears m_bRacing, so the next update wipes the clock. FinishRace therefore has
        // to use m_fRaceClock for the place, the text and the record before it returns.
        m_fRaceClock = 0.0f;
        return;
    }
    if (m_bRaceOver) {
        return;
    }
    m_fRaceClock += fFrameTime;
    const strTrack *pTrack = g_TrackList.GetCurrent();
    if (pTrack && ClockCountsDown(*pTrack)) {
        m_fTimeLeft -= fFrameTime;
        if (m_fTimeLeft <= 0.0f) {
            LoseRace();
        }
    }
}

void CPlayer::CheckFinishMarker() {
    if (!IsLive(m_hFinishMarker) || !IsLive(m_hVehicle)) {
        return;
    }
    if (plat::Length(m_hFinishMarker->m_vPosition - m_hVehicle->m_vPosition) >
        FINISH_MARKER_REACH) {
        return;
    }
    if (g_PhysXEngineMgr.TestContact(m_hVehicle, m_hFinishMarker, nullptr)) {
        FinishRace();
    }
}

// A race already decided keeps its result: it is neither lost after a win nor ended twice.
bool CPlayer::EndRace() {
    if (m_bRaceOver) {
        return false;
    }
    m_bRaceOver = true;
    m_bRacing = false;
    g_JoystickMgr.StopSurfaceEffect();
    PlaySound(nullptr, &m_pEngineLoop, false, false);
    return true;
}

void CPlayer::FinishRace() {
    if (!EndRace()) {
        return;
    }

    const strTrack *pTrack = g_TrackList.GetCurrent();
    const int iRow = g_TrackList.m_iCurrent;
    int iPlace = PlaceOf(pTrack, m_fRaceClock);
    if (iPlace == 0) {
        SetLostTexts(m_szResult);
    } else {
        const strResultTexts &texts = PLACE_TEXTS[iPlace - 1];
        // A place other than 0 implies a track, since PlaceOf returns 0 for null.
        const int iPrize = pTrack->iPrizes[iPlace - 1];
        char szTime[RACE_TIME_TEXT];
        FormatRaceTime(m_fRaceClock, szTime);
        std::snprintf(m_szResult[0], MAX_RESULT_LINE, "%s %s", Text(texts.szTime), szTime);
        CopyCut(m_szResult[1], ViewOf(Text(texts.szPraise)));
        std::snprintf(m_szResult[2], MAX_RESULT_LINE, "%s %i", Text(texts.szPrize), iPrize);
        m_szResult[3][0] = '\0';
        g_ProfileMgr.AddMoney(iPrize);
    }
    // Has to come before CheckRaceAchievements, which reads the best places, so that the race just
    // finished counts.
    RecordBest(iRow, iPlace, m_fRaceClock);

    m_ResultPicture.Release();
    m_ResultPicture.Load(iPlace == 0 ? LOST_PICTURE : WON_PICTURE, g_Config.screenwidth,
                         g_Config.screenheight);
    m_iResult = iPlace == 0 ? LOST_RACE : iPlace;

    if (iPlace > 0) {
        strProfile &profile = g_ProfileMgr.GetCurrentProfile();
        for (const strUnlock &unlock : UNLOCKS) {
            if (iRow < unlock.iFromRow) {
                continue;
            }
            strTractor &tractor = profile.m_Tractors[unlock.iTractor];
            if (tractor.m_bLocked) {
                // There is one line for the news, so when several tractors open at once the last
                // in UNLOCKS is named.
                std::snprintf(m_szResult[3], MAX_RESULT_LINE, "%s %s.", Text(">G92"),
                              Text(unlock.szName));
            }
            tractor.m_bLocked = false;
        }
    }
    // Saved once the money, the records and the unlocks are in the profile. An achievement earned
    // below saves again through Award.
    g_ProfileMgr.SaveProfile(g_ProfileMgr.GetCurrentIndex());
    g_ProfileMgr.CheckRaceAchievements(iPlace, m_fRaceClock);
    g_Menu.Open(MENU_SCREEN_RESULT, false);
}

void CPlayer::LoseRace() {
    if (!EndRace()) {
        return;
    }
    g_RaceCarMgr.Release();
    g_SkidMarks.Release();
    SetLostTexts(m_szResult);
    // A loss on time records no place, time or prize, but what the profile gathered during the
    // race, such as playing time, is still written.
    g_ProfileMgr.SaveProfile(g_ProfileMgr.GetCurrentIndex());
    m_ResultPicture.Release();
    m_ResultPicture.Load(LOST_PICTURE, g_Config.screenwidth, g_Config.screenheight);
    m_iResult = LOST_RACE;
    g_Menu.Open(MENU_SCREEN_RESULT, false);
}
