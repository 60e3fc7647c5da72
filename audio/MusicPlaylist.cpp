/*
 * Builds a list of tracks from the .ogg files in the Music folder, plays them one after another
 * during a level and shows artist and title for a while after each change. Init or ScanFolder
 * fills m_Tracks, and Start closes the music and forgets the current track; nothing sounds until
 * Update finds the level far enough along and no music playing. PlayNext and PlayPrevious move
 * m_dwActualTrack past the entries marked in m_bUnplayable and hand over to StartTrack, which
 * marks a track that fails to play. DrawNowPlaying reads the copied texts and the time since that
 * last change.
 */
#include "audio/MusicPlaylist.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "audio/SoundMgr.h"
#include "platform/os/File.h"
#include "platform/os/Random.h"
#include "render/D3DMain.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/GameSeam.h"
#include "shell/Text.h"
#include "world/Engine.h"

CMusicPlaylist g_MusicPlaylist;

namespace {

constexpr const char *MUSIC_FOLDER = "Music";
constexpr size_t EXTENSION_LENGTH = 4;
constexpr size_t LONG_TITLE = 26;

// The tab, in layout units of 1024 x 768
constexpr float TAB_LEFT = 10.0f, TAB_TOP = 500.0f, TAB_RIGHT = 430.0f, TAB_BOTTOM = 552.5f;
constexpr float TAB_WIDENING = 64.0f;
constexpr float TEXT_X = 82.0f, ARTIST_Y = 508.0f, TITLE_Y = 528.0f;
constexpr const char *TAB_TEXTURE = "hud_tab_muzyka.tga";
constexpr float TAB_TEXTURE_SIZE = 64.0f; // the rectangle it is made with, before it is placed
constexpr uint32_t TAB_COLOR = 0xffffffff;
constexpr uint32_t TEXT_COLOR = 0xffffb630;
constexpr float TEXT_SIZE = 17.0f;
constexpr int TEXT_FONT = 0;

// "Artist-Title": the second hyphen, not counting the last character, splits the name. Without
// one the whole name is the artist.
void SplitTrackName(std::string_view name, strPlaylistTrack *pTrack) {
    // "Ab-Cd-Ef" has hyphens at 2 and 5, giving artist "Ab-Cd" and title "Ef". "Ab-Cd" has only
    // one, and in "Ab--" the second is the last character, so both go whole into the artist and
    // leave the title empty.
    const size_t uFirst = name.find('-');
    const size_t uSecond = uFirst == std::string_view::npos ? uFirst : name.find('-', uFirst + 1);
    if (uSecond != std::string_view::npos && uSecond + 1 < name.size()) {
        CopyCut(pTrack->szArtist, name.substr(0, uSecond));
        CopyCut(pTrack->szTitle, name.substr(uSecond + 1));
    } else {
        CopyCut(pTrack->szArtist, name);
        pTrack->szTitle[0] = '\0';
    }
}

std::string MusicPattern() {
    return std::string(MUSIC_FOLDER) + "\\*.ogg";
}

// The names and sizes of the folder's tracks: a track mended, added, removed or renamed
// changes it.
std::string FolderStamp() {
    std::string sStamp;
    for (const plat::DirectoryEntry &entry : plat::FindFiles(MusicPattern().c_str())) {
        const std::string sPath = std::string(MUSIC_FOLDER) + "\\" + entry.sName;
        // A size that cannot be read is written as UINT64_MAX, so the file still has its entry and
        // the stamp changes once the size can be read.
        sStamp += entry.sName + ' ' +
                  std::to_string(plat::FileSize(sPath.c_str()).value_or(UINT64_MAX)) + '\n';
    }
    return sStamp;
}

} // namespace

void CMusicPlaylist::Init() {
    m_dwTracks = 0;
    m_dwActualTrack = NO_TRACK;
    ScanFolder();
}

void CMusicPlaylist::ScanFolder() {
    m_dwTracks = 0;
    // The marks go by index, not by file name, so they must be cleared whenever the list is
    // numbered anew.
    std::fill(std::begin(m_bUnplayable), std::end(m_bUnplayable), false);
    for (const plat::DirectoryEntry &entry : plat::FindFiles(MusicPattern().c_str())) {
        if (entry.sName.starts_with('.') || entry.bDirectory) {
            continue;
        }
        AddTrack((std::string(MUSIC_FOLDER) + "\\" + entry.sName).c_str());
    }
}

void CMusicPlaylist::AddTrack(const char *szPath) {
    if (!szPath || std::strlen(szPath) < EXTENSION_LENGTH || m_dwTracks >= MAX_PLAYLIST_TRACKS) {
        return;
    }
    // The slot is filled in place and counted only at the end: after an early return the next call
    // writes over it, so a rejected path leaves no gap in the list.
    strPlaylistTrack &track = m_Tracks[m_dwTracks];
    if (!CopyToField("music track", track.szPath, szPath)) {
        return; // a cut path would name another file
    }
    const std::string_view path = szPath;
    const size_t uSlash = path.rfind('\\');
    const std::string_view name = uSlash == std::string_view::npos ? path : path.substr(uSlash + 1);
    if (name.size() < EXTENSION_LENGTH) {
        return;
    }
    // The last four characters are dropped without being looked at; it is the pattern in
    // MusicPattern that makes them ".ogg".
    SplitTrackName(name.substr(0, name.size() - EXTENSION_LENGTH), &track);
    g_Console.Print2("Artysta: ", track.szArtist);
    g_Console.Print2("Track: ", track.szTitle);
    ++m_dwTracks;
}

void CMusicPlaylist::Start() {
    g_SoundMgr.Music_Stop();
    g_SoundMgr.Music_Close();
    CreateTab();
    // With NO_TRACK set, the next Update that finds silence draws a random place in the list
    // instead of going on from the earlier track.
    m_dwActualTrack = NO_TRACK;
    ForgetUnplayableIfFolderChanged();
}

// The folder is read only when some track is marked, as the stamp means nothing otherwise. Only
// the marks are cleared: m_Tracks stays as the last ScanFolder left it.
void CMusicPlaylist::ForgetUnplayableIfFolderChanged() {
    const bool bAnyLeftOut =
        std::any_of(m_bUnplayable, m_bUnplayable + m_dwTracks, [](bool b) { return b; });
    if (bAnyLeftOut && FolderStamp() != m_sFolderStamp) {
        std::fill(std::begin(m_bUnplayable), std::end(m_bUnplayable), false);
    }
}

bool CMusicPlaylist::HasPlayableTrack() const {
    // Only the first m_dwTracks marks count, so an empty list gives false. PlayNext, PlayPrevious
    // and Update rely on that before they search the list or divide by its length.
    return std::any_of(m_bUnplayable, m_bUnplayable + m_dwTracks, [](bool b) { return !b; });
}

void CMusicPlaylist::LeaveOut(uint32_t dwTrack) {
    m_bUnplayable[dwTrack] = true;
    // Taken at the moment of failure, so that a later Start can tell whether the folder has
    // changed since.
    m_sFolderStamp = FolderStamp();
    g_Console.Printf("Music: %s cannot be played; it is left out until the Music folder changes",
                     m_Tracks[dwTrack].szPath);
}

// Asking the renderer for a texture that is not there ends the game; the tab is not worth that,
// so without its picture the texts are drawn alone.
void CMusicPlaylist::CreateTab() {
    m_Tab.Release();
    if (!g_pD3DInterface) {
        return;
    }
    if (!g_Renderer.IsTextureOnDisk(TAB_TEXTURE)) {
        g_Console.Printf("Music: %s is missing; the tab is left out", TAB_TEXTURE);
        return;
    }
    // The square given here is only a starting size; DrawNowPlaying sets the real rectangle before
    // each drawing.
    m_Tab.Create(TAB_TEXTURE, 0.0f, 0.0f, TAB_TEXTURE_SIZE, TAB_TEXTURE_SIZE, TAB_COLOR);
}

void CMusicPlaylist::Stop() {
    m_Tab.Release();
    g_SoundMgr.Music_Stop();
    g_SoundMgr.Music_Close();
}

void CMusicPlaylist::StartTrack(bool bLoop) {
    const strPlaylistTrack &track = m_Tracks[m_dwActualTrack];
    // The tab's texts are copies, so they stay valid for drawing even if m_Tracks is filled again.
    CopyCut(m_szNowArtist, track.szArtist);
    CopyCut(m_szNowTitle, track.szTitle);
    // A failure is not retried here. The track is marked, and a later Update that finds no music
    // playing moves on to the next one.
    if (!g_SoundMgr.Music_Play(track.szPath, bLoop)) {
        LeaveOut(m_dwActualTrack);
    }
    m_fTimeSinceChange = 0.0f;
}

void CMusicPlaylist::PlayNext() {
    g_SoundMgr.Music_Stop();
    g_SoundMgr.Music_Close();
    if (!HasPlayableTrack()) {
        return;
    }
    // The search ends because HasPlayableTrack has found an unmarked entry. Counting up from
    // NO_TRACK gives 65, which is past any list, so the first candidate is then track 0. If only
    // one track is playable, the search comes back to it.
    do {
        if (++m_dwActualTrack >= m_dwTracks) {
            m_dwActualTrack = 0;
        }
    } while (m_bUnplayable[m_dwActualTrack]);
    g_Console.PrintDword("m_dwActualTrack == ", m_dwActualTrack);
    g_Console.PrintDword("m_dwTracks == ", m_dwTracks);
    StartTrack(false);
    g_Console.Print2("Playing ", m_Tracks[m_dwActualTrack].szPath);
}

void CMusicPlaylist::PlayPrevious() {
    g_SoundMgr.Music_Stop();
    g_SoundMgr.Music_Close();
    if (!HasPlayableTrack()) {
        return;
    }
    do {
        // Index 0 wraps to the last track, since an unsigned decrement would run past zero.
        // NO_TRACK is caught by the second test and also leads to the last track.
        if (m_dwActualTrack == 0 || m_dwActualTrack >= m_dwTracks) {
            m_dwActualTrack = m_dwTracks - 1;
        } else {
            --m_dwActualTrack;
        }
    } while (m_bUnplayable[m_dwActualTrack]);
    StartTrack(true); // it repeats until another track is chosen
}

void CMusicPlaylist::Update() {
    g_SoundMgr.Music_SetVolume(g_CommandMgr.m_SoundOptions.fMusicVolume);
    if (g_pGame->GetLevelFrame() < PLAYLIST_START_FRAME) {
        return;
    }
    m_fTimeSinceChange += g_Engine.GetFrameTime();
    if (g_SoundMgr.Music_IsPlaying() || !HasPlayableTrack()) {
        return;
    }
    if (m_dwActualTrack == NO_TRACK) {
        // The cast to unsigned keeps the remainder from being negative. PlayNext steps on before
        // playing, so with 5 tracks a draw of 4 starts track 0 and a draw of 1 starts track 2, if
        // they are playable.
        m_dwActualTrack = static_cast<uint32_t>(plat::Random()) % m_dwTracks;
    }
    PlayNext();
}

bool CMusicPlaylist::GetNowPlayingTab(float sx, float sy, strNowPlayingTab *pTab) const {
    if (g_pGame->GetLevelFrame() < PLAYLIST_START_FRAME || g_pGame->IsMenuActive() ||
        m_fTimeSinceChange > NOW_PLAYING_SECONDS) {
        return false;
    }
    // A title of 26 characters keeps the normal width and one of 27 widens the tab. With sx at 1.5
    // the right edge then moves from 645 to 741 pixels.
    const float fWidening = std::strlen(m_szNowTitle) > LONG_TITLE ? TAB_WIDENING : 0.0f;
    *pTab = {TAB_LEFT * sx,   TAB_TOP * sy, (TAB_RIGHT + fWidening) * sx,
             TAB_BOTTOM * sy, TEXT_X * sx,  ARTIST_Y * sy,
             TEXT_X * sx,     TITLE_Y * sy};
    return true;
}

void CMusicPlaylist::DrawNowPlaying() {
    strNowPlayingTab tab;
    if (!GetNowPlayingTab(g_Config.sx, g_Config.sy, &tab)) {
        return;
    }
    if (m_Tab.IsCreated()) {
        m_Tab.SetRect(tab.fLeft, tab.fTop, tab.fRight, tab.fBottom);
        m_Tab.DrawAlone(true, true);
    }
    g_Font.BeginRender();
    g_Font.DrawText(m_szNowArtist, tab.fArtistX, tab.fArtistY, TEXT_COLOR, TEXT_SIZE, TEXT_FONT,
                    false, false);
    g_Font.DrawText(m_szNowTitle, tab.fTitleX, tab.fTitleY, TEXT_COLOR, TEXT_SIZE, TEXT_FONT, false,
                    false);
    g_Font.EndRender();
}
