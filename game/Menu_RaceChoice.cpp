// The race choice: a grid of the tracks coloured by the best place on each, where a track opens
// after a podium on the one before it; the entry screen with its fee; the start of the race.
#include "game/Menu.h"

#include <algorithm>
#include <string>

#include "audio/MusicPlaylist.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/TrackList.h"
#include "platform/os/Number.h"
#include "render/Font.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "world/Engine.h"

namespace {

// Works from one index that serves as cell, track row and place in the profile's results.
// LayoutTrackGrid fixes the cells in layout units; DrawTrackGrid draws the open ones and leaves
// their number in m_iTrackCellsDrawn, which UpdateTrackGrid needs to find the cell under the
// mouse. A hovered cell fills m_szTrackInfo through SetTrackInfo, and the entry screen is then
// built from those same lines. Its last line leads to StartRace, which takes the fee, saves the
// profile and asks the engine for the track's world.
constexpr int GRID_ROWS = 4;
constexpr int GRID_COLUMNS = 10;
// The last cell ends at 90 + 9 * 86 + 68 = 932 across and 160 + 3 * 96 + 68 = 516 down, just above
// the first information line at 530.
constexpr float GRID_LEFT = 90.0f, GRID_TOP = 160.0f;
constexpr float CELL_STEP_X = 86.0f, CELL_STEP_Y = 96.0f, CELL_SIDE = 68.0f;

constexpr uint32_t FIRST_PLACE_COLOR = 0xfff7c429;
constexpr uint32_t SECOND_PLACE_COLOR = 0xffbcbebd;
constexpr uint32_t THIRD_PLACE_COLOR = 0xff9f6f3c;
constexpr uint32_t NO_PLACE_COLOR = 0xff0000ff;
constexpr uint32_t INFO_COLOR = 0xffd9d5bf;

// Indexed by a track's iKind, like m_RaceKindIcons, so the order must follow the kinds' values.
const char *const KIND_NAME_KEYS[CMenu::RACE_KINDS] = {">G13", ">G14", ">G15", ">G16",
                                                       ">G17", ">G18", ">G19"};

const char *Text(const char *szKey) {
    return g_TextMgr.GetText(szKey);
}

bool IsPodium(int iPlace) {
    return iPlace >= 1 && iPlace <= 3;
}

uint32_t PlaceColor(int iPlace) {
    switch (iPlace) {
    case 1:
        return FIRST_PLACE_COLOR;
    case 2:
        return SECOND_PLACE_COLOR;
    case 3:
        return THIRD_PLACE_COLOR;
    default:
        return NO_PLACE_COLOR;
    }
}

// As the race clock shows it.
std::string FormatTrackTime(float fSeconds) {
    char szTime[RACE_TIME_TEXT];
    FormatRaceTime(fSeconds, szTime);
    return szTime;
}

void CopyLine(char (&szLine)[CMenu::MAX_TRACK_INFO], const std::string &sText) {
    CopyToField("a line of the track's information", szLine, sText);
}

} // namespace

void CMenu::LayoutTrackGrid() {
    m_iTrackCellCount = 0;
    for (int iRow = 0; iRow < GRID_ROWS; ++iRow) {
        for (int iColumn = 0; iColumn < GRID_COLUMNS; ++iColumn) {
            // Cells stay in layout units; drawing and hit testing scale them. Cell 12 is row 1,
            // column 2, so its left is 262 and its top 256.
            strTrackCell &cell = m_TrackCells[m_iTrackCellCount];
            cell.fLeft = GRID_LEFT + CELL_STEP_X * iColumn;
            cell.fRight = cell.fLeft + CELL_SIDE;
            cell.fTop = GRID_TOP + CELL_STEP_Y * iRow;
            cell.fBottom = cell.fTop + CELL_SIDE;
            const strTrack *pTrack = g_TrackList.FindByRow(m_iTrackCellCount);
            // A cell past the end of the list still gets a kind, but DrawTrackGrid stops before
            // it.
            cell.iKind = pTrack ? pTrack->iKind : TRACK_RACE;
            ++m_iTrackCellCount;
        }
    }
}

// Only rows the track list holds are drawn, and so only they can be chosen.
void CMenu::DrawTrackGrid() {
    const strProfile &profile = g_ProfileMgr.GetCurrentProfile();
    const float sx = g_Config.sx, sy = g_Config.sy;
    // Limited while still unsigned, so a huge count cannot turn negative in the cast.
    const int iRows = static_cast<int>(std::min<uint32_t>(g_TrackList.m_dwTrasy, MAX_TRACK_CELLS));
    m_iTrackCellsDrawn = 0;
    while (m_iTrackCellsDrawn < std::min(m_iTrackCellCount, iRows)) {
        const strTrackCell &cell = m_TrackCells[m_iTrackCellsDrawn];
        const int iPlace = profile.m_iBestPlace[m_iTrackCellsDrawn];
        // Counted before the podium test, so the first track without a podium is itself open. Best
        // places 1, 3, 0 give three open cells; a profile with no podium has just the first. A
        // cell whose kind has no icon is counted too.
        ++m_iTrackCellsDrawn;
        if (cell.iKind >= 0 && cell.iKind < RACE_KINDS) {
            ERect &icon = m_RaceKindIcons[cell.iKind];
            icon.SetRect(cell.fLeft * sx, cell.fTop * sy, cell.fRight * sx, cell.fBottom * sy);
            icon.SetColor(PlaceColor(iPlace));
            DrawRect(&icon);
        }
        if (!IsPodium(iPlace)) {
            break; // the tracks after this one stay closed
        }
    }

    g_Font.BeginRender();
    for (int i = 0; i < TRACK_INFO_LINES; ++i) {
        static constexpr float LINE_Y[TRACK_INFO_LINES] = {530.0f, 560.0f, 580.0f, 600.0f};
        g_Font.DrawText(m_szTrackInfo[i], 512.0f * sx, LINE_Y[i] * sy,
                        i == 0 ? MENU_TITLE_COLOR : INFO_COLOR, 20.0f, 0, true, false);
    }
    g_Font.EndRender();
}

void CMenu::UpdateTrackGrid() {
    // Row -1 stands for no track; SetTrackInfo empties the lines before it looks the row up.
    SetTrackInfo(-1);
    const float sx = g_Config.sx, sy = g_Config.sy;
    for (int i = 0; i < m_iTrackCellsDrawn && i < m_iTrackCellCount; ++i) {
        const strTrackCell &cell = m_TrackCells[i];
        const bool bInside = m_fMouseX > cell.fLeft * sx && m_fMouseX < cell.fRight * sx &&
                             m_fMouseY > cell.fTop * sy && m_fMouseY < cell.fBottom * sy;
        if (!bInside) {
            continue;
        }
        // Filled before ShowScreen, because BuildEntryScreen reads these lines.
        SetTrackInfo(i);
        // A cell is chosen as the button goes down; the release must not click the next screen.
        if (m_bButtonDown) {
            m_bButtonDown = false;
            m_iSelectedTrack = i;
            m_bWaitForRelease = true;
            ShowScreen(MENU_SCREEN_RACE_ENTRY);
        }
        return;
    }
}

void CMenu::SetTrackInfo(int iRow) {
    for (char(&szLine)[MAX_TRACK_INFO] : m_szTrackInfo) {
        szLine[0] = '\0';
    }
    const strTrack *pTrack = g_TrackList.FindByRow(iRow);
    if (!pTrack) {
        return;
    }
    const strProfile &profile = g_ProfileMgr.GetCurrentProfile();
    // The list may name the description by its text key.
    CopyLine(m_szTrackInfo[0], pTrack->szDescription);
    g_TextMgr.ReplaceKeys(m_szTrackInfo[0]);
    // A kind outside the table is named like kind 0.
    const int iKind = pTrack->iKind >= 0 && pTrack->iKind < RACE_KINDS ? pTrack->iKind : 0;
    CopyLine(m_szTrackInfo[1], plat::Format("%s %s", Text(">G10"), Text(KIND_NAME_KEYS[iKind])));
    // With a fee of 500 and 300 in hand, the text of >G31 follows the fee; otherwise an empty
    // string does. The second amount is the first entry of the prizes.
    CopyLine(m_szTrackInfo[2],
             plat::Format("%s $%i%s. %s $%i.", Text(">G30"), pTrack->iEntryFee,
                          profile.m_iMoney < pTrack->iEntryFee ? Text(">G31") : "", Text(">G32"),
                          pTrack->iPrizes[0]));
    const std::string sBest =
        FormatTrackTime(iRow < MAX_PROFILE_TRACKS ? profile.m_fBestTime[iRow] : 0.0f);
    // The first case that fits wins: a race with opponents shows the best time alone, even if it
    // also has a milk can or a buddy.
    if (pTrack->bWithOpponents) {
        CopyLine(m_szTrackInfo[3], plat::Format("%s %s.", Text(">MP12"), sBest.c_str()));
    } else if (pTrack->bMilkCan || pTrack->bBuddy) {
        CopyLine(m_szTrackInfo[3], Text(">G88"));
    } else {
        CopyLine(m_szTrackInfo[3], plat::Format("%s %s. %s %s.", Text(">G29"),
                                                FormatTrackTime(pTrack->fPlaceTimes[0]).c_str(),
                                                Text(">MP12"), sBest.c_str()));
    }
}

// ---- Screens

bool CMenu::BuildRaceChoiceScreen(int iScreen) {
    if (iScreen == MENU_SCREEN_RACE_CHOICE) {
        m_bTrackGridMode = true;
        m_bDarkenScene = true;
        SetBackButton("menu_ico_wroc.tga", Text(">MBack"), MENU_SCREEN_MAIN);
        return true;
    }
    if (iScreen == MENU_SCREEN_RACE_ENTRY) {
        BuildEntryScreen();
        return true;
    }
    return false;
}

void CMenu::BuildEntryScreen() {
    g_ProfileMgr.RecountOwned();
    m_bWaitForRelease = true;
    m_bDarkenScene = true;
    AddLayoutItem(0, Text(">M73"), 512, 16);
    AddLayoutItem(0, m_szTrackInfo[0], 512, 240);
    AddLayoutItem(0, m_szTrackInfo[1], 512, 268);
    AddLayoutItem(0, m_szTrackInfo[2], 512, 296);
    AddLayoutItem(0, " ", 512, 324);
    const strTrack *pTrack = g_TrackList.FindByRow(m_iSelectedTrack);
    const bool bPays = pTrack && g_ProfileMgr.GetCurrentProfile().m_iMoney >= pTrack->iEntryFee;
    // This must stay the sixth item added, since ActivateRaceChoiceItem starts the race on index
    // 5; even the blank line above counts.
    AddLayoutItem(bPays ? 1 : 0, Text(bPays ? ">G74" : ">G79"), 512, 380);
    SetBackButton("menu_ico_wroc.tga", Text(">MBack"), MENU_SCREEN_RACE_CHOICE);
}

bool CMenu::ActivateRaceChoiceItem(int iIndex) {
    if (m_iScreen == MENU_SCREEN_RACE_ENTRY) {
        if (iIndex == 5) {
            StartRace(m_iSelectedTrack);
        }
        return true;
    }
    return m_iScreen == MENU_SCREEN_RACE_CHOICE;
}

// A row the track list does not hold is never started: its fee would pay for no world.
void CMenu::StartRace(int iTrack) {
    if (iTrack < 0 || iTrack >= MAX_TRACK_CELLS) {
        return;
    }
    const strTrack *pTrack = g_TrackList.FindByRow(iTrack);
    if (!pTrack) {
        g_Console.Printf("No race: the track list has no row %i", iTrack);
        return;
    }
    g_TrackList.m_iCurrent = iTrack;
    strProfile &profile = g_ProfileMgr.GetCurrentProfile();
    // Tested again here, so the subtraction below never takes more than the player has.
    if (profile.m_iMoney < pTrack->iEntryFee) {
        return;
    }
    g_Console.Print("Start wyscigu");
    m_iShownTractor = profile.m_iCurrentTractor;
    g_ProfileMgr.SetCurrentTractor();
    SetTrackInfo(iTrack);
    // Taken from the line SetTrackInfo has just filled, after its text key was replaced.
    m_sSelectedTrack = m_szTrackInfo[0];
    Close();

    // The reduced money is saved before the world is requested, so the stored profile already has
    // the fee paid when the race begins.
    profile.m_iMoney -= pTrack->iEntryFee;
    g_ProfileMgr.SaveProfile(g_ProfileMgr.GetCurrentIndex());

    // The opponents are set up for a race that is not yet running.
    g_Player.m_bRacing = false;
    g_MusicPlaylist.Stop();
    g_Engine.SetWorldToStart(pTrack->szWorld);
    g_Console.Print2("Start turnieju: ", pTrack->szWorld);
}
