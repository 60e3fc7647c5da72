#include "tests/support/Managers.h"

#include <memory>

#include "audio/MusicPlaylist.h"
#include "audio/RandomSounds.h"
#include "game/LoadingScreen.h"
#include "game/MainGame.h"
#include "game/Menu.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/TrackList.h"
#include "render/Camera.h"
#include "render/Environment.h"
#include "render/FXMgr.h"
#include "render/FocusMgr.h"
#include "render/PostProcess.h"
#include "render/SkyShadowMaps.h"
#include "shell/CommandMgr.h"
#include "shell/Mouse.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/GameAI.h"

namespace {

template <typename... Managers>
void Reconstruct(Managers &...managers) {
    ((std::destroy_at(&managers), std::construct_at(&managers)), ...);
}

} // namespace

void ResetManagers() {
    Reconstruct(g_Camera, g_CommandMgr, g_Engine, g_EngineObject, g_Environment, g_FXMgr,
                g_FocusMgr, g_GameAI, g_LoadingScreen, g_MainGame, g_Menu, g_Mouse, g_Player,
                g_PostProcess, g_ProfileMgr, g_SkyShadowMaps, g_TrackList, g_MusicPlaylist,
                g_RandomSounds, g_Panel, g_RaceCarMgr);
    g_bGameActive = g_bWorldLoadedOnce = false;
}
