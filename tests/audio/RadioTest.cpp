/*
 * Tests the radio stations, the channels that play them and the ambient sound request. Station
 * files are written into the sandbox, parsed by the radio manager and checked through its linked
 * list; channels are filled in by hand to see which ones a deleted object takes with it. The last
 * test follows a request from the random sounds to the engine object's text field. The managers
 * are global, so stations and channels are released after each test.
 */
#include "audio/RadioMgr.h"

#include <gmock/gmock.h>

#include "audio/RandomSounds.h"
#include "audio/SoundCache.h"
#include "tests/audio/SoundFixture.h"
#include "tests/support/Managers.h"
#include "world/EngineObject.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;

class RadioTest : public SoundFixture {
protected:
    // Release runs ahead of the base destructor, so the channels let go of their sounds while the
    // sound manager is still up.
    ~RadioTest() override { g_RadioMgr.Release(); }

    // Follows pNext from the head, where new stations are put. The result is therefore newest
    // first: Farm FM, Second and Third are read in that order and come back reversed.
    static std::vector<const strRadioStation *> Stations() {
        std::vector<const strRadioStation *> stations;
        for (const strRadioStation *p = g_RadioMgr.m_pStations; p; p = p->pNext) {
            stations.push_back(p);
        }
        return stations;
    }
};

TEST_F(RadioTest, StationFilesAreReadLineByLine) {
    // The first track has no station and is dropped. The range, volume and loop lines come before
    // the station's first track, so they act on nothing, and the tracks that follow still start
    // from the defaults 640, 1 and no loop.
    std::string sFarm = "track before any radio\nradio Farm FM\nrange 10\nvolume 0.1\nloop\n";
    for (int i = 1; i <= 10; ++i) {
        sFarm += "track sounds\\radio\\t" + std::to_string(i) + ".wav\n";
    }
    // Keys match in any case, and loop counts even with a word after it. The unknown key is
    // skipped.
    sFarm += "RANGE 800\nLoop yes\nvolume 0.5\nradio Second\ntrack a.wav\nother key\n";
    WriteFile("scripts\\radio\\a.txt", sFarm);
    WriteFile("scripts\\radio\\b_folder.txt\\x.txt", "radio Hidden\n");
    // A tab separates as well as a space, a carriage return is not part of the name, and the last
    // line needs no line end.
    WriteFile("scripts\\radio\\c.txt", "radio\tThird\r\ntrack\tb.wav");
    WriteFile("scripts\\radio\\notes.ini", "radio Ignored\n");
    g_RadioMgr.OnEnterWorld();

    const auto stations = Stations();
    ASSERT_EQ(stations.size(), 3u);
    EXPECT_STREQ(stations[0]->szName, "Third");
    EXPECT_STREQ(stations[0]->szTracks[0], "b.wav");
    EXPECT_STREQ(stations[1]->szName, "Second");
    EXPECT_EQ(stations[1]->pPrev, stations[0]);
    const strRadioStation &farm = *stations[2];
    EXPECT_STREQ(farm.szName, "Farm FM");
    // Ten tracks were listed and eight kept; the last two are dropped.
    ASSERT_EQ(farm.dwTracks, 8u);
    EXPECT_STREQ(farm.szTracks[7], "sounds\\radio\\t8.wav");
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(farm.fRange[i], 640.0f);
        EXPECT_EQ(farm.fVolume[i], 1.0f);
        EXPECT_EQ(farm.bLoop[i], 0);
    }
    // The lines after the tenth track act on the last one kept.
    EXPECT_EQ(farm.fRange[7], 800.0f);
    EXPECT_EQ(farm.fVolume[7], 0.5f);
    EXPECT_EQ(farm.bLoop[7], 1);

    g_RadioMgr.Release();
    EXPECT_EQ(g_RadioMgr.m_pStations, nullptr);
}

TEST_F(RadioTest, AbsurdValuesKeepTheDefaultsWithALine) {
    // 1e39 is beyond the largest float, about 3.4e38, and nan is not a number within any range.
    // These are refused just as the plain out-of-range values -5 and 7 are. The name of 100
    // letters is cut to 63.
    WriteFile("s.txt", "radio R\ntrack a.wav\nrange 1e39\nrange -5\nvolume nan\nvolume 7\n"
                       "radio " +
                           std::string(100, 'n') + "\n");
    g_RadioMgr.LoadStationFile("s.txt");
    const auto stations = Stations();
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(std::string(stations[0]->szName), std::string(63, 'n'));
    EXPECT_EQ(stations[1]->fRange[0], 640.0f);
    EXPECT_EQ(stations[1]->fVolume[0], 1.0f);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Radio R: range \"-5\" is no range; 640 is kept\n"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("Radio R: volume \"7\" is not within 0 to 1; 1 is kept\n"));

    g_RadioMgr.LoadStationFile("scripts\\radio\\none.txt");
    EXPECT_THAT(ConsoleLog(), EndsWith("Failed to open \"scripts\\radio\\none.txt\"\n"));
}

TEST_F(RadioTest, DeletingAnObjectStopsOnlyItsChannels) {
    WriteFile("r.wav", ToneWaveFile({.iFrames = 100}));
    strObject objects[2];
    for (int i = 0; i < 3; ++i) {
        strRadioChannel &channel = g_RadioMgr.m_Channels[i];
        // The fields are the active flag, state, object and sound. The state is nonzero so that
        // its reset to 0 can be seen. Channels 0 and 1 belong to the first object, channel 2 to
        // the second.
        channel = {true, 7, &objects[i == 2 ? 1 : 0], g_SoundMgr.CreateSound("r.wav", false)};
    }
    g_RadioMgr.StopObjectChannels(nullptr);
    g_RadioMgr.StopObjectChannels(&objects[0]);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(g_RadioMgr.m_Channels[i].bActive);
        EXPECT_EQ(g_RadioMgr.m_Channels[i].pSound, nullptr);
        EXPECT_EQ(g_RadioMgr.m_Channels[i].hObject, nullptr);
        EXPECT_EQ(g_RadioMgr.m_Channels[i].dwState, 0u);
    }
    EXPECT_TRUE(g_RadioMgr.m_Channels[2].bActive);
    // The two stopped channels also released their sounds: the one still in the manager's list
    // belongs to channel 2.
    EXPECT_EQ(g_SoundMgr.GetSounds(), g_RadioMgr.m_Channels[2].pSound);
    EXPECT_EQ(g_SoundMgr.GetSounds()->m_pNext, nullptr);

    g_RadioMgr.Release();
    EXPECT_FALSE(g_RadioMgr.m_Channels[2].bActive);
    EXPECT_EQ(g_SoundMgr.GetSounds(), nullptr);
}

TEST_F(RadioTest, TheAmbientLoopIsAskedForOncePerWorld) {
    WriteFile(AMBIENT_SOUND, ToneWaveFile({.iFrames = 100}));
    WriteFile("sounds\\random\\r3.wav", ToneWaveFile({.iFrames = 100}));
    const size_t uLogBefore = ConsoleLog().size();
    g_RandomSounds.Init();
    EXPECT_TRUE(g_SoundCache.IsCached(AMBIENT_SOUND));
    EXPECT_TRUE(g_SoundCache.IsCached("sounds\\random\\r3.wav"));
    EXPECT_EQ(ConsoleLog().size(), uLogBefore); // the missing ones say nothing

    g_RandomSounds.Update();
    EXPECT_STREQ(g_EngineObject.m_szAmbientRequest, AMBIENT_SOUND);
    // Emptying the field by hand shows whether the next Update asks again. It does not until Stop
    // and Init have run.
    g_EngineObject.m_szAmbientRequest[0] = '\0';
    g_RandomSounds.Update();
    EXPECT_STREQ(g_EngineObject.m_szAmbientRequest, "");

    g_RandomSounds.Stop();
    g_RandomSounds.Init();
    g_RandomSounds.Update();
    EXPECT_STREQ(g_EngineObject.m_szAmbientRequest, AMBIENT_SOUND);
    ResetManagers();
}

} // namespace
