// The game played by a script: reading scripts, and whole headless runs of the demo.
#include "game/ScriptedGame.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <gmock/gmock.h>

#include "game/GameLink.h"
#include "game/Player.h"
#include "platform/os/Path.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundGains.h"
#include "platform/window/Window.h"
#include "tests/game/support/ProfileBytes.h"
#include "tests/support/Managers.h"
#include "tests/support/NullGraphics.h"
#include "tests/support/Sandbox.h"
#include "tests/support/SoundAnalysis.h"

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
        EXPECT_THAT(std::vector(first, first + 4), ElementsAre(Row(E::Key, 1), Row(E::Frames, 1),
                                                               Row(E::Key, 0), Row(E::Frames, 1)));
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
        "jump",        "mouse 10",      "mouse 10 20 30", "click 1025 0",    "mouse -1 5",
        "button left", "key Up",        "key Nope down",  "key Up sideways", "type",
        "type a-b",    "frames",        "frames x",       "frames -2",       "wait",
        "wait screen", "wait screen x", "wait menu 3",    "wait screen 9 0", "wait race_over 5 6",
        "steer maybe", "quit now",      "mouse 1e3 5",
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

TEST(GameScriptTest, AHugeBadLineIsQuotedCutAndWithItsControlBytesShown) {
    const auto pScript = std::make_unique<CGameScript>();
    const std::string sBad = "jump\x1b[2J\x07" + std::string(10 * 1024 * 1024, 'x');

    EXPECT_FALSE(pScript->Parse(sBad + "\n"));
    EXPECT_THAT(pScript->GetError(), HasSubstr("\"jump\\x1b[2J\\x07xxx"));
    EXPECT_LT(pScript->GetError().size(), 200u);
    EXPECT_EQ(pScript->GetError().find('\x1b'), std::string::npos);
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
class ScriptedGameTest : private NullGraphics, public SandboxTest {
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
                ElementsAre("levelframe 100", "levelframe 151", "levelframe 199", "levelframe 200",
                            "levelframe 203", "levelframe 209", "levelframe 211",
                            "levelframe 215"));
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

// One line of "!trace.txt".
struct strTraceLine {
    int iFrame = 0;
    int64_t iSample = 0; // of the sound's output
    std::string sEvent;
};

std::vector<strTraceLine> ReadTrace(const std::vector<std::string> &lines) {
    std::vector<strTraceLine> trace;
    for (const std::string &sLine : lines) {
        strTraceLine line;
        long long iSample = 0;
        int iRead = 0;
        if (std::sscanf(sLine.c_str(), "%d %lld %n", &line.iFrame, &iSample, &iRead) == 2) {
            line.iSample = iSample;
            line.sEvent = sLine.substr(iRead);
            trace.push_back(line);
        }
    }
    return trace;
}

// The events that begin with the prefix, without it, in order.
std::vector<std::string> EventsOf(const std::vector<strTraceLine> &trace,
                                  const std::string &sPrefix) {
    std::vector<std::string> events;
    for (const strTraceLine &line : trace) {
        if (line.sEvent.starts_with(sPrefix)) {
            events.push_back(line.sEvent.substr(sPrefix.size()));
        }
    }
    return events;
}

// The first line of that event; the test fails when there is none.
strTraceLine FirstOf(const std::vector<strTraceLine> &trace, const std::string &sEvent) {
    for (const strTraceLine &line : trace) {
        if (line.sEvent == sEvent) {
            return line;
        }
    }
    ADD_FAILURE() << "no \"" << sEvent << "\" in the trace";
    return {};
}

int CountOf(const std::vector<strTraceLine> &trace, const std::string &sEvent) {
    return static_cast<int>(
        std::count_if(trace.begin(), trace.end(),
                      [&](const strTraceLine &line) { return line.sEvent == sEvent; }));
}

// The fields of "save\N.prf" this test checks, read at the offsets of the file's layout (a
// version, then the profile's record) without the game's own reader.
struct strProfileOnDisk {
    static constexpr size_t SIZE = 12256;
    static constexpr size_t RECORD = 4;
    static constexpr size_t TRACTORS = RECORD + 1072, TRACTOR_SIZE = 2204;

    explicit strProfileOnDisk(std::string bytes) : m_sBytes(std::move(bytes)) {}

    bool HasItsSize() const { return m_sBytes.size() == SIZE; }
    int32_t Version() const { return Int(0); }
    bool Used() const { return Byte(RECORD + 0) != 0; }
    std::string Name() const { return std::string(m_sBytes.c_str() + RECORD + 1); }
    int32_t BestPlace(int iRow) const { return Int(RECORD + 36 + 4 * iRow); }
    float BestTime(int iRow) const { return Float(RECORD + 548 + 4 * iRow); }
    int32_t Money() const { return Int(RECORD + 1060); }
    int32_t Difficulty() const { return Int(RECORD + 1064); }
    int32_t Paint(int iTractor) const { return Int(TRACTORS + TRACTOR_SIZE * iTractor + 2152); }
    bool Owned(int iTractor) const { return Byte(RECORD + 12092 + iTractor) != 0; }
    int32_t CurrentTractor() const { return Int(RECORD + 12100); }
    bool LooksChosen() const { return Byte(RECORD + 12164) != 0; }
    float PlayingTime() const { return Float(RECORD + 12184); }
    bool BoughtOnce(int iTractor) const { return Byte(RECORD + 12196 + iTractor) != 0; }
    float KnockMoney() const { return Float(RECORD + 12208); }

private:
    uint8_t Byte(size_t uOffset) const { return static_cast<uint8_t>(m_sBytes.at(uOffset)); }
    int32_t Int(size_t uOffset) const {
        uint32_t u = 0;
        for (int i = 3; i >= 0; --i) {
            u = u << 8 | Byte(uOffset + i); // little-endian
        }
        return static_cast<int32_t>(u);
    }
    float Float(size_t uOffset) const { return std::bit_cast<float>(Int(uOffset)); }

    std::string m_sBytes;
};

// The road's fees and prizes, and what knocks pay.
constexpr int NEW_PROFILE_MONEY = 21000;
constexpr int FIRST_TRACTOR_PRICE = 20000;
constexpr int LAP_RACE_FEE = 250, PLAIN_RUN_FEE = 500; // of the first ten rows
constexpr int PRIZES[3] = {3000, 2000, 1000};          // both rows, first to third place
constexpr int OBJECT_KNOCK_PAY = 10, TRAFFIC_KNOCK_PAY = 100;

int PrizeOf(int iPlace) {
    return iPlace >= 1 && iPlace <= 3 ? PRIZES[iPlace - 1] : 0;
}

// The place and race clock of the trace's one "race_over" line.
struct strRaceResult {
    int iPlace = 0;
    float fClock = 0.0f;
};

strRaceResult ResultOf(const std::vector<strTraceLine> &trace) {
    const std::vector<std::string> over = EventsOf(trace, "race_over ");
    EXPECT_EQ(over.size(), 1u); // a race is finished once
    strRaceResult result;
    if (!over.empty()) {
        EXPECT_EQ(std::sscanf(over[0].c_str(), "%f result %d", &result.fClock, &result.iPlace), 2)
            << over[0];
    }
    return result;
}

int KnockPay(const std::vector<strTraceLine> &trace) {
    return OBJECT_KNOCK_PAY * CountOf(trace, "knock object") +
           TRAFFIC_KNOCK_PAY * CountOf(trace, "knock traffic");
}

// The samples of the wave-file output's recording, both channels interleaved.
std::vector<int16_t> RecordingOf(const std::string &bytes) {
    if (bytes.size() <= 44 || bytes.substr(0, 4) != "RIFF" || bytes.substr(36, 4) != "data") {
        ADD_FAILURE() << "no recording";
        return {};
    }
    std::vector<int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

// A stretch of the recording, from a sample index of the trace, for a number of frames.
struct strSegment {
    int64_t iFirst;
    int64_t iFrames;
};

// The tone's amplitude in the louder channel: a sound placed in space is panned to one side.
float LouderTone(const std::vector<int16_t> &recording, strSegment segment, float fHertz) {
    const auto uFirst = static_cast<size_t>(segment.iFirst);
    const auto uFrames = static_cast<size_t>(segment.iFrames);
    return std::max(ToneAmplitude(Channel(recording, 0, uFirst, uFrames), fHertz),
                    ToneAmplitude(Channel(recording, 1, uFirst, uFrames), fHertz));
}

struct strTone {
    float fHertz = 0.0f;
    float fLevel = -1.0f; // the sum of both channels' amplitudes
};

// The strongest tone between the two frequencies, in steps of a hertz.
strTone StrongestTone(const std::vector<int16_t> &recording, strSegment segment, float fLow,
                      float fHigh) {
    const auto uFirst = static_cast<size_t>(segment.iFirst);
    const auto uFrames = static_cast<size_t>(segment.iFrames);
    const std::vector<float> left = Channel(recording, 0, uFirst, uFrames);
    const std::vector<float> right = Channel(recording, 1, uFirst, uFrames);
    strTone best;
    for (float fHertz = fLow; fHertz <= fHigh; fHertz += 1.0f) {
        const float fLevel = ToneAmplitude(left, fHertz) + ToneAmplitude(right, fHertz);
        if (fLevel > best.fLevel) {
            best = {fHertz, fLevel};
        }
    }
    return best;
}

constexpr int RATE = 44100;
constexpr float ENGINE_LOOP_HERTZ = 55.0f; // "sounds\engine_idle02.wav", at its own rate
constexpr float ENGINE_LOOP_LEVEL = 0.3f;
constexpr float IDLE_RATE = 26000.0f;                     // the loop's playing rate at idle
constexpr float ENGINE_LOW = 20.0f, ENGINE_HIGH = 130.0f; // the band its pitch moves in
constexpr float SILENT = 0.01f; // the sum of both channels' amplitudes of a tone not played

// The whole game from its menu to a race's result and back, as a player would play it, on a
// device that makes no pixels.
class WholeGameTest : public ScriptedGameTest {
protected:
    WholeGameTest() { WriteFile("px.cfg", "StartMenu 1\nScreenWidth 320\nScreenHeight 240\n"); }

    int PlayScript(const char *szName) {
        std::ifstream file(SourcePath(std::string("tests/game/scripts/") + szName));
        std::stringstream script;
        script << file.rdbuf();
        setenv("QUARLEN_GRAPHICS", "null", 1);
        const int iExitCode = RunScript(script.str());
        unsetenv("QUARLEN_GRAPHICS");
        return iExitCode;
    }
};

// A new farmer makes his profile, chooses his difficulty and looks, buys and paints the first
// tractor, races the first row against the computer's tractors to its result, goes back to the
// main menu and quits. What the game wrote and played on the way is checked against what the
// trace says happened.
TEST_F(WholeGameTest, ANewFarmerBuysATractorPaintsItRacesAndQuits) {
    ASSERT_EQ(PlayScript("new_farmer_race.txt"), 0) << ReadFile(TRACE_FILE);
    const std::vector<strTraceLine> trace = ReadTrace(ReadLines(TRACE_FILE));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().sEvent, "quit");
    EXPECT_THAT(EventsOf(trace, "screen "),
                ElementsAre("9", "11", "42", "44", "10", "40", "52", "524", "52", "40", "10", "30",
                            "12", "14", "10", "8"));
    EXPECT_THAT(EventsOf(trace, "levelframe "),
                ElementsAre("100", "151", "199", "200", "203", "209", "211", "215", "220"));
    std::vector<std::string> race;
    for (const strTraceLine &line : trace) {
        if (line.sEvent.starts_with("countdown") || line.sEvent == "racing" ||
            line.sEvent.starts_with("race_over") || line.sEvent == "screen 14") {
            race.push_back(line.sEvent.starts_with("race_over") ? "race_over" : line.sEvent);
        }
    }
    EXPECT_THAT(race, ElementsAre("countdown 3", "countdown 2", "countdown 1", "countdown 0",
                                  "racing", "race_over", "screen 14"));
    const strRaceResult result = ResultOf(trace);
    EXPECT_THAT(result.iPlace, testing::AnyOf(1, 2, 3, LOST_RACE));
    EXPECT_GT(result.fClock, 10.0f);
    EXPECT_LT(result.fClock, 1800.0f);

    const strProfileOnDisk profile(ReadFile("save\\0.prf"));
    ASSERT_TRUE(profile.HasItsSize());
    EXPECT_EQ(profile.Version(), 33);
    EXPECT_TRUE(profile.Used());
    EXPECT_EQ(profile.Name(), "ABC");
    EXPECT_EQ(profile.Difficulty(), 0);
    EXPECT_TRUE(profile.Owned(0));
    EXPECT_TRUE(profile.BoughtOnce(0));
    EXPECT_FALSE(profile.Owned(1));
    EXPECT_EQ(profile.CurrentTractor(), 0);
    EXPECT_TRUE(profile.LooksChosen());
    EXPECT_EQ(profile.Paint(0), 1);
    EXPECT_GT(profile.PlayingTime(), 0.0f);
    EXPECT_NEAR(profile.BestTime(0), result.fClock, 0.01f);
    EXPECT_EQ(profile.BestPlace(0), result.iPlace > 0 ? result.iPlace : 0);
    EXPECT_EQ(profile.Money(), NEW_PROFILE_MONEY - FIRST_TRACTOR_PRICE - LAP_RACE_FEE +
                                   PrizeOf(result.iPlace) + KnockPay(trace));
    EXPECT_FLOAT_EQ(profile.KnockMoney(), float(OBJECT_KNOCK_PAY * CountOf(trace, "knock object")));
    EXPECT_EQ(ReadFile("save\\keys.cfg").size(), 3148u);

    const std::string sConsole = ConsoleLog();
    size_t uAt = 0;
    for (const char *szLine : {"Start wyscigu", "Start turnieju: worlds\\demo.w", "Respawn",
                               "Respawn exit", "Playing Music\\"}) {
        uAt = sConsole.find(szLine, uAt);
        EXPECT_NE(uAt, std::string::npos) << szLine << " after the lines before it";
    }

    const std::vector<int16_t> recording =
        RecordingOf(ReadFile(plat::SoundDevice::DEFAULT_WAVE_OUTPUT));
    ASSERT_FALSE(recording.empty());
    // The loading plays no effects: nothing in the engine's band.
    const strTraceLine loading = FirstOf(trace, "levelframe 100");
    const strTraceLine shown = FirstOf(trace, "levelframe 151");
    const strSegment loadingSound{loading.iSample, shown.iSample - loading.iSample};
    EXPECT_LT(StrongestTone(recording, loadingSound, ENGINE_LOW, ENGINE_HIGH).fLevel, SILENT);
    // Once the race is on and the camera sits behind the tractor, its engine idles at the loop's
    // pitch times its rate over the wave's, at the effects' volume (0.6) and no fading so near
    // the listener.
    const strTraceLine racing = FirstOf(trace, "racing");
    const strSegment idling{racing.iSample + RATE, RATE / 4};
    const float fIdleHertz = ENGINE_LOOP_HERTZ * IDLE_RATE / RATE;
    const strTone idle = StrongestTone(recording, idling, ENGINE_LOW, ENGINE_HIGH);
    EXPECT_NEAR(idle.fHertz, fIdleHertz, 4.0f);
    const float fEffects = ENGINE_LOOP_LEVEL * plat::VolumeToGain(-902);
    EXPECT_NEAR(LouderTone(recording, idling, idle.fHertz), fEffects, 0.3f * fEffects);
    // Full throttle raises the pitch by more than half as the tractor gathers speed (the bends of
    // the loop take some of it back, so the highest of a few moments counts).
    float fDrivingHertz = 0.0f;
    for (const int iSecond : {8, 12, 16, 20}) {
        const strSegment driving{racing.iSample + iSecond * RATE, RATE / 4};
        fDrivingHertz = std::max(fDrivingHertz,
                                 StrongestTone(recording, driving, ENGINE_LOW, ENGINE_HIGH).fHertz);
    }
    EXPECT_GT(fDrivingHertz, 1.5f * idle.fHertz);
    // The level's music from frame 220, at the music volume's mapping of the default 0.99.
    const strTraceLine music = FirstOf(trace, "levelframe 220");
    const strSegment playing{music.iSample + RATE, RATE / 2};
    const float fMusic = 0.5f * plat::VolumeToGain(-1308);
    EXPECT_NEAR(
        std::max(LouderTone(recording, playing, 330.0f), LouderTone(recording, playing, 392.0f)),
        fMusic, 0.2f * fMusic);
    // The result screen: the engine's sound is gone, and the menu mutes the effects.
    const strTraceLine over = FirstOf(trace, "screen 14");
    const strSegment resultScreen{over.iSample + RATE / 10, RATE / 4};
    EXPECT_LT(StrongestTone(recording, resultScreen, ENGINE_LOW, ENGINE_HIGH).fLevel, SILENT);
}

// A profile written outside the game, already first on the first row, opens the second: a plain
// run against the clock, won well inside the first place's time.
TEST_F(WholeGameTest, AFarmerWithASavedProfileWinsThePlainRun) {
    ProfileBytes made = ProfileBytes::Defaults();
    made.Byte(ProfileBytes::RECORD + 0, 1);
    made.Text(ProfileBytes::RECORD + 1, "Zenek");
    made.Int(ProfileBytes::RECORD + 36, 1);      // first place on row 0
    made.Int(ProfileBytes::RECORD + 1060, 5000); // money
    made.Int(ProfileBytes::RECORD + 1064, 0);    // difficulty
    made.Byte(ProfileBytes::RECORD + 12092, 1);  // owns tractor 0
    made.Int(ProfileBytes::RECORD + 12100, 0);   // and drives it
    made.Byte(ProfileBytes::RECORD + 12164, 1);  // his looks are chosen
    made.Byte(ProfileBytes::RECORD + 12196, 1);
    WriteFile("save\\0.prf", made.m_sBytes);

    ASSERT_EQ(PlayScript("saved_farmer_run.txt"), 0) << ReadFile(TRACE_FILE);
    const std::vector<std::string> traceLines = ReadLines(TRACE_FILE);
    const std::string sSaved = ReadFile("save\\0.prf");
    const std::vector<strTraceLine> trace = ReadTrace(traceLines);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().sEvent, "quit");
    EXPECT_THAT(EventsOf(trace, "screen "), ElementsAre("9", "10", "30", "12", "14", "10", "8"));
    const strRaceResult result = ResultOf(trace);
    EXPECT_EQ(result.iPlace, 1);
    EXPECT_LT(result.fClock, 600.0f);

    const strProfileOnDisk profile(ReadFile("save\\0.prf"));
    ASSERT_TRUE(profile.HasItsSize());
    EXPECT_EQ(profile.Name(), "Zenek");
    EXPECT_EQ(profile.BestPlace(0), 1);
    EXPECT_EQ(profile.BestPlace(1), 1);
    EXPECT_NEAR(profile.BestTime(1), result.fClock, 0.01f);
    EXPECT_EQ(profile.Money(), 5000 - PLAIN_RUN_FEE + PRIZES[0] + KnockPay(trace));
    EXPECT_THAT(ConsoleLog(), HasSubstr("Start turnieju: worlds\\demo.w"));

    // The same profile and script play the same game again, now with the caches the first run
    // wrote: the same trace and the same saved bytes.
    WriteFile("save\\0.prf", made.m_sBytes);
    ASSERT_EQ(PlayScript("saved_farmer_run.txt"), 0) << ReadFile(TRACE_FILE);
    EXPECT_EQ(ReadLines(TRACE_FILE), traceLines);
    EXPECT_TRUE(ReadFile("save\\0.prf") == sSaved) << "the saved profile differs";
}

} // namespace
