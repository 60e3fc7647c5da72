// audio/MusicPlaylist.h: the tracks of the "Music" folder, played one after another
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/NoCopy.h"
#include "render/Rect.h"

constexpr int MAX_PLAYLIST_SLOTS = 64;
constexpr int MAX_PLAYLIST_TRACKS = 63; // one slot is never filled
constexpr uint32_t NO_TRACK = 64;       // nothing started since Init or Start
constexpr int MAX_TRACK_PATH = 256;
constexpr int MAX_TRACK_TEXT = 64;
constexpr uint32_t PLAYLIST_START_FRAME = 220;
constexpr float NOW_PLAYING_SECONDS = 8.0f;

struct strPlaylistTrack {
    char szPath[MAX_TRACK_PATH] = {};
    char szArtist[MAX_TRACK_TEXT] = {};
    char szTitle[MAX_TRACK_TEXT] = {};
};

// Where the now-playing tab and its two lines go, in screen pixels.
struct strNowPlayingTab {
    float fLeft = 0.0f, fTop = 0.0f, fRight = 0.0f, fBottom = 0.0f;
    float fArtistX = 0.0f, fArtistY = 0.0f;
    float fTitleX = 0.0f, fTitleY = 0.0f;
};

class CMusicPlaylist : plat::NoCopy {
public:
    void Init();
    void ScanFolder();
    void AddTrack(const char *szPath);
    void Start();
    void Stop();
    void PlayNext();
    void PlayPrevious();
    void Update();
    void DrawNowPlaying();

    // The tab as DrawNowPlaying places it for the 2D scale factors; false while it is hidden.
    bool GetNowPlayingTab(float sx, float sy, strNowPlayingTab *pTab) const;

    strPlaylistTrack m_Tracks[MAX_PLAYLIST_SLOTS];
    uint32_t m_dwTracks = 0;
    uint32_t m_dwActualTrack = NO_TRACK;
    char m_szNowArtist[MAX_TRACK_TEXT] = {};
    char m_szNowTitle[MAX_TRACK_TEXT] = {};
    float m_fTimeSinceChange = 0.0f;
    ERect m_Tab; // from Start to Stop, while its picture is there
    // A track that could not be played is not tried again until the folder changes, which
    // Start looks for.
    bool m_bUnplayable[MAX_PLAYLIST_SLOTS] = {};

private:
    void StartTrack(bool bLoop);
    void LeaveOut(uint32_t dwTrack);
    bool HasPlayableTrack() const;
    void ForgetUnplayableIfFolderChanged();
    void CreateTab();

    std::string m_sFolderStamp; // the folder when a track was last left out
};

extern CMusicPlaylist g_MusicPlaylist;
