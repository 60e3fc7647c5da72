/*
 * Destroys and rebuilds the listed engine managers in place, so that pointers to the globals still
 * hold, then has the game's managers rebuilt through a hook.
 */
#include "tests/support/Managers.h"

#include "audio/MusicPlaylist.h"
#include "audio/RandomSounds.h"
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

void (*g_pResetGameManagers)() = nullptr;

void ResetManagers() {
    Reconstruct(g_Camera, g_CommandMgr, g_Engine, g_EngineObject, g_Environment, g_FXMgr,
                g_FocusMgr, g_GameAI, g_Mouse, g_PostProcess, g_SkyShadowMaps, g_MusicPlaylist,
                g_RandomSounds);
    // Without the game's test support the hook stays null and only the engine's managers are
    // rebuilt.
    if (g_pResetGameManagers) {
        g_pResetGameManagers();
    }
    g_bGameActive = g_bWorldLoadedOnce = false;
}
