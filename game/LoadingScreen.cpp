#include "game/LoadingScreen.h"

#include "shell/Mouse.h"

CLoadingScreen g_LoadingScreen;

void CLoadingScreen::Show(const char *) {
    m_bShown = true;
    m_bSkipBlocked = true;
}

void CLoadingScreen::OnWorldLoaded() {
    m_bSkipBlocked = false;
}

void CLoadingScreen::End() {
    // TODO: release the loading picture and stop the narration.
    m_bShown = false;

    // What the player did with the mouse while waiting must not turn the camera.
    g_Mouse.m_State.dYaw = g_Mouse.m_State.dPitch = 0.0;
}

void CLoadingScreen::Update() {
    // TODO: play the narration, and end the screen when a key or a button is released.
}

void CLoadingScreen::Render() {
    // TODO: draw the loading picture, the subtitles and the progress bar.
}

void CLoadingScreen::DrawSubtitle() {
    // TODO: draw the lines of the running narration.
}
