// game/LoadingScreen.h: the narration laid over the console's loading screen
//
// The story worlds play their voice lines one after another, each with its subtitle. Once the
// world has loaded, releasing a key or the mouse button ends the screen. It runs on the engine's
// timer, so a run on a fixed clock narrates the same way every time.
#pragma once

#include <span>

#include "platform/os/NoCopy.h"

struct strSound;

constexpr int MAX_NARRATION_KEYS = 64;
constexpr int SUBTITLE_LINES = 3;
constexpr int MAX_SUBTITLE_LINE = 256;
constexpr int SUBTITLE_SPLIT = 81; // the last character a line may end on before it is split

class CLoadingScreen : plat::NoCopy {
public:
    void Show(const char *szWorld);
    void OnWorldLoaded();
    void End();

    void Update();
    void Render();
    void DrawSubtitle();

    // Null after the last key.
    void PlayVoice(const char *szKey);
    void SetSubtitle(const char *szKey);
    void PickNarration();
    // The keys of the world's narration, none for a world that has none; case does not matter.
    static std::span<const char *const> FindNarration(const char *szWorld);

    const char *GetSubtitle(int iLine) const { return m_szSubtitles[iLine]; }
    const char *GetNarrationKey() const { return m_pszNarration[m_iNarrationIndex]; }
    const strSound *GetVoice() const { return m_pVoice; }

    bool m_bShown = false;
    bool m_bSkipBlocked = false; // no key ends the screen while the world file is being read
    float m_fElapsed = 0.0f;
    bool m_bNarrationPicked = false;
    bool m_bNarrationPlaying = false;

private:
    void AdvanceNarration();
    void EndNarration();
    void ClearSubtitles();

    double m_dLastUpdate = 0.0; // the engine's timer at the last update
    bool m_bLastAnyKey = false;
    bool m_bLastButton = false;
    const char *m_pszNarration[MAX_NARRATION_KEYS + 1] = {};
    int m_iNarrationIndex = 0;
    char m_szSubtitles[SUBTITLE_LINES][MAX_SUBTITLE_LINE] = {};
    strSound *m_pVoice = nullptr;
};

extern CLoadingScreen g_LoadingScreen;
