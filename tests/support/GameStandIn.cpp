#include "tests/support/GameStandIn.h"

#include <cstdlib>

#include "world/GameAI.h"

GameStandIn::GameStandIn() : m_pGame(g_pGame) {
    g_pGame = this;
}

GameStandIn::~GameStandIn() {
    g_pGame = m_pGame;
}

void GameStandIn::Record(const char *szCall) {
    m_Calls.emplace_back(szCall);
    if (m_OnCall) {
        m_OnCall(szCall);
    }
}

void GameStandIn::StartMusic(const char *szPath) {
    Record(szPath ? "CMainGame::StartMusic" : "CMainGame::StartMusic(null)");
}

GameStandIn &GameStandIn::Current() {
    // The cast also gives null when g_pGame is null or another kind of game.
    auto *pStandIn = dynamic_cast<GameStandIn *>(g_pGame);
    if (!pStandIn) {
        std::abort(); // no stand-in has been made
    }
    return *pStandIn;
}

void GameStandIn::PlayLevelScripts() {
    // Takes the place of any callback set earlier.
    m_OnCall = [this](const std::string &sCall) {
        if (sCall == "CMainGame::OnStartWorld") {
            m_dwFrame = 0;
            g_GameAI.SelectLevel();
        } else if (sCall == "CMainGame::InitWorld") {
            g_GameAI.PrepareActions();
            m_dwFrame = 0;
        } else if (sCall == "CMainGame::ReleaseWorld") {
            g_GameAI.ResetVariables();
        }
    };
}
