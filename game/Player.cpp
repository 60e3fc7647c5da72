#include "game/Player.h"

#include "game/RaceCarMgr.h"

CPlayer g_Player;

void CPlayer::Reset() {
    // TODO: reset the race clock, the power-ups, the opponents and the skid marks.
    m_fSpeed = 0.0f;
    m_fBarrel = 0.0f;
    m_iCountdown = NO_COUNTDOWN;
    m_bCountdownStarted = false;
    m_bRacing = false;
    g_RaceCarMgr.Release();
}

void CPlayer::Load() {
    // TODO: create the tractor and the farmer and place them at the start.
}

void CPlayer::Release() {
    // TODO: delete the tractor and the farmer.
    m_hVehicle = nullptr;
    g_RaceCarMgr.Release();
}

void CPlayer::Update() {
    // TODO: read the controls, drive the tractor and move the camera.
}

void CPlayer::StartCountdown() {
    // TODO: count 3, 2, 1 and start the race.
    m_bCountdownStarted = true;
}

void CPlayer::OnHitObject(HOBJECT, const DV *) {
    // TODO: the effects, the sound and the score of a knock.
}
