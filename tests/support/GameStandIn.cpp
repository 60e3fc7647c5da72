#include "tests/support/GameStandIn.h"

GameStandIn::GameStandIn() : m_pGame(g_pGame) {
    g_pGame = this;
}

GameStandIn::~GameStandIn() {
    g_pGame = m_pGame;
}

void GameStandIn::StartMusic(const char *szPath) {
    Record(szPath ? "CMainGame::StartMusic" : "CMainGame::StartMusic(null)");
}
