// Where the HUD meets the race: the one place that reads the player, the opponents, the track
// row and the profile for it.
#include <algorithm>

#include "game/Menu.h"
#include "game/Mewy.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/TrackList.h"
#include "shell/CommandMgr.h"

namespace {

void ReadPlayer(strHudRaceState *pState) {
    const CPlayer &player = g_Player;
    pState->fSpeed = player.m_fSpeed;
    pState->fRaceClock = player.m_fRaceClock;
    pState->iCountdown = player.m_iCountdown;
    pState->fRespawnCooldown = player.m_fRespawnCooldown;
    pState->bMinimap = player.m_Options.bMinimap;
    pState->bRaceOver = player.m_bRaceOver;
    pState->fTimeSinceKnock = player.m_fTimeSinceKnock;
    pState->vPosition = player.m_vPosition;
    pState->vForward = player.m_vForward;
    pState->dPathProgress = player.m_dPathProgress;
    // The index ties a timer to its icon, so this order must follow the m_PickupIcons rows in
    // Panel::Pictures.
    pState->fPowerUps[0] = player.m_fBarrel;
    pState->fPowerUps[1] = player.m_fBeansTime;
    pState->fPowerUps[2] = player.m_fBottle;
    pState->fPowerUps[3] = player.m_fSecondBoost;
    pState->fPowerUps[4] = player.m_fOilSpin;
    pState->fTimeLeft = player.m_fTimeLeft;
    // Half of the step gives 0.5. The clamp keeps a timer outside the step within the 0..1 that
    // the state promises.
    pState->fCountdownFraction = std::clamp(player.m_fCountdownTimer / CPlayer::COUNTDOWN_STEP, 0.0f, 1.0f);
}

// Has to run after ReadPlayer, because the track direction may fall back to the forward vector
// read there.
void ReadOpponents(strHudRaceState *pState) {
    const CRaceCarMgr &cars = g_RaceCarMgr;
    pState->iPlace = cars.m_iPlayerPlace;
    pState->iCompetitors = cars.m_iCompetitors;
    pState->iLap = cars.m_iPlayerLap;
    // A zero vector gives no direction to compare with; the player's own heading then stands in
    // for it.
    const bool bDirection = plat::Length(cars.m_vPathDirectionAtPlayer) > 0.0f;
    pState->vTrackDirection = bDirection ? cars.m_vPathDirectionAtPlayer : pState->vForward;
    pState->iOpponents = 0;
    for (const strRaceCar &car : cars.m_Cars) {
        // Opponents beyond the eighth are left out, in the order of the cars' array, while
        // iCompetitors still holds the manager's own count.
        if (car.m_bUsed && car.m_iKind == RACE_CAR_OPPONENT &&
            pState->iOpponents < static_cast<int>(pState->opponents.size())) {
            pState->opponents[pState->iOpponents++] = {car.m_vPosition.x, car.m_vPosition.z};
        }
    }
}

void ReadTrack(strHudRaceState *pState) {
    const strTrack *pTrack = g_TrackList.GetCurrent();
    // Without a current track the flags keep their defaults, all false.
    if (!pTrack) {
        return;
    }
    pState->bLaps = pTrack->bLaps;
    pState->bWithOpponents = pTrack->bWithOpponents;
    pState->bArena = pTrack->bArena;
    // For these three kinds of track the clock shows the time left.
    pState->bTimeLimited = pTrack->bMilkCan || pTrack->bBuddy || pTrack->bArena;
    if (!pTrack->bArena) {
        return;
    }
    // The gulls are read for an arena alone; elsewhere the counts stay at the zero of a new state.
    pState->iBirdsScared = g_Mewy.m_iTakeOffs;
    pState->iBirds = 0;
    for (const strGull &gull : g_Mewy.m_Gulls) {
        // Hidden gulls are skipped, so the birds are packed from index 0 and their index is not
        // the gull's.
        if (gull.bActive && pState->iBirds < MAX_HUD_BIRDS) {
            const DV vAt = GetGullPosition(gull);
            pState->birds[pState->iBirds++] = {vAt.x, vAt.z};
        }
    }
}

} // namespace

strHudRaceState Panel::ReadRaceState() {
    // A new state for every call, so the early returns in ReadTrack leave defaults and nothing
    // from the frame before.
    strHudRaceState state;
    ReadPlayer(&state);
    ReadOpponents(&state);
    ReadTrack(&state);
    state.iMoney = g_ProfileMgr.GetCurrentProfile().m_iMoney;
    // The spare option byte of the key bindings lowers the pickup row.
    state.bPickupRowLow = g_CommandMgr.m_SoundOptions.bSpare;
    state.bMenuActive = g_Menu.m_bActive;
    return state;
}
