#include "audio/MusicPlaylist.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "audio/SoundCache.h"
#include "platform/os/Random.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Text.h"
#include "tests/audio/SoundFixture.h"
#include "tests/support/FileReads.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/Graphics.h"
#include "tests/support/Managers.h"
#include "tools/demo_assets/OggWriter.h"
#include "tools/demo_assets/TextureWriter.h"
#include "world/Engine.h"

namespace {

using testing::HasSubstr;

class PlaylistTest : public SoundFixture {
protected:
    // The body of a derived destructor runs first, so the managers are reset while m_Game still
    // exists and before SoundFixture shuts the sound manager down.
    ~PlaylistTest() override { ResetManagers(); }

    // Tracks that play, or names of files that are not there.
    static void ListTracks(int iCount, bool bPlayable = true) {
        // Encoded at the first call and shared by the later ones, so a longer list costs only file
        // writes.
        static const std::string s_sTrack = EncodeOggTones({{440.0f, 0.1f, 0.5f}}, 1, 44100);
        for (int i = 0; i < iCount; ++i) {
            const std::string sPath = "Music\\" + std::to_string(i) + "-Band-Song.ogg";
            if (bPlayable) {
                WriteFile(sPath.c_str(), s_sTrack);
            }
            // AddTrack takes a path whether or not a file is behind it. That lets a test have a
            // list of known length in which no track can start.
            g_MusicPlaylist.AddTrack(sPath.c_str());
        }
    }

    // What the frames of play cost: the reads of files and the console lines.
    std::pair<size_t, size_t> WorkOfFrames(int iFrames) {
        // The log is one string, so the second number of the result counts characters. Two runs
        // compare equal only if they printed the same amount of text.
        const size_t uLogBefore = ConsoleLog().size();
        size_t uReads = 0;
        {
            const FileReads reads;
            for (int i = 0; i < iFrames; ++i) {
                g_MusicPlaylist.Update();
            }
            // The counter belongs to the scoped object, so its value is copied out before the
            // scope ends.
            uReads = reads.m_uCalls;
        }
        return {uReads, ConsoleLog().size() - uLogBefore};
    }

    GameStandIn m_Game;
};

TEST_F(PlaylistTest, FileNamesGiveArtistAndTitle) {
    // 310 characters: 6 for the folder, 300 letters and 4 for the extension. The table keeps bare
    // pointers, so the string needs a name and a life longer than the table's.
    static const std::string s_sTooLong = "Music\\" + std::string(300, 'a') + ".ogg";
    struct Case {
        const char *szPath;
        bool bListed;
        const char *szArtist, *szTitle;
    };
    // The name is split at its second hyphen: A-B-C-D gives A-B and C-D. With one hyphen, or with
    // nothing after the second, the whole name without its extension is the artist and the title
    // is empty.
    const Case cases[] = {
        {"Music\\01-Band-Song.ogg", true, "01-Band", "Song"},
        {"Music\\Band - Song.ogg", true, "Band - Song", ""}, // the artist keeps its last letter
        {"Music\\A-B-C-D.ogg", true, "A-B", "C-D"},
        {"Music\\A-B-.ogg", true, "A-B-", ""}, // a hyphen at the end splits nothing
        {"Music\\x.ogg", true, "x", ""},
        {"Music\\abc", false, "", ""},
        {"abc", false, "", ""},
        {nullptr, false, "", ""},
        {s_sTooLong.c_str(), false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.szPath ? c.szPath : "null");
        // Emptying the list puts each accepted path in entry 0. A refused path must leave the
        // count at 0.
        g_MusicPlaylist.m_dwTracks = 0;
        g_MusicPlaylist.AddTrack(c.szPath);
        ASSERT_EQ(g_MusicPlaylist.m_dwTracks, c.bListed ? 1u : 0u);
        if (c.bListed) {
            EXPECT_STREQ(g_MusicPlaylist.m_Tracks[0].szPath, c.szPath);
            EXPECT_STREQ(g_MusicPlaylist.m_Tracks[0].szArtist, c.szArtist);
            EXPECT_STREQ(g_MusicPlaylist.m_Tracks[0].szTitle, c.szTitle);
        }
    }
    EXPECT_THAT(ConsoleLog(), HasSubstr("Artysta: 01-Band\nTrack: Song\n"));
}

TEST_F(PlaylistTest, TheFolderGivesAtMost63TracksInNameOrder) {
    // There is one file more than the list holds, written in reverse. Starting at 101 gives the
    // numbers equal width, so name order is number order. The file left out is t164, the last by
    // name although it was written first.
    for (int i = 64; i >= 1; --i) {
        WriteFile(("Music\\t" + std::to_string(100 + i) + ".ogg").c_str(), "x");
    }
    WriteFile("Music\\readme.txt", "x");
    // This makes a folder whose own name ends in .ogg. It would sort before t101, so listing it
    // would show at once in entry 0.
    WriteFile("Music\\a_folder.ogg\\inside.ogg", "x");
    g_MusicPlaylist.Init();
    ASSERT_EQ(g_MusicPlaylist.m_dwTracks, 63u);
    EXPECT_STREQ(g_MusicPlaylist.m_Tracks[0].szPath, "Music\\t101.ogg");
    EXPECT_STREQ(g_MusicPlaylist.m_Tracks[62].szPath, "Music\\t163.ogg");
    // Filling the list chooses nothing; the first track is picked later, by Update or by a step.
    EXPECT_EQ(g_MusicPlaylist.m_dwActualTrack, NO_TRACK);
}

TEST_F(PlaylistTest, NextAndPreviousWrapAround) {
    ListTracks(3);
    struct Step {
        bool bNext;
        uint32_t uTrack;
    };
    // The list starts with no current track, from where a step back lands on the last one, 2. The
    // next step forward wraps to 0, and a later step back from 0 wraps to 2 again. The walk ends
    // on 1, which the artist check below relies on.
    const Step steps[] = {{false, 2}, {true, 0},  {true, 1}, {true, 2},
                          {true, 0},  {false, 2}, {false, 1}};
    for (const Step &step : steps) {
        step.bNext ? g_MusicPlaylist.PlayNext() : g_MusicPlaylist.PlayPrevious();
        EXPECT_EQ(g_MusicPlaylist.m_dwActualTrack, step.uTrack);
    }
    EXPECT_STREQ(g_MusicPlaylist.m_szNowArtist, "1-Band");
    EXPECT_THAT(ConsoleLog(), HasSubstr("m_dwActualTrack == 0\nm_dwTracks == 3\n"));
}

TEST_F(PlaylistTest, UpdateStartsAfterARandomTrackFromLevelFrame220) {
    ListTracks(5, false);
    m_Game.m_dwFrame = 219;
    g_MusicPlaylist.Update();
    EXPECT_EQ(g_MusicPlaylist.m_dwActualTrack, NO_TRACK);

    plat::SeedRandom(1234);
    // The draw that Update is going to make is taken here first, and the same seed is then set
    // again. Update moves one past the drawn track: with r = 4 it lands on (4 + 1) % 5 = 0.
    // Another draw ahead of that one inside Update would break the prediction.
    const uint32_t r = static_cast<uint32_t>(plat::Random()) % 5;
    plat::SeedRandom(1234);
    m_Game.m_dwFrame = 220;
    g_MusicPlaylist.Update();
    EXPECT_EQ(g_MusicPlaylist.m_dwActualTrack, (r + 1) % 5);
    // None of the files is music: each frame tries the next one, with a line and no thread.
    g_MusicPlaylist.Update();
    EXPECT_EQ(g_MusicPlaylist.m_dwActualTrack, (r + 2) % 5);
    EXPECT_EQ(g_SoundMgr.GetMusicThread(), nullptr);
}

// Each is tried once, with one line more than the attempt's own; from then on a frame reads and
// prints no more than one with an empty folder, until the folder changes.
TEST_F(PlaylistTest, ATrackThatCannotBePlayedIsLeftOutUntilTheFolderChanges) {
    m_Game.m_dwFrame = 220;
    g_MusicPlaylist.Init();
    // The cost of ten frames with nothing to play is the yardstick for the comparisons below, so
    // it has to be measured before the files are written.
    const std::pair<size_t, size_t> empty = WorkOfFrames(10);

    const std::string sNotMusic(256 * 1024, 'x');
    WriteFile("Music\\a-Band-One.ogg", sNotMusic);
    WriteFile("Music\\b-Band-Two.ogg", sNotMusic);
    g_MusicPlaylist.Init();
    // Two frames are enough for two tracks, as each frame tries one.
    WorkOfFrames(2);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Music: Music\\a-Band-One.ogg cannot be played; it is left "
                                        "out until the Music folder changes"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("Music: Music\\b-Band-Two.ogg cannot be played;"));
    // Equal pairs mean that neither a file read nor a character of output is left over from the
    // two refused tracks.
    EXPECT_EQ(WorkOfFrames(10), empty);
    g_MusicPlaylist.PlayNext(); // the keys skip them too
    g_MusicPlaylist.PlayPrevious();
    EXPECT_EQ(WorkOfFrames(10), empty);

    g_MusicPlaylist.Start(); // a world starts with the folder as it was
    EXPECT_EQ(WorkOfFrames(10), empty);

    // The names stay the same and only the content of one file differs, yet this counts as a
    // change of the folder. Start then gives both tracks another chance.
    WriteFile("Music\\b-Band-Two.ogg", EncodeOggTones({{440.0f, 1.0f, 0.5f}}, 2, 44100));
    g_MusicPlaylist.Start();
    WorkOfFrames(2); // the first may be the other track, which is tried again and left out
    EXPECT_TRUE(g_SoundMgr.Music_IsPlaying());
    EXPECT_STREQ(g_MusicPlaylist.m_szNowTitle, "Two");
}

TEST_F(PlaylistTest, APlayingTrackIsLeftAloneAndItsVolumeFollowsTheSetting) {
    WriteFile("Music\\Band-Song.ogg", EncodeOggTones({{440.0f, 1.0f, 0.5f}}, 2, 44100));
    g_MusicPlaylist.Init();
    m_Game.m_dwFrame = 220;
    g_MusicPlaylist.Update();
    ASSERT_TRUE(g_SoundMgr.Music_IsPlaying());
    // The address of the thread serves as its identity: a second Update that restarted the track
    // would be expected to leave another one here.
    const CMusicThread *pThread = g_SoundMgr.GetMusicThread();
    g_MusicPlaylist.Update();
    EXPECT_EQ(g_SoundMgr.GetMusicThread(), pThread);
    EXPECT_FLOAT_EQ(g_SoundMgr.m_fMusicVolume, 0.99f);
    g_MusicPlaylist.Stop();
    EXPECT_EQ(g_SoundMgr.GetMusicThread(), nullptr);
}

TEST_F(PlaylistTest, TheNowPlayingTabShowsForEightSeconds) {
    ListTracks(1);
    g_MusicPlaylist.PlayNext();
    strNowPlayingTab tab;
    EXPECT_FALSE(g_MusicPlaylist.GetNowPlayingTab(1.0f, 1.0f, &tab)); // before frame 220
    m_Game.m_dwFrame = 220;
    // The two factors scale x and y separately. At scale 1 the tab spans 10 to 430 across and 500
    // to 552.5 down, so 2 and 0.5 give 20 to 860 and 250 to 276.25.
    ASSERT_TRUE(g_MusicPlaylist.GetNowPlayingTab(2.0f, 0.5f, &tab));
    EXPECT_EQ(tab.fLeft, 20.0f);
    EXPECT_EQ(tab.fTop, 250.0f);
    EXPECT_EQ(tab.fRight, 860.0f);
    EXPECT_EQ(tab.fBottom, 276.25f);
    EXPECT_EQ(tab.fTitleY, 264.0f);

    // The right edge depends on the text: at scale 1 a title of 27 letters moves it from 430 to
    // 494.
    CopyCut(g_MusicPlaylist.m_szNowTitle, std::string(27, 't'));
    ASSERT_TRUE(g_MusicPlaylist.GetNowPlayingTab(1.0f, 1.0f, &tab));
    EXPECT_EQ(tab.fRight, 494.0f);

    // The limit itself still counts as showing; the tab goes once the time is past 8.
    g_MusicPlaylist.m_fTimeSinceChange = 8.0f;
    EXPECT_TRUE(g_MusicPlaylist.GetNowPlayingTab(1.0f, 1.0f, &tab));
    g_MusicPlaylist.m_fTimeSinceChange = 8.01f;
    EXPECT_FALSE(g_MusicPlaylist.GetNowPlayingTab(1.0f, 1.0f, &tab));
    // With the time back at 0 and the frame still 220, the open menu is the one thing left that
    // can hide the tab.
    g_MusicPlaylist.m_fTimeSinceChange = 0.0f;
    m_Game.m_bMenuActive = true;
    EXPECT_FALSE(g_MusicPlaylist.GetNowPlayingTab(1.0f, 1.0f, &tab));
}

} // namespace

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The tab drawn over the game, seen through the recorder and the font's list of texts, on the
// layout's own screen size so that its units are pixels.
class PlaylistTabTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        g_Config.screenwidth = 1024;
        g_Config.screenheight = 768;
        g_Config.ApplyInterfaceScale();
        // The global font now points into this fixture. TearDown sets the pointer back to null, or
        // it would dangle once m_Texts is destroyed.
        g_Font.m_pDrawnTexts = &m_Texts;
        m_Game.m_dwFrame = PLAYLIST_START_FRAME;
        m_pDevice->BeginScene();
    }
    void TearDown() override {
        m_pDevice->EndScene();
        // Stop gives up the tab's rectangle, so it comes before the renderer is shut down.
        g_MusicPlaylist.Stop();
        g_Font.m_pDrawnTexts = nullptr;
        g_Renderer.Shutdown();
        GraphicsTest::TearDown();
    }

    // The now-playing texts of a track changed a second ago, drawn.
    void Draw() {
        // The names are written straight into the playlist, so drawing needs no listed track and
        // no sound.
        CopyCut(g_MusicPlaylist.m_szNowArtist, "01-Band");
        CopyCut(g_MusicPlaylist.m_szNowTitle, "Song");
        g_MusicPlaylist.m_fTimeSinceChange = 1.0f;
        // Dropping the earlier events makes DrewTheTab answer for this one draw.
        m_pRecorder->Forget();
        g_MusicPlaylist.DrawNowPlaying();
    }

    bool DrewTheTab() const {
        return std::ranges::any_of(m_pRecorder->GetDraws(""), [](const gfx::Event &draw) {
            return draw.textures[0].find("hud_tab_muzyka.tga") != std::string::npos;
        });
    }

    std::vector<std::string> m_Texts;
    GameStandIn m_Game;
};

TEST_F(PlaylistTabTest, TheTabShowsTheArtistAndTheTitleOverItsPicture) {
    // The order matters: the picture has to exist before the scan, and the scan has to precede
    // Start, which creates the tab.
    WriteFile("textures\\hud\\hud_tab_muzyka.tga", EncodeTga(SolidPicture(4, 4, 0xffffffff)));
    g_Renderer.ScanTextures();
    g_MusicPlaylist.Start();
    const ERect &tab = g_MusicPlaylist.m_Tab;
    ASSERT_TRUE(tab.IsCreated());

    Draw();
    EXPECT_THAT(m_Texts, ElementsAre("01-Band", "Song"));
    EXPECT_TRUE(DrewTheTab());
    EXPECT_FLOAT_EQ(tab.m_fLeft, 10.0f);
    EXPECT_FLOAT_EQ(tab.m_fTop, 500.0f);
    EXPECT_FLOAT_EQ(tab.m_fRight, 430.0f);
    EXPECT_FLOAT_EQ(tab.m_fBottom, 552.5f);

    g_MusicPlaylist.Stop();
    EXPECT_FALSE(tab.IsCreated());
}

TEST_F(PlaylistTabTest, WithoutItsPictureTheTabIsTextAloneAndTheGameGoesOn) {
    g_Renderer.ScanTextures();
    g_MusicPlaylist.Start();
    EXPECT_FALSE(g_MusicPlaylist.m_Tab.IsCreated());
    EXPECT_THAT(ConsoleLog(),
                HasSubstr("Music: hud_tab_muzyka.tga is missing; the tab is left out"));

    Draw();
    // The same texts are expected as with the picture, so a missing texture costs the background
    // and nothing else.
    EXPECT_THAT(m_Texts, ElementsAre("01-Band", "Song"));
    EXPECT_FALSE(DrewTheTab());
}

} // namespace
