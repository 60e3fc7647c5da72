#include "game/Player.h"

CPlayer g_Player;

void CPlayer::Reset() {
    // TODO: reset the race clock, the power-ups, the opponents and the skid marks.
    m_fSpeed = 0.0f;
    m_fBarrel = 0.0f;
    m_iCountdown = NO_COUNTDOWN;
    m_bRacing = false;
}

void CPlayer::Load() {
    // TODO: create the tractor and the farmer and place them at the start.
}

void CPlayer::Release() {
    // TODO: delete the tractor and the farmer.
    m_hVehicle = nullptr;
}

void CPlayer::Update() {
    // TODO: read the controls, drive the tractor and move the camera.
}

void CPlayer::OnHitObject(HOBJECT, const DV *) {
    // TODO: the effects, the sound and the score of a knock.
}
