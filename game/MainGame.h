// game/MainGame.h: the game's side of the main loop and of the world cycle
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"

class CMainGame : plat::NoCopy {
public:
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

    void StartMusic(const char *szPath); // null only stops the music
    void EndGame();

    bool m_bRunning = false;
    bool m_bStarted = false; // the player has pressed a key after loading
    uint32_t m_dwFrame = 0;  // the level frame: frames since the world started

private:
    void UpdateLevelStart();
    void UpdatePlay();
};

extern CMainGame g_MainGame;
