/*
 * Writes small track lists into a sandbox, parses them with CTrackList and checks the resulting
 * rows, the console log and the file of missing worlds. A "trasa" line begins a row, and the key
 * lines after it fill that row until the next "trasa". The kind of race comes from the flags,
 * while fees, prizes and some fixed times also depend on the row's position, so filler rows are
 * used to move a row to the place under test. Each test has its own list, but repeated loads
 * within a test reuse it, so every load has to replace what the one before left.
 */
#include "game/TrackList.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>

#include "render/TextMgr.h"
#include "tests/support/Sandbox.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class TrackListTest : public SandboxTest {
protected:
    // Returns the fixture's own list, not a copy, so a later Load in the same test changes what an
    // earlier reference shows.
    const CTrackList &Load(const std::string &sText) {
        WriteFile(TRACK_LIST_FILE, sText);
        m_pList->Load();
        return *m_pList;
    }

    // Rows of a world that exists, so that only the rows under test can be missing.
    static std::string Fillers(int iCount) {
        WriteFile("filler.w", "\n");
        std::string sText;
        for (int i = 0; i < iCount; ++i) {
            sText += "trasa filler.w\n";
        }
        return sText;
    }

    std::unique_ptr<CTrackList> m_pList = std::make_unique<CTrackList>();
};

struct strRowCase {
    const char *szName;
    int iRow; // the rows before it are plain fillers
    // Key lines put under the row's "trasa" line, separated by newlines; their order matters only
    // when the same key comes twice.
    const char *szKeys;
    int iKind;
    // The entry fee, then the prizes for the first three places.
    int iFee, iFirst, iSecond, iThird;
    float fTimes[3];
};

TEST_F(TrackListTest, FlagsGiveTheKindAndTheRowGivesTheMoneyAndTimes) {
    // Rows count from 0 and tiers are ten rows long, so rows 9, 19, 29 and 39 are the finals, with
    // their own fee and prizes whatever the kind: "kanka" is free in row 0 but costs 1000 in row
    // 9. When flags compete, laps win over arena and arena over buddy. Times fixed by the row or
    // the kind replace those from the file, and the row's come before the kind's.
    const strRowCase cases[] = {
        {"race", 0, "z_przeciwnikami", TRACK_RACE, 100, 3000, 2000, 1000, {0, 0, 0}},
        {"run",
         0,
         "czas_na_miejsce 600 700 800",
         TRACK_RUN,
         500,
         3000,
         2000,
         1000,
         {600, 700, 800}},
        {"laps force opponents", 0, "okrazenia", TRACK_LAPS, 250, 3000, 2000, 1000, {0, 0, 0}},
        {"duel", 0, "z_przeciwnikami\npojedynek", TRACK_DUEL, 0, 3000, 2000, 1000, {0, 0, 0}},
        {"duel without opponents is a run",
         0,
         "pojedynek",
         TRACK_RUN,
         500,
         3000,
         2000,
         1000,
         {0, 0, 0}},
        {"milk can", 0, "kanka", TRACK_MILK_CAN, 0, 2000, 1000, 500, {0, 0, 0}},
        {"buddy",
         0,
         "kumpel\nczas_na_miejsce 1 2 3",
         TRACK_BUDDY,
         0,
         2000,
         1000,
         500,
         {720, 720, 720}},
        {"arena beats buddy", 0, "kumpel\narena", TRACK_ARENA, 0, 2000, 1000, 500, {300, 300, 300}},
        {"laps beat arena", 0, "arena\nokrazenia", TRACK_LAPS, 250, 3000, 2000, 1000, {0, 0, 0}},
        {"keys ignore case",
         0,
         "Z_PRZECIWNIKAMI\nOKRAZENIA",
         TRACK_LAPS,
         250,
         3000,
         2000,
         1000,
         {0, 0, 0}},
        {"a missing time reads 0",
         0,
         "czas_na_miejsce 90",
         TRACK_RUN,
         500,
         3000,
         2000,
         1000,
         {90, 0, 0}},
        {"the later key wins",
         0,
         "czas_na_miejsce 1 2 3\nczas_na_miejsce 4 5 6",
         TRACK_RUN,
         500,
         3000,
         2000,
         1000,
         {4, 5, 6}},
        {"a time below 0 reads 0",
         0,
         "czas_na_miejsce -5 7 8",
         TRACK_RUN,
         500,
         3000,
         2000,
         1000,
         {0, 7, 8}},
        {"tier 2 laps pay 3500 twice",
         12,
         "okrazenia",
         TRACK_LAPS,
         500,
         3500,
         3500,
         2000,
         {0, 0, 0}},
        {"tier 3 race", 25, "z_przeciwnikami", TRACK_RACE, 750, 4000, 3000, 2000, {0, 0, 0}},
        {"tier 4 run", 34, "", TRACK_RUN, 1000, 5000, 4000, 2000, {0, 0, 0}},
        {"final of tier 1", 9, "kanka", TRACK_MILK_CAN, 1000, 6000, 4000, 2000, {0, 0, 0}},
        {"final of tier 2", 19, "", TRACK_RUN, 1500, 9000, 6000, 3000, {0, 0, 0}},
        {"final of tier 3", 29, "", TRACK_RUN, 2000, 12000, 9000, 4000, {0, 0, 0}},
        {"final of tier 4", 39, "", TRACK_RUN, 3000, 15000, 10000, 5000, {0, 0, 0}},
        {"row 40 is free and pays nothing",
         40,
         "z_przeciwnikami",
         TRACK_RACE,
         0,
         0,
         0,
         0,
         {0, 0, 0}},
        {"row 6 keeps its own times",
         6,
         "czas_na_miejsce 1 2 3",
         TRACK_RUN,
         500,
         3000,
         2000,
         1000,
         {180, 200, 220}},
        {"fixed times beat the arena's",
         38,
         "arena",
         TRACK_ARENA,
         0,
         4000,
         3000,
         2000,
         {200, 220, 240}},
    };
    for (const strRowCase &test : cases) {
        // All cases share one loop, so the name is what tells which one failed.
        SCOPED_TRACE(test.szName);
        // The row after the tested one shows that its keys end at the next "trasa". With 12
        // fillers the tested row has index 12 and the list holds 14. Neither w.w nor after.w is
        // written, so a row whose world is missing still has to stay in the list.
        const CTrackList &list =
            Load(Fillers(test.iRow) + "trasa w.w\n" + test.szKeys + "\ntrasa after.w\n");
        ASSERT_EQ(list.m_dwTrasy, uint32_t(test.iRow + 2));
        const strTrack &row = list.m_Tracks[test.iRow];
        EXPECT_STREQ(row.szWorld, "w.w");
        EXPECT_EQ(row.iKind, test.iKind);
        // The flag follows the final kind and not just the key: "okrazenia" alone sets it.
        EXPECT_EQ(row.bWithOpponents,
                  test.iKind == TRACK_RACE || test.iKind == TRACK_LAPS || test.iKind == TRACK_DUEL);
        EXPECT_EQ(row.iEntryFee, test.iFee);
        EXPECT_THAT(row.iPrizes, ElementsAre(test.iFirst, test.iSecond, test.iThird));
        // Compared exactly, which works because these whole numbers have exact float values.
        EXPECT_THAT(row.fPlaceTimes, ElementsAre(test.fTimes[0], test.fTimes[1], test.fTimes[2]));
    }
}

TEST_F(TrackListTest, TextKeysFillTheRowBegunLast) {
    WriteFile(TEXT_KEYS_FILE, ">TR01 Round the farm\n");
    // The texts must be loaded before the list, because the list stores the finished text in place
    // of the key.
    g_TextMgr.Init();
    // A world name ends at the first blank, while other values keep their spaces, as in "node 2".
    // Tabs also separate, and a line may end in LF, CR LF, a lone CR or the end of the file.
    const CTrackList &list = Load("trasa a.w extra words\n"
                                  "opis   >TR01 twice\n"
                                  "bezier_startowy r1_start\n"
                                  "trasa\tb.w\r\n"
                                  "wezel_startowy node 2\n"
                                  "marker_finish meta01\r"
                                  "bezier_przeciwny r2_back\n"
                                  "opis first\nopis second");
    ASSERT_EQ(list.m_dwTrasy, 2u);
    EXPECT_STREQ(list.m_Tracks[0].szWorld, "a.w");
    EXPECT_STREQ(list.m_Tracks[0].szDescription, "Round the farm twice");
    EXPECT_STREQ(list.m_Tracks[0].szStartPath, "r1_start");
    EXPECT_STREQ(list.m_Tracks[1].szWorld, "b.w");
    EXPECT_STREQ(list.m_Tracks[1].szStartNode, "node 2");
    EXPECT_STREQ(list.m_Tracks[1].szFinishMarker, "meta01");
    EXPECT_STREQ(list.m_Tracks[1].szOppositePath, "r2_back");
    EXPECT_STREQ(list.m_Tracks[1].szDescription, "second");
    // Rows are looked up from 0, so with two rows 1 is the last valid number; 2 and -1 give null.
    EXPECT_EQ(list.FindByRow(1), &list.m_Tracks[1]);
    EXPECT_EQ(list.FindByRow(2), nullptr);
    EXPECT_EQ(list.FindByRow(-1), nullptr);
}

TEST_F(TrackListTest, KeysBeforeTheFirstRowBelongToNoRow) {
    const CTrackList &list = Load("A comment: lines of no key are skipped.\n"
                                  "opis lost\nz_przeciwnikami\nczas_na_miejsce 1 2 3\n"
                                  "trasa a.w\n");
    ASSERT_EQ(list.m_dwTrasy, 1u);
    EXPECT_STREQ(list.m_Tracks[0].szDescription, "");
    // The flag and times above the first "trasa" must not leak into row 0, which stays a plain run
    // without times.
    EXPECT_EQ(list.m_Tracks[0].iKind, TRACK_RUN);
    EXPECT_THAT(list.m_Tracks[0].fPlaceTimes, ElementsAre(0, 0, 0));
    EXPECT_THAT(ConsoleLog(), HasSubstr("scripts\\trasy.txt(2): a key before the first \"trasa\""));
    EXPECT_THAT(ConsoleLog(), HasSubstr("2 more like line 2"));
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("trasy.txt(1)")));
}

TEST_F(TrackListTest, RowsPastTheTableAreLeftOutWithTheirKeys) {
    std::string sText;
    for (int i = 0; i < MAX_TRACKS + 3; ++i) {
        sText += "trasa w" + std::to_string(i) + ".w\nopis row " + std::to_string(i) + "\n";
    }
    const CTrackList &list = Load(sText);
    EXPECT_EQ(list.m_dwTrasy, uint32_t(MAX_TRACKS));
    EXPECT_STREQ(list.m_Tracks[MAX_TRACKS - 1].szWorld, "w127.w");
    // If the keys of dropped rows went to the last row kept, this would read "row 130".
    EXPECT_STREQ(list.m_Tracks[MAX_TRACKS - 1].szDescription, "row 127");
    EXPECT_THAT(ConsoleLog(), HasSubstr("the track list holds 128 rows"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("2 more like line 257"));
}

TEST_F(TrackListTest, OverlongTextIsCutToItsField) {
    const std::string sLong(400, 'x');
    const CTrackList &list = Load("trasa " + sLong + "\nopis " + sLong + "\n");
    ASSERT_EQ(list.m_dwTrasy, 1u);
    // The limit applies to the whole line, and "trasa " uses 6 characters of it. The rest of the
    // long line must not turn into another row.
    EXPECT_EQ(std::string(list.m_Tracks[0].szWorld), std::string(MAX_TRACK_LIST_LINE - 6, 'x'));
    EXPECT_THAT(ConsoleLog(), HasSubstr("too long"));
}

TEST_F(TrackListTest, MissingWorldsAreListedOnePerLine) {
    WriteFile("worlds\\here.w", "\n");
    WriteFile(TRACK_ERRORS_FILE, "from the last run\n");
    // The third row names the first world in capitals and must count as found, since file names
    // ignore case.
    Load("trasa worlds\\here.w\ntrasa worlds\\gone.w\ntrasa WORLDS\\HERE.W\ntrasa other.w\n");
    EXPECT_THAT(ReadLines(TRACK_ERRORS_FILE), ElementsAre("worlds\\gone.w", "other.w"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("2 of the tracks' worlds are missing"));

    // Nothing is missing now, so the two names from the load before must be gone.
    Load("trasa worlds\\here.w\n");
    EXPECT_EQ(ReadFile(TRACK_ERRORS_FILE), "");
}

TEST_F(TrackListTest, NoFileOrNoRowLeavesTheListEmpty) {
    // A leftover count shows that Load resets it even when the file can't be opened. The helper is
    // not used here because it would create the file.
    m_pList->m_dwTrasy = 5;
    m_pList->Load();
    EXPECT_EQ(m_pList->m_dwTrasy, 0u);
    EXPECT_THAT(ConsoleLog(), HasSubstr("FATAL - failed to open trasy.txt!"));

    // The file opens this time but has a key and no row, which gives the other message.
    Load("opis nothing\n\n");
    EXPECT_EQ(m_pList->m_dwTrasy, 0u);
    EXPECT_THAT(ConsoleLog(), HasSubstr("FATAL - m_dwTrasy == 0!"));
}

} // namespace
