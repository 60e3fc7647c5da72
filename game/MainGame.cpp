/*
 * Drives the game's managers through a run, from Init through each world's InitWorld and
 * ReleaseWorld to Shutdown. Update gives way to an open menu first, then advances the staged level
 * start, and after that runs either the outro or normal play. The start is paced by m_dwFrame,
 * which counts updates and not seconds, while m_bStarted records that the player has pressed a
 * key. EndGame sets m_bEndGame, which turns both Update and Render over to the closing picture
 * until the world is released.
 */
#include "game/MainGame.h"

#include <cstring>
#include <string>

#include "audio/MusicPlaylist.h"
#include "audio/RandomSounds.h"
#include "audio/SoundMgr.h"
#include "game/Dust.h"
#include "game/HenMgr.h"
#include "game/ItemMgr.h"
#include "game/LoadingScreen.h"
#include "game/Menu.h"
#include "game/Mewy.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/SkidMarks.h"
#include "game/TrackList.h"
#include "physics/PhysXEngineMgr.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/Environment.h"
#include "render/FXMgr.h"
#include "render/FocusMgr.h"
#include "render/Font.h"
#include "render/PostProcess.h"
#include "render/TextMgr.h"
#include "shell/CommandMgr.h"
#include "shell/Commands.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "shell/Text.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/GameAI.h"

CMainGame g_MainGame;

// Rows below g_dwCreditLines are valid. A rebuild resets the count and may leave older text in the
// rows beyond it.
char g_Credits[MAX_CREDIT_LINES][MAX_CREDIT_LINE] = {};
uint32_t g_dwCreditLines = 0;

namespace {

constexpr float PLAY_MAX_COC = 6.0f;
constexpr double OUTRO_MUSIC_DELAY = 0.5; // seconds of the end of the game before its music

// StartMusic takes a path of three characters or fewer to mean no music.
constexpr int MIN_MUSIC_PATH = 4;

// No 3D sound is heard before a world places the listener.
const DV LISTENER_BEFORE_WORLD(0.0f, -100000000.0f, 0.0f);

// The colour of fog preset 0 in every world: a dusty summer haze.
constexpr float FOG_RED = 194.0f, FOG_GREEN = 173.0f, FOG_BLUE = 122.0f;

constexpr float PRESS_KEY_X = 512.0f, PRESS_KEY_Y = 400.0f, PRESS_KEY_SIZE = 26.0f;
constexpr uint32_t PRESS_KEY_COLOR = 0xFFFFFFA0;

constexpr float END_PICTURE_ASPECT = 1600.0f / 1024.0f;

const char *const CREDIT_ROLE_KEYS[] = {">cr01", ">cr02", ">cr03", ">cr04", ">cr05", ">cr06"};
constexpr const char *CREDIT_MAKER_LINES[] = {"A game of the Quarlen project",
                                              "on its own Pellax4 engine"};
constexpr const char *CREDITED_NAME = "The Quarlen team";

struct strPreloadFolder {
    const char *szPattern;
    const char *szFolder;
};
// PreloadFolder skips subfolders, so the reload folder needs a row of its own.
constexpr strPreloadFolder PRELOADED_SOUNDS[] = {
    {"sounds\\weapons\\*.wav", "sounds\\weapons"},
    {"sounds\\weapons\\reload\\*.wav", "sounds\\weapons\\reload"},
};
constexpr const char *PRELOADED_MESHES[] = {
    "prefabs\\special\\rigidbody_box.x",
    "prefabs\\special\\rigidbody_sphere.x",
    "prefabs\\special\\rigidbody_cylinder.x",
};

void OpenMainMenu() {
    g_Menu.Open(MENU_SCREEN_MAIN, true);
}

// A row outside the list names no world: the menu opens instead.
void StartLastTrack() {
    if (const strTrack *pTrack = g_TrackList.FindByRow(g_Config.OstatniaTrasa)) {
        g_TrackList.m_iCurrent = g_Config.OstatniaTrasa;
        g_Engine.SetWorldToStart(pTrack->szWorld);
    } else {
        g_Console.Printf("OstatniaTrasa %i is not in the track list", g_Config.OstatniaTrasa);
        OpenMainMenu();
    }
}

void PreloadFolder(const char *szPattern, const char *szFolder) {
    for (const plat::DirectoryEntry &entry : plat::FindFiles(szPattern)) {
        // The dot test passes over "." and ".." as well as hidden files.
        if (entry.sName.starts_with('.') || entry.bDirectory) {
            continue;
        }
        // An entry carries its bare name, so the folder is put back in front of it.
        g_Engine.Preload((std::string(szFolder) + "\\" + entry.sName).c_str(), PRELOAD_SOUND);
    }
}

// Objects the level designer placed only to be seen until the player is there.
void DeleteSelfDeletingObjects() {
    // Many objects may share this name, and each pass finds and deletes one until none is left.
    // The bound ends the loop even if a deleted object could still be found.
    for (int i = 0; i < MAX_OBJECTS; ++i) {
        const HOBJECT hObject = g_Engine.FindObject("self_delete", false);
        if (!hObject) {
            return;
        }
        g_Engine.DeleteObject(hObject);
    }
}

} // namespace

CMainGame::~CMainGame() {
    m_EndGamePicture.Release();
}

void CMainGame::Init() {
    g_ProfileMgr.Init();
    g_TrackList.Load();
    g_PhysXEngineMgr.Init();
    // Defaults go in first so that the loaded keys have the last word.
    g_CommandMgr.SetDefaults();
    g_CommandMgr.LoadKeys();

    m_bRunning = true;
    m_dwFrame = 0;
    g_GameAI.Load();
    g_SoundMgr.SetListenerPosition(&LISTENER_BEFORE_WORLD);
    // Stays off until UpdateLevelStart reaches the frame that shows the world, or opens the menu
    // without one.
    g_Engine.m_bWorldRendering = false;
    g_MusicPlaylist.Init();
    g_Dust.StartRun();

    if (g_Config.StartMenu) {
        OpenMainMenu();
    } else {
        StartLastTrack();
    }
}

void CMainGame::Shutdown() {
    m_bRunning = false;
    g_Engine.m_bWorldRendering = false;
    g_Menu.ReleasePictures(); // the device goes next
}

void CMainGame::OnStartWorld() {
    m_dwFrame = 0;
    g_GameAI.SelectLevel();
}

void CMainGame::InitWorld() {
    // Makes the new world wait for a key again.
    m_bStarted = false;
    g_Environment.SetFogR(FOG_RED, 0);
    g_Environment.SetFogG(FOG_GREEN, 0);
    g_Environment.SetFogB(FOG_BLUE, 0);
    g_ProfileMgr.ClearPopup();
    g_FXMgr.Init();
    g_Mewy.InitWorld();
    g_RandomSounds.Init();
    g_GameAI.PrepareActions();
    g_MusicPlaylist.Start();
    g_ItemMgr.InitWorld();
    g_Dust.Init();
    g_HenMgr.InitWorld();
    g_Player.Reset();
    // Arms every step of UpdateLevelStart again, since they are matched against this counter.
    m_dwFrame = 0;
    g_Panel.Init();
    g_Menu.ResetPreviewYaw();
    // Steps of the console's loading screen, which redraws only when it is due.
    g_Console.DrawLoadingScreen();
    g_Console.DrawLoadingScreen();
    PreloadWorldResources();
    m_bEndGame = false;
}

void CMainGame::PreloadWorldResources() {
    for (const strPreloadFolder &folder : PRELOADED_SOUNDS) {
        PreloadFolder(folder.szPattern, folder.szFolder);
    }
    // They only save time when a world asks for them, so a tree without them wants no message.
    for (const char *szMesh : PRELOADED_MESHES) {
        if (FileExists(szMesh)) {
            g_Engine.Preload(szMesh, PRELOAD_MESH);
        }
    }
}

// Undoes InitWorld and what the level start loaded. Physics is released last, so the managers
// above still find it in place while they let go.
void CMainGame::ReleaseWorld() {
    g_RandomSounds.Stop();
    g_Mewy.Release();
    g_GameAI.ResetVariables();
    // Stops the track and also clears m_szMusic.
    StartMusic(nullptr);
    g_Dust.Release();
    g_HenMgr.Release();
    g_Player.Release();
    g_ItemMgr.RemoveAll();
    g_Panel.Release();
    // A voice line would outlive the sounds that the world's end releases.
    if (g_LoadingScreen.m_bShown) {
        g_LoadingScreen.End();
    }
    g_FXMgr.Release();
    g_MusicPlaylist.Stop();
    m_bEndGame = false;
    m_EndGamePicture.Release();
    g_PhysXEngineMgr.ReleaseAll();
}

void CMainGame::PreUpdate() {
    g_MusicPlaylist.Update();
}

void CMainGame::Update() {
    // Runs ahead of the focus test, so sound is mixed even while the window is in the background.
    g_SoundMgr.MixFrame();
    if (!g_FocusMgr.m_bOnFocus || !m_bRunning) {
        return;
    }
    // A script ends the program by setting this variable.
    if (g_GameAI.IsVariableSet("quit")) {
        g_Engine.Quit();
        return;
    }
    m_dFrameTime = g_Engine.GetFrameTime();
    if (g_Menu.m_bActive) {
        g_Menu.Update();
        // Leaving here also holds m_dwFrame, so a level start pauses while the menu is open and
        // resumes at the same step. Lost focus has the same effect.
        return;
    }

    UpdateLevelStart();
    if (m_bEndGame) {
        UpdateOutro();
        return;
    }
    g_PostProcess.SetMaxCoC(PLAY_MAX_COC);
    // When the game is not active, play stands still, but the panel and the sounds are still
    // updated.
    if (g_bGameActive) {
        UpdatePlay();
    }
    g_Panel.Update();
    g_SoundMgr.Update();
}

// Steps tested with == run once per world, which depends on the counter rising by exactly one for
// each call. Steps tested with >= carry a flag of their own to keep them from repeating.
void CMainGame::UpdateLevelStart() {
    g_Console.DrawLoadingScreen();
    if (m_dwFrame < FRAME_END_LOADING) {
        // The bar grows by a unit in each of the first frames, while nothing else is drawn.
        g_Console.AddLoadingProgress(1);
    }
    // The first update after InitWorld sees 1 here, while the bar's test above still saw 0.
    const uint32_t dwFrame = ++m_dwFrame;

    if (dwFrame == FRAME_LOAD_PLAYER) {
        g_Player.Load();
        DeleteSelfDeletingObjects();
    }
    if (dwFrame == FRAME_START_SCRIPTS) {
        g_Console.DrawLoadingScreen();
        g_GameAI.m_bActive = true;
        // A level without music of its own leaves whatever is playing alone.
        if (const strai *pLevel = g_GameAI.GetCurrentLevel(); pLevel && pLevel->m_szLevelMusic[0]) {
            StartMusic(pLevel->m_szLevelMusic);
        }
    }
    if (dwFrame == FRAME_LEVEL_START_ACTION && g_Engine.m_bWorldRunning) {
        g_EngineObject.RunAction(g_Engine.FindObject("level_start", true), false);
    }
    if (dwFrame == FRAME_END_LOADING) {
        g_EngineObject.ForgetCameraRegion();
        g_Console.EndLoadingScreen();
        g_Engine.m_bLevelStarted = true;
    }
    // With no world running there is nothing to start, so the menu is opened.
    if (dwFrame == FRAME_MENU_WITHOUT_WORLD && !g_Engine.m_bWorldRunning) {
        g_Engine.m_bWorldRendering = true;
        OpenMainMenu();
    }
    // The flag decides, not the exact frame, so a setup that leaves m_bSetUp false is tried again
    // on the next update.
    if (dwFrame >= FRAME_SET_UP_OPPONENTS && !g_RaceCarMgr.m_bSetUp) {
        g_RaceCarMgr.Setup();
    }
    if (dwFrame == FRAME_SHOW_WORLD) {
        g_Engine.m_bWorldRendering = true;
        // Cuts off a narration that is still speaking when the world appears.
        g_LoadingScreen.End();
    }
    // A key sets m_bStarted, and the countdown follows on an update after that, not inside the key
    // handler.
    if (dwFrame >= FRAME_ACCEPT_START_KEY && m_bStarted && !g_Player.m_bCountdownStarted) {
        g_Player.StartCountdown();
    }
    if (dwFrame < FRAME_HUD_FADES_IN) {
        // Written again on each update until the fade frame, so nothing can lower it early.
        g_Panel.m_fFade = 1.0f;
    }
}

void CMainGame::UpdatePlay() {
    g_Camera.Update();
    // This does not ask for m_bStarted, so scripts, items and hens already run while the screen
    // waits for a key.
    const bool bPlaying = m_dwFrame >= FRAME_START_SCRIPTS;
    if (bPlaying) {
        g_Player.Update();
        g_GameAI.Update();
        g_ItemMgr.Update();
        g_Dust.Update();
        g_HenMgr.Update();
    }
    g_RandomSounds.Update();
    // A second test, so that g_Mewy is updated after the random sounds and before the effects.
    if (bPlaying) {
        g_Mewy.Update();
    }
    g_FXMgr.Update();
    g_ProfileMgr.CheckAchievements();
}

void CMainGame::UpdateOutro() {
    // A world already queued to start keeps the menu from opening over it.
    const bool bWorldWaiting = g_Engine.m_WorldToStart[0] != '\0';
    if (g_CommandMgr.IsCommandDown(COMMAND_MENU) && !g_Menu.m_bActive && !bWorldWaiting) {
        OpenMainMenu();
        return;
    }
    if (g_Menu.m_bActive) {
        return;
    }
    m_fOutroTime += static_cast<float>(m_dFrameTime);
    // At 0.2 seconds a frame the sum passes 0.5 on the third update. The flag keeps the music from
    // being restarted on each later one.
    if (m_fOutroTime > OUTRO_MUSIC_DELAY && !m_bOutroMusic) {
        m_bOutroMusic = true;
        StartMusic(END_GAME_MUSIC);
    }
}

void CMainGame::Render() {
    if (!m_bRunning) {
        return;
    }
    if (m_bEndGame) {
        // The world goes on behind the picture, and the music plays.
        m_EndGamePicture.DrawAt(static_cast<int>(m_fEndGameX), static_cast<int>(m_fEndGameY));
        return;
    }
    g_MusicPlaylist.DrawNowPlaying();
    // Until a key is pressed the prompt replaces the popup, the skid marks, the dust and the
    // panel.
    if (!m_bStarted) {
        DrawPressKey();
        return;
    }
    g_ProfileMgr.DrawPopup();
    g_SkidMarks.Render();
    g_Dust.Render();
    if (g_Config.DrawFPS) {
        // Added before the panel is rendered, so the sample is there when it draws.
        g_Panel.PushGraphSample(g_Engine.GetFPS());
    }
    g_Panel.Render();
    g_Debug.DrawPages();
}

void CMainGame::DrawPressKey() {
    g_Font.BeginRender();
    g_Font.DrawText(g_TextMgr.GetText(">MCount"), PRESS_KEY_X * g_Config.sx,
                    PRESS_KEY_Y * g_Config.sy, PRESS_KEY_COLOR, PRESS_KEY_SIZE, 0, true, false);
    g_Font.EndRender();
    // A window can lose the keyboard to another one while the world loads.
    if (g_Config.Windowed && !g_Menu.m_bActive) {
        g_Engine.ReleaseKeyboard();
        g_Engine.AcquireKeyboard();
    }
    // Drawn after the text, so the fade lies over the prompt too.
    if (g_Panel.m_fFade != 0.0f) {
        g_Panel.DrawFade();
    }
}

// Which key it was does not matter. Once started, IsWaitingForKey is false and later presses do
// nothing here.
void CMainGame::OnKeyDown(int) {
    if (IsWaitingForKey()) {
        SetStarted();
    }
}

void CMainGame::OnKeyUp(int) {}

bool CMainGame::IsWaitingForKey() const {
    return !m_bStarted && m_dwFrame >= FRAME_ACCEPT_START_KEY;
}

// Replaces the current track, or just stops it when the path is null, too short or missing, or
// music is switched off. In those cases m_szMusic stays empty, so it names a track only after one
// was asked to play.
void CMainGame::StartMusic(const char *szPath) {
    m_szMusic[0] = '\0';
    g_SoundMgr.Music_Stop();
    g_SoundMgr.Music_Close();
    const strSoundOptions &options = g_CommandMgr.m_SoundOptions;
    // Both volumes are applied even if no track follows, so a call with null still brings the
    // effects volume up to date.
    g_SoundMgr.Music_SetVolume(options.fMusicVolume);
    g_SoundMgr.SetEffectsVolume(options.fEffectsVolume);

    // The null test must come before strlen, which cannot take a null pointer.
    if (!szPath || std::strlen(szPath) < MIN_MUSIC_PATH || !options.bMusic || !FileExists(szPath)) {
        return;
    }
    CopyCut(m_szMusic, szPath);
    g_SoundMgr.Music_Play(szPath, false);
    g_SoundMgr.Music_SetVolume(options.fMusicVolume);
}

// Only sets the stage: the next Update goes to UpdateOutro, which starts the music after its
// delay.
void CMainGame::EndGame() {
    m_fOutroTime = 0.0f;
    m_bEndGame = true;
    m_bOutroMusic = false;

    const float fScreenWidth = static_cast<float>(g_Config.screenwidth);
    const float fScreenHeight = static_cast<float>(g_Config.screenheight);
    // The height fills the screen and the width follows. At 1920 by 1080 the picture is 1687.5
    // wide and starts at 116.25, which is cut to 116 when drawn.
    m_fEndGameWidth = fScreenHeight * END_PICTURE_ASPECT;
    m_fEndGameHeight = fScreenHeight;
    m_fEndGameX = (fScreenWidth - m_fEndGameWidth) / 2.0f;
    m_fEndGameY = 0.0f;
    const int iWidth = static_cast<int>(m_fEndGameWidth);
    const int iHeight = static_cast<int>(m_fEndGameHeight);
    // A failed load is only reported; the outro and its music go on without the picture.
    if (m_EndGamePicture.Load(END_GAME_PICTURE, iWidth, iHeight) != 0) {
        g_Console.Print("LoadFromFile(misc\\bmp\\end_game.bmp) failed!");
    }
    // A screen narrower than the picture shows its middle.
    if (m_fEndGameX < 0.0f) {
        // At 1280 by 1024 the picture is 1600 wide and would start at -160. The crop is 160 and
        // the other edge 1440, which leaves 1280 columns, the width of the screen.
        const int iCrop = static_cast<int>(-m_fEndGameX);
        m_EndGamePicture.SetSourceRect(iCrop, 0, iWidth - iCrop, iHeight);
        m_fEndGameX = 0.0f;
    }
    g_SoundMgr.StopAllSounds();
    BuildCredits();
}

void CMainGame::AddCreditLine(const char *szText) {
    // Once the limit is reached, each further line is dropped with a message and the count stays
    // put, so the index below cannot run past it.
    if (g_dwCreditLines >= CREDIT_LINES_USED) {
        g_Console.Print("Credits przekroczyly 255 linii!");
        return;
    }
    CopyCut(g_Credits[g_dwCreditLines++], ViewOf(szText));
}

void CMainGame::BuildCredits() {
    // Starting from zero lets the end of the game be reached again without doubling the list.
    g_dwCreditLines = 0;
    AddCreditLine(g_TextMgr.GetText(">GameName"));
    AddCreditLine("");
    for (const char *szLine : CREDIT_MAKER_LINES) {
        AddCreditLine(szLine);
    }
    AddCreditLine("");
    // Each role takes three rows, so six roles fill 18. With the five rows before them and three
    // after, the file's first line lands in row 26.
    for (const char *szRole : CREDIT_ROLE_KEYS) {
        AddCreditLine(g_TextMgr.GetText(szRole));
        AddCreditLine(CREDITED_NAME);
        AddCreditLine("");
    }
    AddCreditLine("");
    AddCreditLine(g_TextMgr.GetText(">cr07"));
    AddCreditLine("");

    const plat::FilePtr pFile = plat::OpenFile(CREDITS_FILE, "rt");
    // Without the file the credits simply end with the rows built above.
    if (!pFile) {
        return;
    }
    char szLine[MAX_CREDIT_LINE + 1];
    while (ReadScriptLine(pFile.get(), szLine, MAX_CREDIT_LINE)) {
        AddCreditLine(szLine);
    }
}
