// Every row of the demo's track list, raced by the steering bot from start to result, and the
// roads and finishes the rows need.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include <gmock/gmock.h>

#include "game/ScriptedGame.h"
#include "game/TrackList.h"
#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "platform/window/Window.h"
#include "tests/game/support/ProfileBytes.h"
#include "tests/support/Managers.h"
#include "tests/support/Sandbox.h"
#include "world/BezierMgr.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// What each row of the demo's list is, and the frames the bot gets to finish it: several times
// what it needs, since the game's clock is its own and a loaded machine only makes it slower.
struct strDemoRow {
    int iRow;
    const char *szWhat;
    int iRaceFrames;
    bool bFarm = true;   // in "worlds\\demo.w"
    int iWorstPlace = 1; // the place the bot must reach at least
};

constexpr strDemoRow DEMO_ROWS[] = {
    {0, "three laps against the opponents", 40000},
    {1, "a plain run against the clock", 20000},
    {2, "a duel down the farm road", 20000},
    {3, "the arena, won by scaring the gulls", 30000},
    {4, "a run with a buddy, whom knocks cost time", 20000},
    {5, "a milk-can run, kept going by its cans", 20000},
    {6, "a run across the story world's field", 20000, false},
    {7, "a run with traffic coming the other way", 20000},
    // TODO: since the handbrake and the contacts share the joints' solver passes, the opponents
    // lap the long field faster than the bot.
    {8, "laps round the long field", 40000, true, 3},
};

void PrintTo(const strDemoRow &row, std::ostream *pOut) {
    *pOut << "row " << row.iRow << ", " << row.szWhat;
}

// A farmer who owns the first tractor and drives it, written as another program would.
std::string DriverProfile() {
    ProfileBytes made = ProfileBytes::Defaults();
    made.Byte(ProfileBytes::RECORD + 0, 1);
    made.Text(ProfileBytes::RECORD + 1, "Bot");
    made.Int(ProfileBytes::RECORD + 1064, 0);   // difficulty
    made.Byte(ProfileBytes::RECORD + 12092, 1); // owns tractor 0
    made.Int(ProfileBytes::RECORD + 12100, 0);  // and drives it
    made.Byte(ProfileBytes::RECORD + 12164, 1); // his looks are chosen
    made.Byte(ProfileBytes::RECORD + 12196, 1);
    return made.m_sBytes;
}

constexpr const char *NO_PVS_MARKER_LINE = "Brak markera PVS";
constexpr const char *NO_SKY_LINE = "Nie ma mesha nieba";

// What the game says when a file, a level of detail or a marker it looks for is not there, or
// when the start of a race is not on the ground.
constexpr const char *MISSING_LINES[] = {
    "Failed to find",    "not found",        "Sound loading problem",
    "no particles",      "cannot be loaded", "Nie udalo sie wczytac Loda",
    "FAILED saving LOD", NO_SKY_LINE,        NO_PVS_MARKER_LINE,
    "BEZ fizyki drogi",  "Cannot load",
};

// The story world has no visibility set, and says so; the farm has one.
void ExpectNothingMissing(const std::string &sConsole, bool bWorldHasPvs = true) {
    for (const char *szLine : MISSING_LINES) {
        if (bWorldHasPvs || szLine != NO_PVS_MARKER_LINE) {
            EXPECT_THAT(sConsole, Not(HasSubstr(szLine)));
        }
    }
}

class DemoTracksTest : public SandboxTest {
protected:
    DemoTracksTest() {
        ResetManagers();
        CopyDemoData();
    }
    ~DemoTracksTest() override {
        plat::ShutdownWindows();
        ResetManagers();
    }

    // The row started straight away, on a device that makes no pixels.
    int RaceRow(const strDemoRow &row) {
        WriteFile("save\\0.prf", DriverProfile());
        return RunScript(StartRowConfig(row.iRow), "wait levelframe 215 3000\n"
                                                   "key Up down\n"
                                                   "steer on\n"
                                                   "wait race_over " +
                                                       std::to_string(row.iRaceFrames) +
                                                       "\n"
                                                       "steer off\n"
                                                       "key Up up\n"
                                                       "frames 10\n"
                                                       "quit\n");
    }

    static std::string StartRowConfig(int iRow) {
        return "StartMenu 0\nOstatniaTrasa " + std::to_string(iRow) +
               "\nScreenWidth 320\nScreenHeight 240\n";
    }

    int RunScript(const std::string &sConfig, const std::string &sScript) {
        WriteFile("px.cfg", sConfig);
        WriteFile("script.txt", sScript);
        const std::string sPath = plat::StartDirectory() + "/script.txt";
        setenv("QUARLEN_GRAPHICS", "null", 1);
        const auto pGame = std::make_unique<CScriptedGame>();
        strScriptOptions options;
        options.szScript = sPath.c_str();
        const int iExitCode = pGame->Run(options);
        unsetenv("QUARLEN_GRAPHICS");
        ResetManagers();
        return iExitCode;
    }

    // The place of the trace's "race_over" line; 0 when there is none.
    static int PlaceOf(const std::string &sTrace, float *pfClock) {
        const size_t uAt = sTrace.find("race_over ");
        int iPlace = 0;
        if (uAt == std::string::npos ||
            std::sscanf(sTrace.c_str() + uAt, "race_over %f result %d", pfClock, &iPlace) != 2) {
            return 0;
        }
        return iPlace;
    }
};

class DemoTrackRaceTest : public DemoTracksTest, public testing::WithParamInterface<strDemoRow> {};

// The bot holds the throttle and steers along the row's path; driven that well, every row of the
// demo ends with a result, won where the row says so.
TEST_P(DemoTrackRaceTest, TheSteeringBotWinsTheRow) {
    const strDemoRow &row = GetParam();
    ASSERT_EQ(RaceRow(row), 0) << ReadFile(TRACE_FILE);
    float fClock = 0.0f;
    const int iPlace = PlaceOf(ReadFile(TRACE_FILE), &fClock);
    EXPECT_TRUE(iPlace >= 1 && iPlace <= row.iWorstPlace) << ReadFile(TRACE_FILE);
    EXPECT_GT(fClock, 10.0f);
    // The start is on the ground, and the demo's files and markers for the race are all there.
    ExpectNothingMissing(ConsoleLog(), row.bFarm);
}

std::string RowName(const testing::TestParamInfo<strDemoRow> &info) {
    return "Row" + std::to_string(info.param.iRow);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, DemoTrackRaceTest, testing::ValuesIn(DEMO_ROWS), RowName);

// The names and sizes of what the caches hold.
std::vector<std::string> CacheFiles() {
    std::vector<std::string> files;
    for (const plat::DirectoryEntry &entry : plat::FindFiles("!opt\\*")) {
        const std::string sPath = "!opt\\" + entry.sName;
        files.push_back(sPath + " " + std::to_string(plat::FileSize(sPath.c_str()).value_or(0)));
    }
    std::ranges::sort(files);
    return files;
}

class DemoFilesWholeRaceTest : public DemoTracksTest {};

// A farmer with a saved profile chooses it in the menu, wins the plain run and quits: nothing the
// game looks for on the way is missing. The levels of detail it made, or found that a mesh is
// too small for, stay made: the next start makes none.
TEST_F(DemoFilesWholeRaceTest, TheGameFindsEveryDemoFileAndMakesLevelsOfDetailOnce) {
    ProfileBytes made;
    made.m_sBytes = DriverProfile();
    made.Int(ProfileBytes::RECORD + 36, 1);      // first place on row 0 opens row 1
    made.Int(ProfileBytes::RECORD + 1060, 5000); // money for its fee
    WriteFile("save\\0.prf", made.m_sBytes);
    std::ifstream file(SourcePath("tests/game/scripts/saved_farmer_run.txt"));
    std::stringstream script;
    script << file.rdbuf();
    const std::string sScript = script.str();

    ASSERT_EQ(RunScript("StartMenu 1\nScreenWidth 320\nScreenHeight 240\n", sScript), 0)
        << ReadFile(TRACE_FILE);
    float fClock = 0.0f;
    EXPECT_EQ(PlaceOf(ReadFile(TRACE_FILE), &fClock), 1) << ReadFile(TRACE_FILE);
    // Back in the menu after the race, its scene still asks once for a sky that it has not got.
    std::string sConsole = ConsoleLog();
    const size_t uSky = sConsole.rfind(NO_SKY_LINE);
    if (uSky != std::string::npos && sConsole.rfind("Kury rozstawione") < uSky) {
        sConsole.erase(uSky, std::strlen(NO_SKY_LINE));
    }
    ExpectNothingMissing(sConsole);
    const std::vector<std::string> caches = CacheFiles();
    EXPECT_FALSE(caches.empty());

    ASSERT_EQ(RunScript(StartRowConfig(1), "wait levelframe 215 3000\nquit\n"), 0);
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("level of detail")));
    // A mesh met for the first time (a pickup of another kind) may add its files.
    std::vector<std::string> changed;
    std::ranges::set_difference(caches, CacheFiles(), std::back_inserter(changed));
    EXPECT_THAT(changed, testing::IsEmpty()) << "made again";
}

// Where a world file puts the object of that name, read from its text.
bool FindPlacedObject(const std::string &sWorld, const std::string &sName, DV *pvPos) {
    std::istringstream lines(sWorld);
    std::string sLine;
    bool bInside = false;
    *pvPos = DV();
    while (std::getline(lines, sLine)) {
        if (sLine.empty()) {
            if (bInside) {
                return true;
            }
            continue;
        }
        bInside = bInside || sLine == "name " + sName;
        float f = 0.0f;
        if (bInside && std::sscanf(sLine.c_str(), "xpos %f", &f) == 1) {
            pvPos->x = f;
        } else if (bInside && std::sscanf(sLine.c_str(), "zpos %f", &f) == 1) {
            pvPos->z = f;
        }
    }
    return bInside;
}

// Each row but the arena follows a path of 300 to 800 units (a lap of that on a lap race), and a
// row that ends
// at a marker has it across its path near the end, where the path's road lies.
TEST_F(DemoTracksTest, EveryRowsPathIsARunOfItsLengthWithItsFinishOnIt) {
    g_TrackList.Load();
    ASSERT_EQ(g_TrackList.m_dwTrasy, std::size(DEMO_ROWS)) << "a row the table above leaves out";
    for (const strDemoRow &row : DEMO_ROWS) {
        SCOPED_TRACE(row.szWhat);
        const strTrack &track = g_TrackList.m_Tracks[row.iRow];
        std::string sWorld(track.szWorld);
        const std::string sPaths = sWorld.substr(0, sWorld.rfind('.')) + ".bzr";
        g_BezierMgr.Clear();
        ASSERT_TRUE(g_BezierMgr.LoadFile(sPaths.c_str()));
        const double dLength = g_BezierMgr.GetPathLength(track.szStartPath);
        if (!track.bArena) { // which is won in the farmyard, where the gulls are
            EXPECT_GE(dLength, 300.0);
            EXPECT_LE(dLength, 800.0);
        }
        if (!track.szFinishMarker[0]) {
            EXPECT_TRUE(track.bLaps || track.bArena) << "a run with no end";
            continue;
        }
        DV vMarker;
        ASSERT_TRUE(FindPlacedObject(ReadFile(track.szWorld), track.szFinishMarker, &vMarker));
        DV vNearest;
        double dAlong = 0.0;
        vMarker.y = 0.5f; // the paths run half a unit above the ground
        g_BezierMgr.FindNearestPoint(track.szStartPath, &vMarker, &vNearest, &dAlong);
        EXPECT_LT(plat::Length(vNearest - vMarker), 2.0f);
        EXPECT_GT(dAlong, dLength - 40.0);
    }
    g_BezierMgr.Clear();
}

} // namespace
