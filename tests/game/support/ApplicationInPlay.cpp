// The part of the application's fixture that needs the real game.
#include "game/MainGame.h"
#include "game/Menu.h"
#include "tests/support/Application.h"

namespace {

constexpr uint32_t FRAME_IN_PLAY = 300;

} // namespace

void ApplicationTest::StartInPlay(std::string_view config) {
    Start(config);
    g_Menu.Close();
    g_MainGame.m_dwFrame = FRAME_IN_PLAY;
    g_MainGame.SetStarted();
    RunFrames(1);
}
