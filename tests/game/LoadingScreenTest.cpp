// The narration of the loading screen on the test's clock: the demo's narrated world, its voice
// lines one after the other with their subtitles, and the key that ends the screen.
#include "game/LoadingScreen.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/MainGame.h"
#include "platform/os/Path.h"
#include "render/TextMgr.h"
#include "tests/support/Application.h"
#include "tools/demo_assets/WaveWriter.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The narration is heard by stepping the game frame by frame on a clock the test controls and
// noting each change of the playing key. Voice files of chosen lengths replace the demo's, or are
// removed, before the game starts, which fixes when lines should begin and which are skipped.
// Separate tests cover the splitting of subtitles and the lookup of keys by world, without running
// the game.
constexpr const char *NARRATED_ROW = "OstatniaTrasa 6\n"; // "worlds\test.w"
constexpr int VOICE_LINES = 3;

struct strHeardLine {
    std::string sKey;
    std::string sSubtitle; // its first line
    float fElapsed;        // on the screen's clock when it began
    bool operator==(const strHeardLine &) const = default;
};

class LoadingScreenTest : public ApplicationTest {
protected:
    // The clock moves before the frame and Listen runs after it, so a line is noted in the very
    // frame in which it began, with that frame's elapsed time.
    void RunGameFrames(int iCount) {
        for (int i = 0; i < iCount; ++i) {
            m_Clock.Advance(GAME_FRAME_SECONDS);
            RunFrames(1);
            Listen();
        }
    }
    // The game's own counter decides when to stop, so this does nothing if the frame has already
    // been reached.
    void RunUntilFrame(uint32_t dwFrame) {
        while (g_MainGame.m_dwFrame < dwFrame) {
            RunGameFrames(1);
        }
    }

    // The voice lines last this long; 0 leaves one out.
    void StartNarratedWorld(const float (&fSeconds)[VOICE_LINES]) {
        // The order matters: the demo's data comes first, then its voice files are overwritten or
        // removed, and the game starts last. Copying later would bring the original lines back.
        CopyDemoData();
        g_TextMgr.Init();
        for (int i = 0; i < VOICE_LINES; ++i) {
            const std::string sName = "L1T0" + std::to_string(i + 1) + ".wav";
            if (fSeconds[i] > 0.0f) {
                // Tones are written at 44100 samples a second, so 0.4 s becomes 17640 frames.
                const int iFrames = static_cast<int>(std::lround(fSeconds[i] * 44100.0f));
                WriteFile(("voices\\dialogues\\" + sName).c_str(),
                          EncodeToneWave({.fHertz = 500.0f, .iFrames = iFrames}));
            } else {
                std::filesystem::remove(std::filesystem::path(plat::StartDirectory()) / "voices" /
                                        "dialogues" / sName);
            }
        }
        Start(NARRATED_ROW);
    }

    void Listen() {
        const CLoadingScreen &screen = g_LoadingScreen;
        const char *szKey = screen.m_bNarrationPlaying ? screen.GetNarrationKey() : "";
        // Only a change of key is recorded, so a line playing over many frames counts once.
        // Silence sets the key to empty without an entry, which lets the same key be heard again
        // after a pause.
        if (m_sKey != szKey) {
            m_sKey = szKey;
            if (!m_sKey.empty()) {
                m_Heard.push_back({m_sKey, screen.GetSubtitle(0), screen.m_fElapsed});
            }
        }
    }

    // The keys heard while the world loads.
    std::vector<std::string> KeysHeardLoading(const float (&fSeconds)[VOICE_LINES]) {
        StartNarratedWorld(fSeconds);
        RunUntilFrame(FRAME_END_LOADING);
        std::vector<std::string> keys;
        for (const strHeardLine &line : m_Heard) {
            keys.push_back(line.sKey);
        }
        return keys;
    }

    std::string m_sKey;
    std::vector<strHeardLine> m_Heard;
};

TEST_F(LoadingScreenTest, TheLinesPlayInOrderWithTheirSubtitlesOnTheScreensClock) {
    StartNarratedWorld({0.4f, 0.4f, 0.4f});
    RunUntilFrame(FRAME_END_LOADING);
    ASSERT_EQ(m_Heard.size(), 3u) << ConsoleLog();
    EXPECT_EQ(m_Heard[0].sKey, "L1T01");
    EXPECT_EQ(m_Heard[0].sSubtitle,
              "Morning on the farm. The tractor is fuelled and the road to the village is dry.");
    EXPECT_EQ(m_Heard[1].sKey, "L1T02");
    EXPECT_EQ(m_Heard[2].sKey, "L1T03");
    EXPECT_EQ(m_Heard[2].sSubtitle, "Show him what an old tractor can do.");

    // Picked at the fourth redraw, after a second; each line then waits for the next redraw
    // after the last one ended, every half second.
    EXPECT_GT(m_Heard[0].fElapsed, 1.0f);
    EXPECT_LT(m_Heard[0].fElapsed, 2.1f);
    for (int i = 1; i < 3; ++i) {
        // A line of 0.4 s has ended before the next redraw, half a second after its start, so the
        // following one begins about 0.5 s later. The extra 0.05 leaves room for the length of a
        // frame.
        const float fGap = m_Heard[i].fElapsed - m_Heard[i - 1].fElapsed;
        EXPECT_GE(fGap, 0.5f) << i;
        EXPECT_LT(fGap, 0.55f) << i;
    }
    // After the last line the subtitles go; the screen stays until the world is shown.
    EXPECT_FALSE(g_LoadingScreen.m_bNarrationPlaying);
    EXPECT_EQ(g_LoadingScreen.GetVoice(), nullptr);
    EXPECT_STREQ(g_LoadingScreen.GetSubtitle(0), "");
    EXPECT_TRUE(g_LoadingScreen.m_bShown);
    RunUntilFrame(FRAME_SHOW_WORLD);
    EXPECT_FALSE(g_LoadingScreen.m_bShown);
    EXPECT_THAT(ErrorLog(), testing::Not(testing::HasSubstr("Graphics"))); // scenes in pairs
}

TEST_F(LoadingScreenTest, AMissingFirstLineSilencesTheWholeNarration) {
    EXPECT_THAT(KeysHeardLoading({0.0f, 0.4f, 0.4f}), IsEmpty());
    // The narration counts as picked even though nothing was heard, so the silence comes from the
    // missing file and not from a choice that was never made.
    EXPECT_TRUE(g_LoadingScreen.m_bNarrationPicked);
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("voices\\dialogues\\L1T01.wav"));
}

TEST_F(LoadingScreenTest, AMissingLaterLineIsPassedOver) {
    EXPECT_THAT(KeysHeardLoading({0.4f, 0.0f, 0.4f}), ElementsAre("L1T01", "L1T03"));
}

TEST_F(LoadingScreenTest, AKeyHeldThroughTheLoadingEndsTheScreenWhenReleased) {
    StartNarratedWorld({0.4f, 0.4f, 0.4f});
    // The key goes down early, well before the narration is picked.
    RunUntilFrame(20);
    PressKey(plat::SCAN_SPACE);
    // Picking the narration forgets the keys, so the key is held past it and two more redraws.
    while (!g_LoadingScreen.m_bNarrationPicked) {
        RunGameFrames(1);
    }
    RunGameFrames(60);
    EXPECT_TRUE(g_LoadingScreen.m_bShown);
    ReleaseKey(plat::SCAN_SPACE);
    // Forty frames are more than the half second between redraws, so at least one redraw sees the
    // key up.
    RunGameFrames(40);
    EXPECT_FALSE(g_LoadingScreen.m_bShown);
    EXPECT_EQ(g_LoadingScreen.GetVoice(), nullptr);
    // The screen has to end because of the key, so the frame counter must not yet have reached the
    // frame of the level's start action.
    EXPECT_LT(g_MainGame.m_dwFrame, uint32_t(FRAME_LEVEL_START_ACTION));
}

class SubtitleTest : public SandboxTest {};

TEST_F(SubtitleTest, LongTextsSplitAtTheLastBlankBeforeTheEightySecondCharacter) {
    const std::string sA81(81, 'a');
    std::string sWords;
    for (int i = 0; i < 20; ++i) {
        // Twenty words of 9 letters and 19 blanks make 199 characters. The last blank at or before
        // index 81 is at 79, so the first line takes 0 to 78. Counting again from 79, the limit is
        // 160 and the last blank 159, so the second line takes 79 to 158 and the third the
        // remaining 40.
        sWords += (i ? " " : "") + std::string(9, 'w'); // blanks at 9, 19, ... 189
    }
    // A blank at index 81 still counts as a split point, and it stays at the head of the next
    // line. Text without a blank is not cut, even at 100 characters, and a star is shown as a
    // blank.
    const struct {
        const char *szKey;
        std::string sText;
        std::string sLines[SUBTITLE_LINES];
    } cases[] = {
        {"Short", sA81, {sA81, "", ""}},
        {"BlankAt81", sA81 + " b", {sA81, " b", ""}},
        {"NoBlank", std::string(100, 'x'), {std::string(100, 'x'), "", ""}},
        {"Stars", "Show*him", {"Show him", "", ""}},
        {"ThreeLines", sWords, {sWords.substr(0, 79), sWords.substr(79, 80), sWords.substr(159)}},
        {"Missing", "", {"", "", ""}},
    };
    std::string sKeys;
    for (const auto &c : cases) {
        // The case with no text is left out of the file, so its key is unknown to the text manager
        // and must give three empty lines.
        if (!c.sText.empty()) {
            sKeys += std::string(">") + c.szKey + " " + c.sText + "\n";
        }
    }
    WriteFile("scripts\\text_keys.txt", sKeys);
    g_TextMgr.Init();

    // One screen serves all cases, so lines left from a longer text would show up in the next: the
    // missing key comes right after a text that fills all three.
    CLoadingScreen screen;
    for (const auto &c : cases) {
        screen.SetSubtitle(c.szKey);
        for (int i = 0; i < SUBTITLE_LINES; ++i) {
            EXPECT_EQ(screen.GetSubtitle(i), c.sLines[i]) << c.szKey << " line " << i + 1;
        }
    }
    screen.SetSubtitle("");
    EXPECT_STREQ(screen.GetSubtitle(0), "");
}

TEST(NarrationTest, EachStoryWorldHasItsKeysWhateverTheCase) {
    EXPECT_THAT(CLoadingScreen::FindNarration("WORLDS\\LEVEL_02.W"),
                ElementsAre(testing::StrEq("L2T01"), testing::StrEq("L2T02"),
                            testing::StrEq("L2T03"), testing::StrEq("L2T04"),
                            testing::StrEq("L2T05"), testing::StrEq("L2T06"),
                            testing::StrEq("L2T07"), testing::StrEq("L2T08")));
    const std::span<const char *const> level8 = CLoadingScreen::FindNarration("worlds\\level_08.w");
    // The size is asserted first, because the next line reads the fourth entry. That entry is
    // L8T06, so the keys of a world need not be numbered in sequence.
    ASSERT_EQ(level8.size(), 8u);
    EXPECT_STREQ(level8[3], "L8T06");
    EXPECT_STREQ(CLoadingScreen::FindNarration("worlds\\level_10.w")[0], "L10T18");
    EXPECT_THAT(CLoadingScreen::FindNarration("worlds\\demo.w"), IsEmpty());
    EXPECT_THAT(CLoadingScreen::FindNarration(nullptr), IsEmpty());
}

} // namespace
