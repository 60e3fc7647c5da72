// The game played by a script: reading scripts, and whole headless runs of the demo.
#include "game/ScriptedGame.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <gmock/gmock.h>

#include "game/GameLink.h"
#include "platform/os/Path.h"
#include "platform/window/Window.h"
#include "tests/support/Managers.h"
#include "tests/support/Sandbox.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct strEventRow {
    EScriptEvent kind;
    int iValue; // Frames: the count; Key, Button and Steer: 1 for down or on
};

std::vector<strEventRow> RowsOf(const CGameScript &script) {
    std::vector<strEventRow> rows;
    for (int i = 0; i < script.GetCount(); ++i) {
        const strScriptEvent &event = script.GetEvent(i);
        const bool bSwitch = event.kind == EScriptEvent::Key ||
                             event.kind == EScriptEvent::Button ||
                             event.kind == EScriptEvent::Steer;
        rows.push_back({event.kind, bSwitch ? int(event.bOn) : event.iValue});
    }
    return rows;
}

MATCHER_P2(Row, kind, iValue, "") {
    return arg.kind == kind && arg.iValue == iValue;
}

TEST(GameScriptTest, ReadsEveryEventAndSpellsOutClicksAndTyping) {
    const auto pScript = std::make_unique<CGameScript>();
    ASSERT_TRUE(pScript->Parse("# a comment\n"
                               "click 130 550   # trailing comment\r\n"
                               "type Ab1\n"
                               "\n"
                               "key Escape press\n"
                               "wait screen 9\n"
                               "wait levelframe 215 100\n"
                               "wait race_over\n"
                               "steer on\n"
                               "quit\n"))
        << pScript->GetError();
    using E = EScriptEvent;
    const std::vector<strEventRow> rows = RowsOf(*pScript);
    // click: move, 2 frames, down, 2 frames, up, 2 frames
    EXPECT_THAT(std::vector(rows.begin(), rows.begin() + 6),
                ElementsAre(Row(E::Mouse, 0), Row(E::Frames, 2), Row(E::Button, 1),
                            Row(E::Frames, 2), Row(E::Button, 0), Row(E::Frames, 2)));
    // three letters and the Escape press: down, a frame, up, a frame each
    for (int iKey = 0; iKey < 4; ++iKey) {
        const auto first = rows.begin() + 6 + iKey * 4;
        EXPECT_THAT(std::vector(first, first + 4),
                    ElementsAre(Row(E::Key, 1), Row(E::Frames, 1), Row(E::Key, 0),
                                Row(E::Frames, 1)));
    }
    EXPECT_THAT(std::vector(rows.begin() + 22, rows.end()),
                ElementsAre(Row(E::WaitScreen, 9), Row(E::WaitLevelFrame, 215),
                            Row(E::WaitRaceOver, 0), Row(E::Steer, 1), Row(E::Quit, 0)));

    EXPECT_EQ(pScript->GetEvent(0).iX, 130);
    EXPECT_EQ(pScript->GetEvent(0).iY, 550);
    EXPECT_EQ(pScript->GetEvent(0).iLine, 2);
    EXPECT_STREQ(pScript->GetEvent(0).szText, "click 130 550   ");
    EXPECT_EQ(pScript->GetEvent(6).scanCode, plat::SCAN_A);
    EXPECT_EQ(pScript->GetEvent(10).scanCode, plat::SCAN_B);
    EXPECT_EQ(pScript->GetEvent(14).scanCode, plat::SCAN_1);
    EXPECT_EQ(pScript->GetEvent(18).scanCode, plat::SCAN_ESCAPE);
    EXPECT_EQ(pScript->GetEvent(22).iTimeout, DEFAULT_WAIT_FRAMES);
    EXPECT_EQ(pScript->GetEvent(23).iTimeout, 100);
    EXPECT_EQ(pScript->GetEvent(24).iTimeout, DEFAULT_RACE_WAIT_FRAMES);
}

TEST(GameScriptTest, RefusesAMalformedScriptNamingTheLineAtFault) {
    const char *const BAD_LINES[] = {
        "jump",          "mouse 10",        "mouse 10 20 30",  "click 1025 0",  "mouse -1 5",
        "button left",   "key Up",          "key Nope down",   "key Up sideways", "type",
        "type a-b",      "frames",          "frames x",        "frames -2",     "wait",
        "wait screen",   "wait screen x",   "wait menu 3",     "wait screen 9 0", "wait race_over 5 6",
        "steer maybe",   "quit now",        "mouse 1e3 5",
    };
    for (const char *szBad : BAD_LINES) {
        const auto pScript = std::make_unique<CGameScript>();
        EXPECT_FALSE(pScript->Parse(std::string("frames 1\n\n") + szBad + "\nquit\n")) << szBad;
        EXPECT_THAT(pScript->GetError(), HasSubstr("Script line 3")) << szBad;
        EXPECT_THAT(pScript->GetError(), HasSubstr(szBad));
        EXPECT_EQ(pScript->GetCount(), 0) << szBad;
    }

    const auto pScript = std::make_unique<CGameScript>();
    std::string sLong;
    for (int i = 0; i <= MAX_SCRIPT_EVENTS; ++i) {
        sLong += "frames 1\n";
    }
    EXPECT_FALSE(pScript->Parse(sLong));
    EXPECT_THAT(pScript->GetError(), HasSubstr("more than 4096 events"));
}

TEST(GameScriptTest, TheCommandLineNeedsAScriptAndKnownOptions) {
    const std::vector<std::vector<const char *>> BAD_COMMANDS = {
        {"quarlen", "--script"},
        {"quarlen", "--pictures", "pics"},
        {"quarlen", "--script", "s.txt", "--seed", "x"},
        {"quarlen", "--script", "s.txt", "--speed", "2"},
        {"quarlen", "--script", "no such script.txt"},
    };
    for (std::vector<const char *> command : BAD_COMMANDS) {
        EXPECT_EQ(RunGame(int(command.size()), const_cast<char **>(command.data())),
                  SCRIPT_EXIT_REFUSED)
            << command.back();
    }
}

// The demo started from the first row of its track list, under a script.
class ScriptedGameTest : public SandboxTest {
protected:
    ScriptedGameTest() {
        ResetManagers();
        CopyDemoData();
        WriteFile("px.cfg", "OstatniaTrasa 0\nScreenWidth 320\nScreenHeight 240\n");
    }

    ~ScriptedGameTest() override {
        plat::ShutdownWindows();
        ResetManagers();
    }

    int RunScript(const std::string &sScript) {
        WriteFile("script.txt", sScript);
        const std::string sPath = plat::StartDirectory() + "/script.txt";
        const auto pGame = std::make_unique<CScriptedGame>();
        strScriptOptions options;
        options.szScript = sPath.c_str();
        const int iExitCode = pGame->Run(options);
        ResetManagers();
        return iExitCode;
    }
};

TEST_F(ScriptedGameTest, TracesTheLevelStartTheSameWayTwiceAndEndsOnQuit) {
    const std::string sScript = "wait levelframe 215\nkey Up down\nframes 10\nquit\n";
    ASSERT_EQ(RunScript(sScript), 0);
    const std::vector<std::string> trace = ReadLines(TRACE_FILE);
    ASSERT_GE(trace.size(), 10u);
    std::vector<std::string> events;
    int64_t iLastSample = -1;
    for (const std::string &sLine : trace) {
        int iFrame = 0;
        long long iSample = 0;
        int iRead = 0;
        ASSERT_EQ(std::sscanf(sLine.c_str(), "%d %lld %n", &iFrame, &iSample, &iRead), 2) << sLine;
        events.push_back(sLine.substr(iRead));
        if (events.back() != "quit") {
            EXPECT_GE(iSample, iLastSample) << sLine; // the sound's clock never runs back
            iLastSample = iSample;
        }
    }
    EXPECT_THAT(std::vector(events.begin(), events.begin() + 8),
                ElementsAre("levelframe 100", "levelframe 151", "levelframe 199",
                            "levelframe 200", "levelframe 203", "levelframe 209",
                            "levelframe 211", "levelframe 215"));
    EXPECT_EQ(events.back(), "quit");
    // A frame's worth of sound to each frame of the game, at the output's rate.
    int iFrames[2] = {};
    long long iSamples[2] = {};
    std::sscanf(trace[0].c_str(), "%d %lld", &iFrames[0], &iSamples[0]);
    std::sscanf(trace[7].c_str(), "%d %lld", &iFrames[1], &iSamples[1]);
    EXPECT_EQ(iSamples[1] - iSamples[0], (iFrames[1] - iFrames[0]) * 44100LL / 60);

    ASSERT_EQ(RunScript(sScript), 0);
    EXPECT_EQ(ReadLines(TRACE_FILE), trace);
}

TEST_F(ScriptedGameTest, AWaitThatNeverEndsStopsTheGameWithTheTraceSoFar) {
    ASSERT_EQ(RunScript("wait levelframe 100\nwait screen 77 30\nquit\n"), SCRIPT_EXIT_TIMED_OUT);
    const std::vector<std::string> trace = ReadLines(TRACE_FILE);
    ASSERT_GE(trace.size(), 3u);
    EXPECT_THAT(trace[0], HasSubstr("levelframe 100"));
    EXPECT_THAT(trace[trace.size() - 2],
                HasSubstr("timeout: line 2 \"wait screen 77 30\" waited 30 frames"));
    EXPECT_THAT(trace.back(), HasSubstr("timed out"));
}

// The menu's road from a new profile to a race, on a device that makes no pixels: the screens
// come in the menu's order, the race loads, counts down and starts, and the profile is saved.
TEST_F(ScriptedGameTest, ANewFarmerBuysATractorPaintsItAndStartsTheFirstRace) {
    WriteFile("px.cfg", "StartMenu 1\nScreenWidth 320\nScreenHeight 240\n");
    std::ifstream file(SourcePath("tests/game/scripts/new_farmer_race.txt"));
    std::stringstream script;
    script << file.rdbuf();
    setenv("QUARLEN_GRAPHICS", "null", 1);
    const int iExitCode = RunScript(script.str());
    unsetenv("QUARLEN_GRAPHICS");
    ASSERT_EQ(iExitCode, 0) << ReadFile(TRACE_FILE);
    std::vector<std::string> screens, race;
    for (const std::string &sLine : ReadLines(TRACE_FILE)) {
        const std::string sEvent = sLine.substr(sLine.find(' ', sLine.find(' ') + 1) + 1);
        if (sEvent.starts_with("screen ")) {
            screens.push_back(sEvent.substr(7));
        } else if (sEvent.starts_with("countdown") || sEvent == "racing") {
            race.push_back(sEvent);
        }
    }
    EXPECT_THAT(screens, ElementsAre("9", "11", "42", "44", "10", "40", "52", "524", "52", "40",
                                     "10", "30", "12"));
    EXPECT_THAT(race, ElementsAre("countdown 3", "countdown 2", "countdown 1", "countdown 0",
                                  "racing"));
    const std::string sProfile = ReadFile("save\\0.prf");
    EXPECT_EQ(sProfile.size(), 12256u);
    EXPECT_THAT(sProfile, HasSubstr("ABC"));
}

} // namespace
