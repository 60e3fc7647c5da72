// game/TrackList.h: the events of the game, read once from "scripts\trasy.txt"
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/os/NoCopy.h"

constexpr const char *TRACK_LIST_FILE = "scripts\\trasy.txt";
constexpr const char *TRACK_ERRORS_FILE = "!trasy_err.txt"; // the worlds that are missing

constexpr int MAX_TRACKS = 128;
constexpr int MAX_TRACK_FIELD = 256;
constexpr int MAX_TRACK_LIST_LINE = 255;
constexpr int PLACES = 3; // places that score: first, second and third

// How a row is raced, derived from its flags.
enum TrackKind : int32_t {
    TRACK_RACE = 0,     // against opponents, from start to finish
    TRACK_RUN = 1,      // alone against the clock
    TRACK_LAPS = 2,     // against opponents, round a closed path
    TRACK_DUEL = 3,     // against one opponent; only a win counts
    TRACK_MILK_CAN = 4, // milk cans on the way give time
    TRACK_BUDDY = 5,    // a second farmer rides along, and hits cost time
    TRACK_ARENA = 6,
};

struct strTrack {
    char szWorld[MAX_TRACK_FIELD] = {};
    char szDescription[MAX_TRACK_FIELD] = {};
    bool bLaps = false;
    bool bWithOpponents = false;
    bool bDuel = false;
    bool bMilkCan = false;
    bool bBuddy = false;
    bool bArena = false;
    char szStartPath[MAX_TRACK_FIELD] = {};
    char szStartNode[MAX_TRACK_FIELD] = {};
    char szFinishMarker[MAX_TRACK_FIELD] = {};
    char szOppositePath[MAX_TRACK_FIELD] = {}; // the traffic drives it the other way
    int32_t iEntryFee = 0;
    int32_t iPrizes[PLACES] = {};   // first, second, third
    float fPlaceTimes[PLACES] = {}; // seconds for each place when no opponents race
    int32_t iKind = TRACK_RACE;
};

class CTrackList : plat::NoCopy {
public:
    // Reads the rows anew; a missing or empty file leaves the list empty, with a console line.
    void Load();

    const strTrack *FindByRow(int iRow) const; // null for a row that was not read
    const strTrack *GetCurrent() const { return FindByRow(m_iCurrent); }

    strTrack m_Tracks[MAX_TRACKS];
    uint32_t m_dwTrasy = 0; // rows read
    int m_iCurrent = 0;     // set by the race choice

private:
    void ReadFile(FILE *pFile);
    strTrack *StartRow(const char *szLine, int iLine); // null when the table is full
    void ReadKey(const char *szLine, int iLine, strTrack *pRow) const;
    void DeriveKinds();
    void DeriveMoney();
    void FixPlaceTimes();
    void ListMissingWorlds() const;
};

extern CTrackList g_TrackList;
