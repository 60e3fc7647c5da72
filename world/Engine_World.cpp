#include "world/Engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/RadioMgr.h"
#include "audio/SoundMgr.h"
#include "physics/RigidBodyMgr.h"
#include "platform/os/Random.h"
#include "render/Camera.h"
#include "render/CubeShadowMgr.h"
#include "render/Environment.h"
#include "render/LensFlare.h"
#include "render/MeshMgr.h"
#include "render/PVS.h"
#include "render/PostProcess.h"
#include "render/RenderOccluder.h"
#include "render/Renderer.h"
#include "render/SpriteMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "shell/Profiler.h"
#include "shell/Text.h"
#include "shell/ViewLines.h"
#include "world/BezierMgr.h"
#include "world/EngineObject.h"
#include "world/GameAI.h"
#include "world/RoadGenerator.h"
#include "world/VehicleMgr.h"
#include "world/VisBlockers.h"
#include "world/WorldMgr.h"

bool g_bWorldLoadedOnce = false;
bool g_bGameActive = false;

namespace {

constexpr char NO_WORLD_MARK = '*';

void ReleaseResourcesOfLastWorld() {
    g_MeshMgr.ReleaseAll();
    g_Renderer.FreeAllTextures();
    g_pGame->StartMusic(nullptr);
    g_SoundMgr.ClearSoundCache();
}

} // namespace

void EEngine::SetWorldToStart(const char *szName) {
    CopyToField("m_WorldToStart", m_WorldToStart, ViewOf(szName));
    m_bWorldRendering = false;
    m_bWorldChangePending = true;
}

bool EEngine::StartWorld(const char *szName) {
    if (!szName) {
        g_Console.PrintError("StartWorld without a name: \"*\" is no world");
        return false;
    }
    if (g_Config.Debug) {
        g_Console.Print2("StartWorld ", szName);
    }
    m_bWorldRendering = false;
    m_bWorldChangePending = true;
    g_Console.ExecCommand("EnableAntialiasing 0");

    // A copy, because the main loop passes m_WorldToStart itself.
    const std::string sWorld = szName[0] == NO_WORLD_MARK ? "" : szName;
    m_WorldToStart[0] = '\0';

    if (m_bWorldRunning) {
        EndWorld();
    }
    m_bWorldRunning = false;
    ReleaseResourcesOfLastWorld();

    CopyToField("world name", m_szLoadedWorld, sWorld);
    m_szLevelText[0] = '\0';
    m_bGameClockRunning = false;
    m_bLevelStarted = false;

    // Every world of a run draws the same numbers, whatever the menus and the worlds before it
    // drew: the same inputs then give the same race in the first world and in any later one.
    plat::RestartRandom();
    g_pGame->OnStartWorld();
    // The game has chosen the world's level by now, and with it the level's own picture.
    const strai *pLevel = g_GameAI.GetCurrentLevel();
    g_Console.BeginLoadingScreen(m_szLoadedWorld, pLevel ? pLevel->m_szLoadingScreen : nullptr);
    g_pGame->ShowLoadingScreen(m_szLoadedWorld);

    if (!sWorld.empty() && !g_WorldMgr.LoadWorld(sWorld.c_str())) {
        g_Console.PrintError("Cannot load world %s", sWorld.c_str());
        m_bWorldChangePending = false;
        return false;
    }

    // The world-start pass needs a running world even when there is no file behind it.
    m_bWorldRunning = true;
    g_bWorldLoadedOnce = true;
    g_bGameActive = true;
    m_bWorldRendering = false;
    OnWorldLoaded();

    m_bWorldRunning = !sWorld.empty();
    m_bWorldChangePending = false;
    g_pGame->OnWorldLoaded();
    return true;
}

void EEngine::OnWorldLoaded() {
    m_bGameClockRunning = false;

    g_RoadGenerator.Init();
    g_Camera.StopShake();
    g_PVS.FindMarker();
    g_Profiler.Disable();
    g_RigidBodyMgr.Reset();
    ResolvePendingTies();

    g_ViewLines.Create();
    g_CubeShadowMgr.Init();
    g_RenderOccluder.Create();
    g_Renderer.Init();
    g_EngineObject.OnWorldStart();
    g_SpriteMgr.Init();
    g_RadioMgr.OnEnterWorld();

    m_fGameClock = 0.0f;
    m_dwFrameCounter = 0;
    g_pGame->InitWorld();
    AcquireKeyboard();
    g_VehicleMgr.OnEnterWorld();
    g_PostProcess.Create();

    if (!g_Config.DrawNotImportant) {
        DeleteNotImportant();
    }
    PrintWorldSummary();
}

void EEngine::ResolvePendingTies() {
    for (strObject &object : GetSlots(FIRST_MESH_SLOT, FIRST_SPRITE_SLOT)) {
        if (object.m_pPendingTie) {
            const strPendingTie tie = *object.m_pPendingTie;
            object.m_pPendingTie.Reset();
            if (tie.m_szObject[0] && tie.m_szSocket[0]) {
                Tie(&object, true, tie.m_szObject, tie.m_szSocket);
            }
        }
    }
}

void EEngine::DeleteNotImportant() {
    for (strObject &object : m_hObjects) {
        if (object.m_dwFlags & FLAG_NOT_IMPORTANT) {
            DeleteObject(&object);
        }
    }
}

void EEngine::PrintWorldSummary() {
    const auto iMeshes =
        std::ranges::count_if(GetSlots(FIRST_MESH_SLOT, g_iMeshMark), &strObject::m_bUsed);
    g_Console.PrintInt("Meshes loaded: ", static_cast<int>(iMeshes));
    g_Console.PrintInt("Sizeof(m_hObjects): ", static_cast<int>(sizeof(m_hObjects)));
}

void EEngine::EndWorld() {
    // The objects and the managers go together, so no deletion waits for a frame's end.
    ++m_dwWorldSerial;

    g_PostProcess.ReleaseTargets();
    g_PostProcess.Destroy();
    g_VehicleMgr.ReleaseAll();
    g_RadioMgr.Release();
    g_ViewLines.Release();
    g_RenderOccluder.Release();
    g_PVS.Release(); // before the deletions, which would otherwise search its cells
    g_LensFlare.Release();

    ReleaseKeyboard();
    g_Environment.DeleteSkyMesh();
    ForceCameraToLook(nullptr, nullptr);
    m_bForcedLookActive = false;

    // The owners above and the game delete their own objects; whatever is left goes after them.
    g_pGame->ReleaseWorld();
    DeleteWorldObjects(true);

    g_SpriteMgr.ReleaseAll();
    g_BezierMgr.Clear();
    g_VisBlockers.Reset();
    g_EngineObject.OnWorldEnd();

    g_Renderer.ReleaseWorld();
    g_SoundMgr.ReleaseAllSounds();
    g_SoundMgr.ClearSoundCache();
    g_CubeShadowMgr.Release();
    g_RigidBodyMgr.ReleaseAll();
    g_Camera.StopShake();
}

void EEngine::DeleteWorldObjects(bool bAll) {
    const auto deleteSlots = [this](int iFirst, int iEnd, bool bEveryOne) {
        for (strObject &object : GetSlots(iFirst, iEnd)) {
            if (bEveryOne || object.m_bWorldObject) {
                DeleteObject(&object);
            }
        }
    };

    // Meshes first: a light that goes after them finds fewer light lists that hold it.
    deleteSlots(FIRST_MESH_SLOT, FIRST_SKINMESH_SLOT, bAll);
    deleteSlots(FIRST_LIGHT_SLOT, FIRST_SPRITE_SLOT, true);
    deleteSlots(FIRST_MESH_SLOT, MAX_OBJECTS, bAll);
}

void EEngine::WipeOut(float fDistance) {
    for (strObject &object : m_hObjects) {
        const float fFromCamera = plat::Distance(g_Camera.GetPosition(), object.m_vPosition);
        if (std::trunc(fFromCamera) - object.m_fRange >= fDistance) {
            DeleteObject(&object);
        }
    }
    g_Console.PrintFloat("WipeOut complete for ", fDistance);
}
