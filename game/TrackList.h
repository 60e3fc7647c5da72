// game/TrackList.h: the events of the game
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"

constexpr int MAX_TRACKS = 128;

struct strTrack {
    char szWorld[256] = {};
};

class CTrackList : plat::NoCopy {
public:
    void Load();

    const strTrack *FindByRow(int iRow) const; // null for a row that was not read

    strTrack m_Tracks[MAX_TRACKS];
    uint32_t m_dwTrasy = 0; // rows read
};

extern CTrackList g_TrackList;
