#include "game/MainGame.h"

#include "audio/MusicPlaylist.h"
#include "audio/RandomSounds.h"
#include "audio/SoundMgr.h"
#include "game/LoadingScreen.h"
#include "game/Menu.h"
#include "game/Player.h"
#include "game/TrackList.h"
#include "physics/PhysXEngineMgr.h"
#include "render/Camera.h"
#include "render/FXMgr.h"
#include "render/FocusMgr.h"
#include "render/PostProcess.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/GameAI.h"

CMainGame g_MainGame;

namespace {

// The level-start sequence, in level frames.
enum : uint32_t {
    FRAME_LOAD_PLAYER = 100,
    FRAME_START_SCRIPTS = 151,
    FRAME_LEVEL_START_ACTION = 199,
    FRAME_END_LOADING = 200,
    FRAME_MENU_WITHOUT_WORLD = 201,
    FRAME_SHOW_WORLD = 209,
    FRAME_ACCEPT_START_KEY = 211,
};

constexpr float PLAY_MAX_COC = 6.0f;

void OpenMainMenu() {
    g_Menu.Open(MENU_SCREEN_MAIN, true);
}

void StartLastTrack() {
    if (const strTrack *pTrack = g_TrackList.FindByRow(g_Config.OstatniaTrasa)) {
        g_Engine.SetWorldToStart(pTrack->szWorld);
    } else {
        g_Console.Printf("OstatniaTrasa %i is not in the track list", g_Config.OstatniaTrasa);
        OpenMainMenu();
    }
}

} // namespace

void CMainGame::Init() {
    // TODO: set up the sound listener and the music playlist.
    g_PhysXEngineMgr.Init();
    g_TrackList.Load();
    g_CommandMgr.SetDefaults();
    g_CommandMgr.LoadKeys();

    m_bRunning = true;
    m_dwFrame = 0;
    g_GameAI.Load();
    g_Engine.m_bWorldRendering = false;
    g_MusicPlaylist.Init();

    if (g_Config.StartMenu) {
        OpenMainMenu();
    } else {
        StartLastTrack();
    }
}

void CMainGame::Shutdown() {
    m_bRunning = false;
    g_Engine.m_bWorldRendering = false;
}

void CMainGame::OnStartWorld() {
    m_dwFrame = 0;
    g_GameAI.SelectLevel();
}

void CMainGame::InitWorld() {
    // TODO: set the fog, and reset the pickups, the animals, the leaves, the music and the HUD.
    m_bStarted = false;
    g_FXMgr.Init();
    g_RandomSounds.Init();
    g_GameAI.PrepareActions();
    g_MusicPlaylist.Start();
    g_Player.Reset();
    m_dwFrame = 0;
}

void CMainGame::ReleaseWorld() {
    // TODO: release the pickups, the animals, the leaves and the HUD.
    g_PhysXEngineMgr.ReleaseAll();
    g_RandomSounds.Stop();
    g_GameAI.ResetVariables();
    StartMusic(nullptr);
    g_Player.Release();
    g_FXMgr.Release();
    g_MusicPlaylist.Stop();
}

void CMainGame::PreUpdate() {
    g_MusicPlaylist.Update();
}

void CMainGame::Update() {
    g_SoundMgr.MixFrame();
    // TODO: the end-of-game mode and the HUD.
    if (!g_FocusMgr.m_bOnFocus || !m_bRunning) {
        return;
    }
    if (g_GameAI.IsVariableSet("quit")) {
        g_Engine.Quit();
        return;
    }
    if (g_Menu.m_bActive) {
        g_Menu.Update();
        return;
    }

    UpdateLevelStart();
    g_PostProcess.SetMaxCoC(PLAY_MAX_COC);
    if (g_bGameActive) {
        UpdatePlay();
    }
    g_SoundMgr.Update();
}

void CMainGame::Render() {
    // TODO: draw the press-a-key screen or the HUD.
    g_MusicPlaylist.DrawNowPlaying();
    g_Debug.DrawPages();
}

void CMainGame::OnKeyDown(int) {
    if (IsWaitingForKey()) {
        SetStarted();
    }
}

void CMainGame::OnKeyUp(int) {}

bool CMainGame::IsWaitingForKey() const {
    return !m_bStarted && m_dwFrame >= FRAME_ACCEPT_START_KEY;
}

void CMainGame::StartMusic(const char *) {
    // TODO: stop the music, and play the given track when music is on.
    g_SoundMgr.Music_SetVolume(g_CommandMgr.m_SoundOptions.fMusicVolume);
    g_SoundMgr.SetEffectsVolume(g_CommandMgr.m_SoundOptions.fEffectsVolume);
}

void CMainGame::EndGame() {
    // TODO: enter the end-of-game mode.
}

void CMainGame::UpdateLevelStart() {
    // TODO: the console's loading screen, the level's music, the camera memory of the object pass,
    // the "self_delete" objects, the opponents, the countdown and the fade.
    if (m_dwFrame < FRAME_END_LOADING) {
        g_Console.AddLoadingProgress(1);
    }
    switch (++m_dwFrame) {
    case FRAME_LOAD_PLAYER:
        g_Player.Load();
        break;
    case FRAME_START_SCRIPTS:
        g_GameAI.m_bActive = true;
        if (const strai *pLevel = g_GameAI.GetCurrentLevel(); pLevel && pLevel->m_szLevelMusic[0]) {
            StartMusic(pLevel->m_szLevelMusic);
        }
        break;
    case FRAME_LEVEL_START_ACTION:
        if (g_Engine.m_bWorldRunning) {
            g_EngineObject.RunAction(g_Engine.FindObject("level_start", true), false);
        }
        break;
    case FRAME_END_LOADING:
        g_Engine.m_bLevelStarted = true;
        g_EngineObject.ForgetCameraRegion();
        break;
    case FRAME_MENU_WITHOUT_WORLD:
        if (!g_Engine.m_bWorldRunning) {
            g_Engine.m_bWorldRendering = true;
            OpenMainMenu();
        }
        break;
    case FRAME_SHOW_WORLD:
        g_Engine.m_bWorldRendering = true;
        g_Console.EndLoadingScreen();
        g_LoadingScreen.End();
        break;
    }
}

void CMainGame::UpdatePlay() {
    // TODO: the pickups, the animals, the leaves and the achievements.
    g_Camera.Update();
    if (m_dwFrame >= FRAME_START_SCRIPTS) {
        g_Player.Update();
        g_GameAI.Update();
    }
    g_RandomSounds.Update();
    g_FXMgr.Update();
}
