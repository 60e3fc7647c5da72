/*
 * Reads the event list line by line into a fixed table, then works out what the lines leave
 * unsaid: how a row is raced, what it costs and pays, and some of its place times. A line with the
 * row key opens a row, and the key lines after it fill that row until the next one opens. The
 * later passes run in a fixed order: the kind picks the money, and the fixed times go in after the
 * times that come from the kind, so that they win. The last pass writes the worlds that have no
 * file to an error list.
 */
#include "game/TrackList.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/LineFaults.h"
#include "shell/Text.h"

CTrackList g_TrackList;

namespace {

// Ties a key to the member it fills, so that one loop in ReadKey serves all text keys. The member
// type lets in only char arrays of MAX_TRACK_FIELD.
struct strTextKey {
    const char *szKey;
    char (strTrack::*pField)[MAX_TRACK_FIELD];
};

struct strFlagKey {
    const char *szKey;
    bool strTrack::*pFlag;
};

constexpr const char *ROW_KEY = "trasa";
constexpr const char *PLACE_TIMES_KEY = "czas_na_miejsce";

const strTextKey TEXT_KEYS[] = {
    {"opis", &strTrack::szDescription},
    {"bezier_startowy", &strTrack::szStartPath},
    {"wezel_startowy", &strTrack::szStartNode},
    {"marker_finish", &strTrack::szFinishMarker},
    {"bezier_przeciwny", &strTrack::szOppositePath},
};

// The words after a flag mean nothing.
const strFlagKey FLAG_KEYS[] = {
    {"okrazenia", &strTrack::bLaps}, {"z_przeciwnikami", &strTrack::bWithOpponents},
    {"kanka", &strTrack::bMilkCan},  {"kumpel", &strTrack::bBuddy},
    {"pojedynek", &strTrack::bDuel}, {"arena", &strTrack::bArena},
};

// The same limit for all three places; DeriveKinds writes it over whatever the row's own times
// line gave.
constexpr float ARENA_TIME = 300.0f;
constexpr float BUDDY_TIME = 720.0f;

// Fee, then the prizes for first, second and third place.
struct strMoney {
    int32_t iFee;
    int32_t iPrizes[PLACES];
};

// A tier is ten rows in file order, so moving a row within the file can change what its event
// costs and pays.
constexpr int TRACKS_PER_TIER = 10;
constexpr int PAID_TIERS = 4; // the rows from 40 on cost nothing and pay nothing
// Holds while TRACK_ARENA is the last kind. A kind added after it needs a higher count here and
// its own rows in MONEY, which DeriveMoney indexes by kind.
constexpr int KINDS = TRACK_ARENA + 1;

// By kind, then by tier. The lap race of tier 2 pays as much for second place as for first.
constexpr strMoney MONEY[KINDS][PAID_TIERS] = {
    {{100, {3000, 2000, 1000}},
     {500, {3500, 2500, 1500}},
     {750, {4000, 3000, 2000}},
     {1000, {4500, 3500, 2000}}},
    {{500, {3000, 2000, 1000}},
     {500, {4000, 3000, 2000}},
     {750, {4000, 3000, 2000}},
     {1000, {5000, 4000, 2000}}},
    {{250, {3000, 2000, 1000}},
     {500, {3500, 3500, 2000}},
     {750, {4500, 3000, 2000}},
     {1000, {5000, 4000, 2000}}},
    {{0, {3000, 2000, 1000}},
     {0, {4000, 3000, 2000}},
     {0, {5000, 4000, 2000}},
     {0, {5000, 4000, 2000}}},
    {{0, {2000, 1000, 500}},
     {0, {3000, 2000, 1000}},
     {0, {3500, 2500, 1500}},
     {0, {4000, 3000, 2000}}},
    {{0, {2000, 1000, 500}},
     {0, {3000, 2000, 1000}},
     {0, {3000, 2000, 1000}},
     {0, {3000, 2000, 1000}}},
    {{0, {2000, 1000, 500}},
     {0, {3000, 2000, 1000}},
     {0, {3500, 2500, 1500}},
     {0, {4000, 3000, 2000}}},
};

// The last row of each tier is its final.
constexpr strMoney FINALS[PAID_TIERS] = {
    {1000, {6000, 4000, 2000}},
    {1500, {9000, 6000, 3000}},
    {2000, {12000, 9000, 4000}},
    {3000, {15000, 10000, 5000}},
};

// iRow counts from 0, so 6 is the seventh row of the file.
struct strFixedTimes {
    int iRow;
    float fTimes[PLACES];
};

// These rows keep their limits whatever the file says.
constexpr strFixedTimes FIXED_TIMES[] = {
    {6, {180, 200, 220}},  {8, {190, 210, 230}},  {18, {270, 290, 310}}, {23, {180, 200, 220}},
    {28, {240, 260, 280}}, {33, {180, 200, 220}}, {38, {200, 220, 240}},
};

void SetPlaceTimes(strTrack *pRow, float fTime) {
    for (float &fPlaceTime : pRow->fPlaceTimes) {
        fPlaceTime = fTime;
    }
}

void ReadPlaceTimes(const char *szLine, int iLine, strTrack *pRow) {
    for (int i = 0; i < PLACES; ++i) {
        // Word 0 is the key itself, so the first place's time is word 1.
        float fTime = plat::ParseFloat(GetWord(szLine, i + 1));
        if (fTime < 0.0f) {
            ReportFaultyLine(TRACK_LIST_FILE, iLine, "a place time below 0 counts as 0", szLine);
            fTime = 0.0f;
        }
        pRow->fPlaceTimes[i] = fTime;
    }
}

// The first match wins, so a row may carry several flags. Laps beat all the others, then comes the
// arena. A duel counts only together with opponents, and a row with both opponents and a buddy is
// a race. With no deciding flag the row is a run.
int32_t KindOf(const strTrack &row) {
    if (row.bLaps) {
        return TRACK_LAPS;
    }
    if (row.bArena) {
        return TRACK_ARENA;
    }
    if (row.bWithOpponents) {
        return row.bDuel ? TRACK_DUEL : TRACK_RACE;
    }
    if (row.bBuddy) {
        return TRACK_BUDDY;
    }
    return row.bMilkCan ? TRACK_MILK_CAN : TRACK_RUN;
}

} // namespace

// m_iCurrent is left alone, so GetCurrent looks up the same row number in the new list. If the
// file does not open, the return comes before ListMissingWorlds, and an error list from an earlier
// load stays on disk.
void CTrackList::Load() {
    // The whole table is cleared because reading only ever switches flags on, and because
    // DeriveMoney leaves the rows past the paid tiers untouched.
    for (strTrack &row : m_Tracks) {
        row = strTrack{};
    }
    m_dwTrasy = 0;

    const plat::FilePtr pFile = plat::OpenFile(TRACK_LIST_FILE, "rt");
    if (!pFile) {
        g_Console.Print("FATAL - failed to open trasy.txt!");
        return;
    }
    ReadFile(pFile.get());
    if (m_dwTrasy == 0) {
        g_Console.Print("FATAL - m_dwTrasy == 0!");
    }

    DeriveKinds();
    DeriveMoney();
    FixPlaceTimes();
    ListMissingWorlds();
}

const strTrack *CTrackList::FindByRow(int iRow) const {
    // std::cmp_less compares the true values, so a negative row would pass as less than m_dwTrasy;
    // the first test keeps it from indexing the table.
    return iRow >= 0 && std::cmp_less(iRow, m_dwTrasy) ? &m_Tracks[iRow] : nullptr;
}

void CTrackList::ReadFile(FILE *pFile) {
    const ELineFaults faults(TRACK_LIST_FILE);
    strTrack *pRow = nullptr; // none before the first row, and none past the table's end
    char szLine[MAX_TRACK_LIST_LINE + 1];
    for (int iLine = 1; ReadScriptLine(pFile, szLine, MAX_TRACK_LIST_LINE); ++iLine) {
        if (FirstWordIs(szLine, ROW_KEY)) {
            // Null when the table is full, which makes ReadKey drop the keys of the row left out
            // instead of writing them into the last row kept.
            pRow = StartRow(szLine, iLine);
        } else {
            ReadKey(szLine, iLine, pRow);
        }
    }
}

strTrack *CTrackList::StartRow(const char *szLine, int iLine) {
    if (m_dwTrasy >= MAX_TRACKS) {
        ReportFaultyLine(TRACK_LIST_FILE, iLine,
                         "the track list holds 128 rows; this one and its keys are left out",
                         szLine);
        return nullptr;
    }
    strTrack *pRow = &m_Tracks[m_dwTrasy++];
    CopyToField("the track's world", pRow->szWorld, ViewOf(GetWord(szLine, 1)));
    return pRow;
}

void CTrackList::ReadKey(const char *szLine, int iLine, strTrack *pRow) const {
    const auto IsKey = [szLine](const char *szKey) { return FirstWordIs(szLine, szKey); };
    const auto InRow = [&]() {
        // A null row with m_dwTrasy above 0 means that the table is full, which StartRow has
        // already reported, so its keys are dropped silently.
        if (!pRow && m_dwTrasy == 0) {
            ReportFaultyLine(TRACK_LIST_FILE, iLine,
                             "a key before the first \"trasa\" line belongs to no row", szLine);
        }
        return pRow != nullptr;
    };

    for (const strTextKey &key : TEXT_KEYS) {
        if (IsKey(key.szKey)) {
            if (InRow()) {
                CopyToField(key.szKey, pRow->*key.pField, ViewOf(TextAfterFirstWord(szLine)));
            }
            return;
        }
    }
    for (const strFlagKey &key : FLAG_KEYS) {
        if (IsKey(key.szKey)) {
            if (InRow()) {
                pRow->*key.pFlag = true;
            }
            return;
        }
    }
    // The key is tested first because InRow can report a fault; the other way round, an unknown
    // word before the first row would be reported as a key.
    if (IsKey(PLACE_TIMES_KEY) && InRow()) {
        ReadPlaceTimes(szLine, iLine, pRow);
    }
}

void CTrackList::DeriveKinds() {
    for (uint32_t i = 0; i < m_dwTrasy; ++i) {
        strTrack &row = m_Tracks[i];
        row.iKind = KindOf(row);
        if (row.iKind == TRACK_LAPS) {
            // A lap race has opponents even if its row lacks that flag. The kind is already set by
            // now, so the change cannot alter it.
            row.bWithOpponents = true;
        } else if (row.iKind == TRACK_ARENA) {
            SetPlaceTimes(&row, ARENA_TIME);
        } else if (row.iKind == TRACK_BUDDY) {
            SetPlaceTimes(&row, BUDDY_TIME);
        }
    }
}

void CTrackList::DeriveMoney() {
    // Rows from 40 on keep the zero fee and prizes that Load gave them. Row 19, for example, is in
    // tier 1 and is its last row, so it takes FINALS[1], a fee of 1500, whatever its kind.
    for (uint32_t i = 0; i < m_dwTrasy && i < PAID_TIERS * TRACKS_PER_TIER; ++i) {
        strTrack &row = m_Tracks[i];
        const int iTier = static_cast<int>(i) / TRACKS_PER_TIER;
        const bool bFinal = i % TRACKS_PER_TIER == TRACKS_PER_TIER - 1;
        const strMoney &money = bFinal ? FINALS[iTier] : MONEY[row.iKind][iTier];
        row.iEntryFee = money.iFee;
        std::copy(std::begin(money.iPrizes), std::end(money.iPrizes), row.iPrizes);
    }
}

void CTrackList::FixPlaceTimes() {
    for (const strFixedTimes &fixed : FIXED_TIMES) {
        if (std::cmp_less(fixed.iRow, m_dwTrasy)) {
            std::copy(std::begin(fixed.fTimes), std::end(fixed.fTimes),
                      m_Tracks[fixed.iRow].fPlaceTimes);
        }
    }
}

void CTrackList::ListMissingWorlds() const {
    // The list is built by appending, so the old one must go first or its entries would stay.
    plat::RemoveFile(TRACK_ERRORS_FILE);
    int iMissing = 0;
    for (uint32_t i = 0; i < m_dwTrasy; ++i) {
        if (!FileExists(m_Tracks[i].szWorld)) {
            AppendLineToFile(m_Tracks[i].szWorld, TRACK_ERRORS_FILE);
            ++iMissing;
        }
    }
    if (iMissing > 0) {
        g_Console.Printf("%i of the tracks' worlds are missing; they are listed in %s", iMissing,
                         TRACK_ERRORS_FILE);
    }
}
