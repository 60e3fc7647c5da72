// game/MainGame.h: the game's side of the main loop and of the world cycle
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"
#include "render/ScreenPicture.h"

constexpr int MAX_CREDIT_LINES = 256;
constexpr int MAX_CREDIT_LINE = 256;
constexpr uint32_t CREDIT_LINES_USED = MAX_CREDIT_LINES - 1; // the last line is never filled

constexpr const char *CREDITS_FILE = "scripts\\music.txt";
constexpr const char *END_GAME_PICTURE = "misc\\bmp\\end_game.bmp";
constexpr const char *END_GAME_MUSIC = "music\\misc\\mexico.ogg";

// The level-start sequence, in level frames.
enum : uint32_t {
    FRAME_LOAD_PLAYER = 100,
    FRAME_START_SCRIPTS = 151,
    FRAME_LEVEL_START_ACTION = 199,
    FRAME_END_LOADING = 200,
    FRAME_MENU_WITHOUT_WORLD = 201,
    FRAME_SET_UP_OPPONENTS = 203, // the first frame above 202
    FRAME_SHOW_WORLD = 209,
    FRAME_ACCEPT_START_KEY = 211, // the first frame above 210
    FRAME_HUD_FADES_IN = 215,
};

// The credits that the menu's credits screen shows.
extern char g_Credits[MAX_CREDIT_LINES][MAX_CREDIT_LINE];
extern uint32_t g_dwCreditLines;

class CMainGame : plat::NoCopy {
public:
    virtual ~CMainGame(); // releases the end-game picture

    void Init();
    void Shutdown();

    void OnStartWorld(); // before the world file is read
    void InitWorld();    // after it
    void ReleaseWorld();

    void PreUpdate();
    void Update();
    void Render();

    void OnKeyDown(int iVirtualKey);
    void OnKeyUp(int iVirtualKey);
    bool IsWaitingForKey() const; // the level is ready, and any key will start it
    void SetStarted() { m_bStarted = true; }

    // Stops the music, and plays the track once when music is on and the file is there. Null
    // or "" only stops it.
    void StartMusic(const char *szPath);
    void EndGame();

    static void AddCreditLine(const char *szText);
    static void BuildCredits();

    bool m_bRunning = false;
    EScreenPicture m_EndGamePicture;
    float m_fEndGameX = 0.0f, m_fEndGameY = 0.0f, m_fEndGameWidth = 0.0f, m_fEndGameHeight = 0.0f;
    char m_szMusic[256] = {}; // what StartMusic played last
    bool m_bOutroMusic = false;
    float m_fOutroTime = 0.0f;
    bool m_bStarted = false; // the player has pressed a key after loading
    double m_dFrameTime = 0.0;
    uint32_t m_dwFrame = 0; // the level frame: frames since the world started
    bool m_bEndGame = false;

private:
    void UpdateLevelStart();
    void UpdatePlay();
    void UpdateOutro();
    void DrawPressKey();
    void PreloadWorldResources();
};

extern CMainGame g_MainGame;
