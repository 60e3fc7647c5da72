#include "game/MainGame.h"

CMainGame g_MainGame;

void CMainGame::Init() {
    m_bRunning = true;
    m_dwFrame = 0;
}

void CMainGame::Shutdown() {
    m_bRunning = false;
}

void CMainGame::OnStartWorld() {
    m_dwFrame = 0;
}

void CMainGame::InitWorld() {
    m_bStarted = false;
    m_dwFrame = 0;
}

void CMainGame::ReleaseWorld() {
    // TODO: release the game's components.
}

void CMainGame::PreUpdate() {
    // TODO: step the music playlist.
}

void CMainGame::Update() {
    // TODO: run the level-start sequence and the game frame.
}

void CMainGame::Render() {
    // TODO: draw the press-a-key screen and the HUD.
}

void CMainGame::OnKeyDown(int) {
    // TODO: start the level.
}

void CMainGame::OnKeyUp(int) {}

void CMainGame::StartMusic(const char *) {
    // TODO: stop the music and play the given track.
}

void CMainGame::EndGame() {
    // TODO: enter the end-of-game mode.
}
