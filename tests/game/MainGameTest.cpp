/*
 * Plays the game one frame at a time and checks what the main game object and the managers it
 * drives have done by a given frame. Most tests write a track list and a world file, start the
 * program on row 1 and then move to absolute frame numbers, reading the results from the global
 * managers. Frame numbers count from the start of the world and stand still while the menu is
 * open. The last tests call the music, end of game and credits methods directly.
 */
#include "game/MainGame.h"

#include <string>
#include <vector>

#include "audio/SoundMgr.h"
#include "game/LoadingScreen.h"
#include "game/Menu.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/RaceCarMgr.h"
#include "game/TrackList.h"
#include "render/Font.h"
#include "render/TextMgr.h"
#include "shell/CommandMgr.h"
#include "shell/Console.h"
#include "tests/support/Application.h"
#include "world/Engine.h"
#include "world/GameAI.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class MainGameTest : public ApplicationTest {
protected:
    // Up to the frame that starts the world.
    void StartOnTrack(const char *szWorld) {
        // Rows count from 0, so szWorld is row 1, the one that "OstatniaTrasa 1" asks for. The
        // first row is there so that falling back to row 0 would load the wrong world and be
        // noticed.
        WriteFile(TRACK_LIST_FILE, std::string("trasa first.w\ntrasa ") + szWorld + "\n");
        Start("OstatniaTrasa 1\n");
        RunFrames(1);
    }

    // Takes an absolute frame and runs the difference: at frame 151, RunToFrame(208) runs 57
    // frames. The target must not lie behind the counter, or the difference is negative.
    void RunToFrame(int iFrame) { RunFrames(iFrame - static_cast<int>(g_MainGame.m_dwFrame)); }

    // Handles the key's messages without running a frame, so a test can check what the key itself
    // did before the next update adds to it.
    void TapKey() {
        PressKey(plat::SCAN_SPACE);
        ReleaseKey(plat::SCAN_SPACE);
        HandleMessages();
    }
};

TEST_F(MainGameTest, AWorldIsHandedOverFrameByFrameAndThenWaitsForAKey) {
    WriteFile("empty.w", "\n");
    StartOnTrack("empty.w");
    ASSERT_TRUE(g_Engine.m_bWorldRunning);
    EXPECT_EQ(g_TrackList.m_iCurrent, 1); // the race reads the row it was started on

    // The checks come in pairs, the frame before a step and the frame of the step, so a schedule
    // that is one frame off fails.
    RunToFrame(150);
    EXPECT_FALSE(g_GameAI.m_bActive);
    RunToFrame(151);
    EXPECT_TRUE(g_GameAI.m_bActive);

    RunToFrame(208);
    // The level has already started here, but the loading screen still covers it until the world
    // is rendered from frame 209.
    EXPECT_TRUE(g_Engine.m_bLevelStarted && g_LoadingScreen.m_bShown);
    EXPECT_FALSE(g_Engine.m_bWorldRendering || g_Menu.m_bActive);
    RunToFrame(209);
    EXPECT_TRUE(g_Engine.m_bWorldRendering);
    EXPECT_FALSE(g_LoadingScreen.m_bShown);

    RunToFrame(210);
    // Frame 210 is one too early for the key; the same tap is accepted at 211, once the menu is
    // closed again.
    TapKey();
    EXPECT_FALSE(g_MainGame.m_bStarted);

    // The menu takes the keys and holds the level where it is.
    RunToFrame(211);
    g_Menu.Open(MENU_SCREEN_MAIN, false);
    TapKey();
    RunFrames(3);
    EXPECT_FALSE(g_MainGame.m_bStarted);
    // Three frames ran under the menu without moving the counter, so the tap after closing it
    // still meets frame 211.
    EXPECT_EQ(g_MainGame.m_dwFrame, 211u);

    g_Menu.Close();
    TapKey();
    EXPECT_TRUE(g_MainGame.m_bStarted);
}

TEST_F(MainGameTest, AWorldThatDoesNotLoadLeadsToTheMainMenu) {
    StartOnTrack("missing.w");
    // The world file was never written. The menu still waits until frame 201, so both sides of
    // that step are checked.
    RunToFrame(200);
    EXPECT_FALSE(g_Menu.m_bActive);
    RunFrames(1);
    EXPECT_TRUE(g_Menu.m_bActive);
}

TEST_F(MainGameTest, ThePressAKeyLineShowsOnceTheWorldIsShownUntilAKeyStartsTheLevel) {
    CopyDemoData();
    // The texts are read from the copied data, so the copy has to come first.
    g_TextMgr.Init();
    WriteFile("empty.w", "\n");
    StartOnTrack("empty.w");
    std::vector<std::string> drawn;
    g_Font.m_pDrawnTexts = &drawn;

    RunToFrame(211);
    EXPECT_THAT(drawn, testing::Contains("Press any key"));
    TapKey();
    ASSERT_TRUE(g_MainGame.m_bStarted);
    // Texts from the frames before the key would otherwise still be found.
    drawn.clear();
    RunFrames(2);
    EXPECT_THAT(drawn, Not(testing::Contains("Press any key")));
    // The font is global and outlives the local vector, so it must let go of it here.
    g_Font.m_pDrawnTexts = nullptr;
}

TEST_F(MainGameTest, SeveralRowsOfTheScheduleCanActInOneFrame) {
    CopyDemoData();
    // Two boxes share the name self_delete. FindObject finds nothing at frame 100 only if both are
    // gone, not just the first. The third box prints its line when the level starts.
    WriteFile("worlds\\start.w", "mesh prefabs\\demo\\box.x\nname self_delete\n\n"
                                 "mesh prefabs\\demo\\box.x\nname self_delete\n\n"
                                 "mesh prefabs\\demo\\box.x\nname level_start\n"
                                 "action_general_opt 1 0\naction_console_print The level began.\n");
    StartOnTrack("worlds\\start.w");
    ASSERT_TRUE(g_Engine.m_bWorldRunning);

    RunToFrame(99);
    EXPECT_TRUE(g_Engine.FindObject("self_delete", false));
    RunToFrame(100);
    EXPECT_FALSE(g_Engine.FindObject("self_delete", false));

    RunToFrame(198);
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("The level began.")));
    RunToFrame(199);
    EXPECT_THAT(ConsoleLog(), HasSubstr("The level began."));

    // The opponents and the fade in one frame.
    RunToFrame(202);
    EXPECT_FALSE(g_RaceCarMgr.m_bSetUp);
    // Half is a value the schedule does not set itself, so a 1 on the next frame shows that the
    // fade was written again.
    g_Panel.m_fFade = 0.5f;
    RunToFrame(203);
    EXPECT_FALSE(g_RaceCarMgr.m_bSetUp) << "a track without a path has no cars: tried each frame";
    EXPECT_EQ(g_Panel.m_fFade, 1.0f);

    // The key starts the countdown on the next frame, which also holds the fade.
    RunToFrame(211);
    TapKey();
    ASSERT_TRUE(g_MainGame.m_bStarted);
    EXPECT_FALSE(g_Player.m_bCountdownStarted);
    g_Panel.m_fFade = 0.5f;
    RunFrames(1);
    EXPECT_TRUE(g_Player.m_bCountdownStarted);
    // Held at 1 by the update; the frame's drawing then takes off its own time.
    EXPECT_FLOAT_EQ(g_Panel.m_fFade, 1.0f - g_Panel.m_fFrameTime);

    RunToFrame(214);
    g_Panel.m_fFade = 0.5f;
    // A single frame from 214 to 215, so that exactly one frame time comes off the 0.5.
    RunToFrame(215);
    EXPECT_FLOAT_EQ(g_Panel.m_fFade, 0.5f - g_Panel.m_fFrameTime); // the HUD fades in by itself
}

TEST_F(MainGameTest, ARowOutsideTheListOpensTheMenu) {
    // One row means that only row 0 exists, and 1 is the first index past the end.
    WriteFile(TRACK_LIST_FILE, "trasa a.w\n");
    Start("OstatniaTrasa 1\n");
    EXPECT_TRUE(g_Menu.m_bActive);
    EXPECT_THAT(ConsoleLog(), HasSubstr("OstatniaTrasa 1 is not in the track list"));
}

TEST_F(MainGameTest, MusicPlaysOnlyFromAFileThatIsThereWithMusicOn) {
    CopyDemoData();
    Start();
    const struct {
        const char *szPath;
        bool bMusicOn;
        bool bPlays;
    } cases[] = {
        {"Music\\01-Demo-Alpha.ogg", true, true},
        {"Music\\01-Demo-Alpha.ogg", false, false},
        {nullptr, true, false},
        {"", true, false},
        {"a.o", true, false},
        {"Music\\missing.ogg", true, false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szPath ? test.szPath : "null");
        // Another piece is playing before each case, so a refused path must also stop the old
        // music and clear its name.
        g_MainGame.StartMusic("Music\\02-Demo-Beta.ogg");
        ASSERT_TRUE(g_SoundMgr.Music_IsPlaying());
        g_CommandMgr.m_SoundOptions.bMusic = test.bMusicOn;
        g_MainGame.StartMusic(test.szPath);
        // Back on before the next round, whose first StartMusic has to play.
        g_CommandMgr.m_SoundOptions.bMusic = true;
        EXPECT_EQ(g_SoundMgr.Music_IsPlaying(), test.bPlays);
        EXPECT_STREQ(g_MainGame.m_szMusic, test.bPlays ? test.szPath : "");
    }
}

TEST_F(MainGameTest, TheEndOfTheGameShowsItsPictureThenPlaysItsMusicUntilEscape) {
    CopyDemoData();
    StartInPlay();
    g_MainGame.EndGame();
    EXPECT_TRUE(g_MainGame.m_bEndGame);
    ASSERT_TRUE(g_MainGame.m_EndGamePicture.IsLoaded());
    // 480 lines high, the picture is 750 wide: the middle 640 columns are shown.
    EXPECT_EQ(g_MainGame.m_fEndGameX, 0.0f);
    // (750 - 640) / 2 = 55 columns are left out on the left.
    EXPECT_EQ(g_MainGame.m_EndGamePicture.GetSourceRect().iLeft, 55);
    EXPECT_GT(g_dwCreditLines, 0u);

    // At most 20 steps of 0.05 s, so music that never starts ends the loop after a second and
    // fails below.
    for (int i = 0; i < 20 && !g_MainGame.m_szMusic[0]; ++i) {
        m_Clock.Advance(0.05);
        RunFrames(1);
    }
    EXPECT_STREQ(g_MainGame.m_szMusic, END_GAME_MUSIC);
    EXPECT_GT(g_MainGame.m_fOutroTime, 0.5f);

    PressKey(plat::SCAN_ESCAPE);
    RunFrames(2);
    EXPECT_TRUE(g_Menu.m_bActive);
}

TEST_F(MainGameTest, TheCreditsTakeTheLinesOfTheMusicFileUpTo255) {
    // Built without a music file first, to learn how many lines are fixed. The second build starts
    // over, so the file's lines begin at that index, each leading tab stored as a space.
    g_MainGame.BuildCredits();
    const uint32_t uFixed = g_dwCreditLines;
    EXPECT_STREQ(g_Credits[uFixed - 2], g_TextMgr.GetText(">cr07"));

    std::string sLines;
    for (int i = 0; i < 300; ++i) {
        sLines += "\tline " + std::to_string(i) + "\n";
    }
    WriteFile(CREDITS_FILE, sLines);
    g_MainGame.BuildCredits();
    EXPECT_EQ(g_dwCreditLines, CREDIT_LINES_USED);
    EXPECT_STREQ(g_Credits[uFixed], " line 0");
    EXPECT_STREQ(g_Credits[CREDIT_LINES_USED - 1],
                 (" line " + std::to_string(CREDIT_LINES_USED - 1 - uFixed)).c_str());
    const std::string sLog = ConsoleLog();
    size_t uDropped = 0;
    for (size_t u = sLog.find("Credits przekroczyly 255 linii!"); u != std::string::npos;
         u = sLog.find("Credits przekroczyly 255 linii!", u + 1)) {
        ++uDropped;
    }
    EXPECT_EQ(uDropped, 300 - (CREDIT_LINES_USED - uFixed));
}

} // namespace
