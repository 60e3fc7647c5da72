// The race choice on the demo's track list: which cells the grid opens and in what colour, what
// hovering a cell says, and the start of a race with its fee.
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/Menu.h"
#include "game/ProfileMgr.h"
#include "game/TrackList.h"
#include "render/Font.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "tests/support/RunningEngine.h"

namespace {

using testing::HasSubstr;

constexpr int ENTRY = 12, RACE_CHOICE = 30;
// Alpha comes first, so all four are opaque. The first three stand for places 1 to 3, BLUE for a
// track that is open but has no podium yet.
constexpr uint32_t GOLD = 0xfff7c429, SILVER = 0xffbcbebd, BRONZE = 0xff9f6f3c, BLUE = 0xff0000ff;

// Works on the demo's own track list with short texts written here, so whole information lines can
// be compared. The profile owns tractor 0 and starts with the default money. Fees, prizes and the
// number of rows are read from the list, so the tests follow it when it changes.
class MenuRaceChoiceTest : public RunningEngineTest {
protected:
    MenuRaceChoiceTest() {
        WriteFile(TEXT_KEYS_FILE,
                  ">G10 Kind:\n>G13 Race\n>G14 Run\n>G15 Laps\n>G16 Duel\n"
                  ">G17 Cans\n>G18 Buddy\n>G19 Arena\n>G29 Limit\n>G30 Fee\n"
                  ">G31 (too little)\n>G32 Prize\n>MP12 Best\n>G88 Deliver\n"
                  ">M73 Entry\n>G74 Start\n>G79 No money\n>TR02 Down the farm road\n");
        g_TextMgr.Init();
        // The demo's list is copied to the name that Load reads, so the copy must come before the
        // call.
        WriteFile(TRACK_LIST_FILE, ReadDemoFile("scripts/trasy.txt"));
        g_TrackList.Load();
        g_ProfileMgr.Init();
        g_ProfileMgr.SetDefaults(0);
        Profile().m_bUsed = true;
        Profile().m_bOwned[0] = true;
        Profile().m_iCurrentTractor = 0;
        g_ProfileMgr.SaveProfile(0);
        g_ProfileMgr.SelectProfile(0);
        // Comes after the list is loaded, because each cell takes its kind from the row of the
        // same number.
        g_Menu.LayoutTrackGrid();
    }

    // Opened as binary so that line ends arrive unchanged. A file that cannot be opened gives an
    // empty string, and the list would then have no rows.
    static std::string ReadDemoFile(const std::string &sPath) {
        std::ifstream file(SourcePath("data/demo/" + sPath), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    static strProfile &Profile() { return g_ProfileMgr.GetCurrentProfile(); }

    // Cells are laid out in the menu's own units while the mouse is in screen pixels, so the
    // middle is scaled. Cell 0 runs from 90 to 158, which puts the pointer at 124 * sx.
    static void PointAtCell(int iCell) {
        const CMenu::strTrackCell &cell = g_Menu.m_TrackCells[iCell];
        g_Menu.m_fMouseX = (cell.fLeft + cell.fRight) / 2 * g_Config.sx;
        g_Menu.m_fMouseY = (cell.fTop + cell.fBottom) / 2 * g_Config.sy;
    }

    // Reads the file with a second manager, so money that was only changed in memory does not
    // count.
    static int SavedMoney() {
        const auto pReader = std::make_unique<CProfileMgr>();
        EXPECT_TRUE(pReader->LoadProfile(0));
        return pReader->GetProfile(0).m_iMoney;
    }
};

TEST_F(MenuRaceChoiceTest, TheGridHasFortyCellsInFourRowsOfTen) {
    ASSERT_EQ(g_Menu.m_iTrackCellCount, 40);
    // Columns are 86 apart and rows 96. Cell 13 is column 3 of row 1: 90 + 3 * 86 = 348 and 160 +
    // 96 = 256.
    const struct {
        int iCell;
        float fLeft, fTop;
    } cells[] = {{0, 90, 160}, {9, 864, 160}, {13, 348, 256}, {39, 864, 448}};
    for (const auto &c : cells) {
        const CMenu::strTrackCell &cell = g_Menu.m_TrackCells[c.iCell];
        EXPECT_EQ(cell.fLeft, c.fLeft) << c.iCell;
        EXPECT_EQ(cell.fRight, c.fLeft + 68) << c.iCell;
        EXPECT_EQ(cell.fTop, c.fTop) << c.iCell;
        EXPECT_EQ(cell.fBottom, c.fTop + 68) << c.iCell;
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g_Menu.m_TrackCells[i].iKind, g_TrackList.FindByRow(i)->iKind) << i;
    }
}

// Each demo row is of another kind, so each drawn cell leaves its colour on its kind's icon.
TEST_F(MenuRaceChoiceTest, EachTrackOpensAfterAPodiumOnTheOneBefore) {
    // Cells are drawn up to and including the first track without a place from 1 to 3. For {1, 2,
    // 3, 4, 1} the fourth place ends the run after four cells, and the win behind it opens
    // nothing. With wins everywhere the end of the list is the limit.
    const struct {
        const char *szCase;
        std::vector<int> places;
        int iDrawn;
        std::vector<uint32_t> colours;
    } cases[] = {
        {"a new profile sees the first track", {}, 1, {BLUE}},
        {"a win opens the second", {1}, 2, {GOLD, BLUE}},
        {"fourth place closes the rest", {1, 2, 3, 4, 1}, 4, {GOLD, SILVER, BRONZE, BLUE}},
        {"a place outside 1..3 counts as none", {3, -1}, 2, {BRONZE, BLUE}},
        {"never past the rows of the list",
         std::vector<int>(40, 1),
         int(g_TrackList.m_dwTrasy),
         {GOLD, GOLD, GOLD, GOLD, GOLD, GOLD}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szCase);
        // Cleared over its whole length first, as a shorter case would otherwise keep the places
        // of a longer one before it.
        std::fill(std::begin(Profile().m_iBestPlace), std::end(Profile().m_iBestPlace), 0);
        std::copy(c.places.begin(), c.places.end(), Profile().m_iBestPlace);
        g_Menu.DrawTrackGrid();
        EXPECT_EQ(g_Menu.m_iTrackCellsDrawn, c.iDrawn);
        for (size_t i = 0; i < c.colours.size(); ++i) {
            EXPECT_EQ(g_Menu.m_RaceKindIcons[g_Menu.m_TrackCells[i].iKind].m_dwColor, c.colours[i])
                << "cell " << i;
        }
    }
}

TEST_F(MenuRaceChoiceTest, HoveringADrawnCellTellsAboutItsTrackAndPressingEntersIt) {
    // Second place on track 0 opens cell 1 and leaves cell 2 closed, which gives one cell of each
    // sort to hover.
    Profile().m_iBestPlace[0] = 2;
    g_Menu.ShowScreen(RACE_CHOICE);
    ASSERT_TRUE(g_Menu.m_bTrackGridMode);
    // Drawing sets how many cells are open, and the update relies on that, so it has to come
    // first.
    g_Menu.DrawTrackGrid();

    PointAtCell(2); // closed
    g_Menu.UpdateTrackGrid();
    EXPECT_STREQ(g_Menu.m_szTrackInfo[0], "");
    // Only x lies on the border; y is one unit inside, so the left edge alone decides.
    g_Menu.m_fMouseX = g_Menu.m_TrackCells[1].fLeft * g_Config.sx; // the edge is not inside
    g_Menu.m_fMouseY = (g_Menu.m_TrackCells[1].fTop + 1) * g_Config.sy;
    g_Menu.UpdateTrackGrid();
    EXPECT_STREQ(g_Menu.m_szTrackInfo[0], "");

    PointAtCell(1);
    g_Menu.UpdateTrackGrid();
    EXPECT_EQ(g_Menu.m_iScreen, RACE_CHOICE);
    EXPECT_STREQ(g_Menu.m_szTrackInfo[0], "Down the farm road");
    EXPECT_STREQ(g_Menu.m_szTrackInfo[1], "Kind: Run");

    // The pointer is still on cell 1: hovering alone kept the screen, and now the button is the
    // only difference.
    g_Menu.m_bButtonDown = true;
    g_Menu.UpdateTrackGrid();
    EXPECT_EQ(g_Menu.m_iScreen, ENTRY);
    EXPECT_EQ(g_Menu.m_iSelectedTrack, 1);
    EXPECT_TRUE(g_Menu.m_bWaitForRelease);
    EXPECT_FALSE(g_Menu.m_bButtonDown) << "the press is used up";
    EXPECT_FALSE(g_Menu.m_bTrackGridMode);
    EXPECT_TRUE(g_Menu.m_bDarkenScene);
}

TEST_F(MenuRaceChoiceTest, TheInformationLinesFollowTheKindOfTrack) {
    // 65.43 seconds are one minute and 5.43 seconds, shown as 01:05.43.
    Profile().m_fBestTime[1] = 65.43f;
    const strTrack &run = *g_TrackList.FindByRow(1);
    ASSERT_GT(run.iEntryFee, 0);
    const struct {
        int iRow;
        int iMoney;
        std::string sFee, sTimes;
    } cases[] = {
        {1, 21000,
         "Fee $" + std::to_string(run.iEntryFee) + ". Prize $" + std::to_string(run.iPrizes[0]) +
             ".",
         "Limit 10:00.00. Best 01:05.43."},
        {1, 0,
         "Fee $" + std::to_string(run.iEntryFee) + "(too little). Prize $" +
             std::to_string(run.iPrizes[0]) + ".",
         "Limit 10:00.00. Best 01:05.43."},
        {2, 21000, "", "Best 30:00.00."}, // against an opponent
        {4, 21000, "", "Deliver"},        // with a buddy
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.iRow);
        Profile().m_iMoney = c.iMoney;
        g_Menu.SetTrackInfo(c.iRow);
        // An empty sFee means that the fee line is not compared for this row, not that it should
        // be empty.
        if (!c.sFee.empty()) {
            EXPECT_EQ(g_Menu.m_szTrackInfo[2], c.sFee);
        }
        EXPECT_EQ(g_Menu.m_szTrackInfo[3], c.sTimes);
    }
    // One before the list, one past its end and one far beyond. The lines still hold the last
    // valid row's text, so each call must clear them and not just leave them alone.
    for (const int iRow : {-1, int(g_TrackList.m_dwTrasy), 200}) {
        g_Menu.SetTrackInfo(iRow);
        for (const auto &szLine : g_Menu.m_szTrackInfo) {
            EXPECT_STREQ(szLine, "") << iRow;
        }
    }
}

TEST_F(MenuRaceChoiceTest, TheFeeIsTakenOnceWhenTheRaceStarts) {
    const int iFee = g_TrackList.FindByRow(1)->iEntryFee;
    Profile().m_iBestPlace[0] = 1;
    g_Menu.Open(RACE_CHOICE, false);
    g_Menu.SetTrackInfo(1);
    // Set by hand, as pressing the cell in the grid would do, before the entry screen is shown.
    g_Menu.m_iSelectedTrack = 1;
    g_Menu.ShowScreen(ENTRY);
    EXPECT_TRUE(g_Menu.ActivateRaceChoiceItem(5));

    EXPECT_FALSE(g_Menu.m_bActive);
    EXPECT_EQ(g_TrackList.m_iCurrent, 1);
    // Taken from the default 21000 and already in the file when the menu closes, so leaving the
    // race early does not bring the fee back.
    EXPECT_EQ(SavedMoney(), 21000 - iFee);
    // The menu only names the world to start here; no frame has run yet to load it.
    EXPECT_STREQ(g_Engine.m_WorldToStart, "worlds\\demo.w");
    EXPECT_EQ(g_Menu.m_sSelectedTrack, "Down the farm road") << "the loading screen's caption";
    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, HasSubstr("Start wyscigu"));
    EXPECT_THAT(sLog, HasSubstr("Start turnieju: worlds\\demo.w"));
}

TEST_F(MenuRaceChoiceTest, NoRaceStartsWithoutTheFeeOrOutsideTheList) {
    const int iFee = g_TrackList.FindByRow(1)->iEntryFee;
    // Only the first case is short of money. The others hold 100000, so the row number alone must
    // stop them.
    const struct {
        const char *szCase;
        int iTrack;
        int iMoney;
    } cases[] = {
        {"a dollar short", 1, iFee - 1},
        {"a row the list does not have", int(g_TrackList.m_dwTrasy), 100000},
        {"past the grid", 40, 100000},
        {"before the grid", -1, 100000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szCase);
        Profile().m_iMoney = c.iMoney;
        // Saved first, so that the file holds this case's sum and the later check can show that
        // nothing was taken from it.
        g_ProfileMgr.SaveProfile(0);
        g_Menu.Open(RACE_CHOICE, false);
        g_Menu.StartRace(c.iTrack);
        EXPECT_TRUE(g_Menu.m_bActive);
        EXPECT_STREQ(g_Engine.m_WorldToStart, "");
        EXPECT_EQ(SavedMoney(), c.iMoney);
        // A refused start leaves the menu open, so it is closed here for the next case to open
        // afresh.
        g_Menu.Close();
    }
    EXPECT_THAT(ConsoleLog(), testing::Not(HasSubstr("Start wyscigu")));
}

} // namespace
