// The programs that hold the game run the engine with the real one, and put its managers back
// with the engine's between tests.
#include "game/Dust.h"
#include "game/GameLink.h"
#include "game/HenMgr.h"
#include "game/ItemMgr.h"
#include "game/LoadingScreen.h"
#include "game/MainGame.h"
#include "game/Menu.h"
#include "game/Mewy.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/SkidMarks.h"
#include "game/TrackList.h"
#include "tests/support/Managers.h"

namespace {

void ResetGameManagers() {
    Reconstruct(g_LoadingScreen, g_MainGame, g_Menu, g_Player, g_ProfileMgr, g_TrackList, g_Panel,
                g_RaceCarMgr, g_ItemMgr, g_HenMgr, g_SkidMarks, g_Mewy, g_Dust);
}

const bool s_bRealGame = [] {
    InstallGame();
    g_pResetGameManagers = ResetGameManagers;
    return true;
}();

} // namespace
