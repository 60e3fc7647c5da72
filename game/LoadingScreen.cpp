/*
 * Plays a world's story lines over the console's loading picture. Show resets the state and blocks
 * skipping; Update then picks a narration, moves to the next line when the current voice stops,
 * and watches for the release that calls End. PlayVoice and SetSubtitle work from the same key, so
 * sound and text change together. Render draws the picture and the subtitle in one scene, and
 * until the level's start action it leaves presenting to the console.
 */
#include "game/LoadingScreen.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "audio/SoundMgr.h"
#include "game/MainGame.h"
#include "platform/gfx/Device.h"
#include "render/D3DMain.h"
#include "render/Font.h"
#include "render/TextMgr.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Mouse.h"
#include "shell/Text.h"
#include "shell/Timer.h"
#include "world/Engine.h"

CLoadingScreen g_LoadingScreen;

namespace {

struct strNarration {
    const char *szWorld;
    // The backing arrays live as long as NARRATIONS, because its rows are brace-initialised
    // aggregates at namespace scope. FindNarration and m_pszNarration rely on this when they keep
    // pointers into them.
    std::initializer_list<const char *> keys;
};

const strNarration NARRATIONS[] = {
    {"worlds\\test.w", {"L1T01", "L1T02", "L1T03"}},
    {"worlds\\level_01.w", {"it20", "it21", "it22", "it23", "it24"}},
    {"worlds\\level_02.w",
     {"L2T01", "L2T02", "L2T03", "L2T04", "L2T05", "L2T06", "L2T07", "L2T08"}},
    {"worlds\\level_03.w", {"L3T01", "L3T02", "L3T03", "L3T04"}},
    {"worlds\\level_04.w", {"L4T01", "L4T02"}},
    {"worlds\\level_05.w", {"L5T01", "L5T02"}},
    {"worlds\\level_06.w",
     {"L6T01", "L6T02", "L6T03", "L6T04", "L6T05", "L6T06", "L6T07", "L6T08"}},
    {"worlds\\level_07.w", {"L7T01", "L7T02", "L7T03", "L7T04"}},
    {"worlds\\level_08.w",
     {"L8T01", "L8T02", "L8T03", "L8T06", "L8T07", "L8T08", "L8T09", "L8T10"}},
    {"worlds\\level_09.w", {"L9T01", "L9T02", "L9T03", "L9T04", "L9T05", "L9T06"}},
    {"worlds\\level_10.w", {"L10T18", "L10T19", "L10T20"}},
};

constexpr const char *VOICE_FILE = "voices\\dialogues\\%s.wav";

// The narration waits for the third redraw and a second, or for the eleventh redraw.
constexpr int PICK_AFTER_REDRAWS = 3;
constexpr float PICK_AFTER_SECONDS = 1.0f;
constexpr int PICK_AT_THE_LATEST = 10;

constexpr uint32_t TEXT_COLOR = 0xFFD9D5BF;
constexpr float SUBTITLE_SIZE = 20.0f;
// Positions are multiplied by g_Config.sx and sy when drawn, so they are not screen pixels.
constexpr float SUBTITLE_X = 512.0f, SUBTITLE_Y = 40.0f, SUBTITLE_Y_THREE_LINES = 20.0f;
constexpr float SUBTITLE_PITCH = 22.0f;
constexpr float CACHE_X = 80.0f, CACHE_Y = 698.0f, CACHE_SIZE = 18.0f;

// The head stays, and the rest from the last blank at or before the split point (the blank
// included) is returned; a text without such a blank stays whole.
std::string_view SplitLine(std::string_view text, std::string_view *pHead) {
    *pHead = text;
    if (text.size() <= SUBTITLE_SPLIT) {
        return {};
    }
    // The 82 characters searched let a blank at index 81 count, which leaves a head of 81. With
    // blanks at 75, 81 and 90 in a text of 100, the head is 0 to 80 and the rest is 19 long.
    const size_t uBlank = text.substr(0, SUBTITLE_SPLIT + 1).rfind(' ');
    if (uBlank == std::string_view::npos) {
        return {};
    }
    *pHead = text.substr(0, uBlank);
    return text.substr(uBlank);
}

} // namespace

// The world name is not used here: PickNarration asks the engine which world is loaded.
void CLoadingScreen::Show(const char *) {
    m_fElapsed = 0.0f;
    // Starting the clock here keeps time spent before the screen out of the first Update's step.
    m_dLastUpdate = QueryTimer(TIMER_ABSOLUTE_TIME);
    m_bShown = true;
    m_bSkipBlocked = true;
    // Releases a voice that an earlier showing may have left behind.
    PlayVoice(nullptr);
    ClearSubtitles();
    m_bNarrationPicked = m_bNarrationPlaying = false;
    m_bLastAnyKey = m_bLastButton = false;
}

void CLoadingScreen::OnWorldLoaded() {
    m_bSkipBlocked = false;
}

void CLoadingScreen::End() {
    g_Console.ReleaseLoadingPicture();
    m_bShown = false;
    m_bNarrationPicked = false;

    // What the player did with the mouse while waiting must not turn the camera.
    g_Mouse.m_State.dYaw = g_Mouse.m_State.dPitch = 0.0;
    m_bLastAnyKey = m_bLastButton = false;
    EndNarration();
}

void CLoadingScreen::Update() {
    // Redraws come when the console's loading screen is due, however long the frames were.
    const double dNow = QueryTimer(TIMER_ABSOLUTE_TIME);
    m_fElapsed += static_cast<float>(dNow - m_dLastUpdate);
    m_dLastUpdate = dNow;

    const int iRedraws = g_Console.m_iRedrawCounter;
    // At redraw 3 after 0.8 seconds this still waits, and at 1.1 seconds it picks. At redraw 11
    // the time no longer matters.
    if (!m_bNarrationPicked &&
        ((iRedraws >= PICK_AFTER_REDRAWS && m_fElapsed > PICK_AFTER_SECONDS) ||
         iRedraws > PICK_AT_THE_LATEST)) {
        PickNarration();
    }
    // A line that is missing is passed over at once.
    while (m_bNarrationPlaying && !g_SoundMgr.IsSoundPlaying(m_pVoice)) {
        // Each pass moves one key on, and the null after the last key clears m_bNarrationPlaying,
        // so the loop ends even if no voice plays.
        AdvanceNarration();
    }

    // Returning before the key states are stored means that a press and release made while blocked
    // leaves no trace.
    if (m_bSkipBlocked) {
        return;
    }
    const bool bAnyKey = g_CommandMgr.IsAnyKeyDown();
    const bool bButton = g_CommandMgr.IsMouseButtonDown(0);
    if (g_Config.EditorMode) {
        End();
        return;
    }
    // The release ends it, so a key held through the loading does not.
    if ((m_bLastAnyKey && !bAnyKey) || (m_bLastButton && !bButton)) {
        End();
        return;
    }
    m_bLastAnyKey = bAnyKey;
    m_bLastButton = bButton;
}

// A null name matches no row. The span points into the static table, so callers may keep it.
std::span<const char *const> CLoadingScreen::FindNarration(const char *szWorld) {
    const auto itNarration = std::ranges::find_if(NARRATIONS, [szWorld](const strNarration &n) {
        return szWorld && CompareNoCase(szWorld, n.szWorld) == 0;
    });
    if (itNarration == std::end(NARRATIONS)) {
        return {};
    }
    return {itNarration->keys.begin(), itNarration->keys.size()};
}

void CLoadingScreen::PickNarration() {
    const std::span<const char *const> keys = FindNarration(g_Engine.GetLoadedWorld());
    if (!keys.empty()) {
        // Without clearing, a world with two keys loaded after one with eight would go on into the
        // old third key.
        std::fill(std::begin(m_pszNarration), std::end(m_pszNarration), nullptr);
        // At most 64 keys are copied into 65 slots, so the last slot stays null and ends even a
        // full list.
        std::ranges::copy(keys.first(std::min<size_t>(keys.size(), MAX_NARRATION_KEYS)),
                          m_pszNarration);
        m_iNarrationIndex = 0;
        PlayVoice(m_pszNarration[0]);
        SetSubtitle(m_pszNarration[0]);
        // If the first voice cannot be created, the narration does not count as playing and
        // DrawSubtitle shows nothing.
        m_bNarrationPlaying = m_pVoice != nullptr;
    }
    // A release that falls in this same update is therefore not taken as a skip.
    m_bLastAnyKey = m_bLastButton = false;
    // Set even when the world has no narration, so Update does not search again.
    m_bNarrationPicked = true;
}

void CLoadingScreen::AdvanceNarration() {
    m_iNarrationIndex = std::min(m_iNarrationIndex + 1, MAX_NARRATION_KEYS);
    const char *szKey = m_pszNarration[m_iNarrationIndex];
    if (!szKey) {
        EndNarration();
        return;
    }
    PlayVoice(szKey);
    SetSubtitle(szKey);
}

void CLoadingScreen::EndNarration() {
    PlayVoice(nullptr);
    ClearSubtitles();
    m_bNarrationPlaying = false;
}

// Holds one voice at a time: the old one is stopped and released before another is created. A null
// or empty key just silences it.
void CLoadingScreen::PlayVoice(const char *szKey) {
    if (m_pVoice) {
        g_SoundMgr.StopSound(m_pVoice);
        g_SoundMgr.ReleaseSound(m_pVoice);
        m_pVoice = nullptr;
    }
    if (!szKey || !*szKey) {
        return;
    }
    char szPath[MAX_SOUND_NAME];
    std::snprintf(szPath, sizeof(szPath), VOICE_FILE, szKey);
    m_pVoice = g_SoundMgr.CreateSound(szPath, false);
    if (m_pVoice) {
        g_SoundMgr.PlaySound(m_pVoice, false);
    }
}

void CLoadingScreen::ClearSubtitles() {
    for (char *szLine : m_szSubtitles) {
        szLine[0] = '\0';
    }
}

void CLoadingScreen::SetSubtitle(const char *szKey) {
    ClearSubtitles();
    if (!szKey || !*szKey) {
        return;
    }
    char szTextKey[MAX_SUBTITLE_LINE];
    // The text key is the voice key behind a '>', so "L4T01" looks up ">L4T01".
    std::snprintf(szTextKey, sizeof(szTextKey), ">%s", szKey);
    std::string sText = g_TextMgr.GetText(szTextKey);
    // Done before the split, so a former asterisk can also serve as a break.
    std::ranges::replace(sText, '*', ' ');

    // These views point into sText, so they must be copied out before it goes.
    std::string_view first, second, third;
    const std::string_view rest = SplitLine(sText, &first);
    // The third line takes all that is left and is not split again.
    third = SplitLine(rest, &second);
    CopyCut(m_szSubtitles[0], first);
    CopyCut(m_szSubtitles[1], second);
    CopyCut(m_szSubtitles[2], third);
}

void CLoadingScreen::DrawSubtitle() {
    if (!m_bNarrationPlaying) {
        return;
    }
    // Three lines stand at 20, 42 and 64; fewer start at 40.
    float fY = m_szSubtitles[2][0] ? SUBTITLE_Y_THREE_LINES : SUBTITLE_Y;
    g_Font.BeginRender();
    for (const char *szLine : m_szSubtitles) {
        if (szLine[0]) {
            g_Font.DrawText(szLine, SUBTITLE_X * g_Config.sx, fY * g_Config.sy, TEXT_COLOR,
                            SUBTITLE_SIZE, 0, true, false);
        }
        fY += SUBTITLE_PITCH;
    }
    g_Font.EndRender();
}

void CLoadingScreen::Render() {
    if (!m_bShown || !g_pD3DInterface) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    device.EditRenderStates().bMultisampleAntialias = false;
    device.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER | gfx::CLEAR_STENCIL, 0xff000000, 1.0f, 0);
    if (device.BeginScene() != gfx::Result::Ok) {
        return;
    }
    g_Console.DrawLoadingPicture();
    DrawSubtitle();
    if (g_MainGame.m_dwFrame >= FRAME_LEVEL_START_ACTION) {
        device.EndScene();
        device.Present();
        return;
    }
    g_Font.BeginRender();
    g_Font.DrawText(g_TextMgr.GetText(">Cache"), CACHE_X * g_Config.sx, CACHE_Y * g_Config.sy,
                    TEXT_COLOR, CACHE_SIZE, 0, false, false);
    g_Font.EndRender();
    g_Console.DrawProgressBar();
    // The console's own redraw presents while the world loads.
    device.EndScene();
}
