#include <cmath>
#include <cstdlib>
#include <cstring>

#include <gmock/gmock.h>

#include "audio/MusicPlaylist.h"
#include "audio/SoundCache.h"
#include "audio/SoundMgr.h"
#include "game/MainGame.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundGains.h"
#include "tests/support/Application.h"
#include "tests/support/NullGraphics.h"
#include "tests/support/SoundAnalysis.h"
#include "world/Engine.h"

namespace {


class DemoRunTest : private NullGraphics, public ApplicationTest {
protected:
    DemoRunTest() { setenv("QUARLEN_SOUND_OUTPUT", "wave", 1); }
    ~DemoRunTest() override { unsetenv("QUARLEN_SOUND_OUTPUT"); }

    void RunGameFrames(int iCount) {
        for (int i = 0; i < iCount; ++i) {
            m_Clock.Advance(GAME_FRAME_SECONDS - INPUT_STEP);
            RunFrames(1);
        }
    }

    static constexpr double INPUT_STEP = 0.002; // what each RunFrames moves the clock by

    // The wave file's samples, checked to be what the wave output writes.
    static std::vector<int16_t> ReadRecording() {
        const std::string bytes = ReadFile(plat::SoundDevice::DEFAULT_WAVE_OUTPUT);
        EXPECT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(36, 4), "data");
        std::vector<int16_t> samples((bytes.size() - 44) / 2);
        std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
        return samples;
    }
};

TEST_F(DemoRunTest, TheDemoWorldsMusicIsFoundInTheRecording) {
    CopyDemoData();
    Start("OstatniaTrasa 1\n");
    RunGameFrames(212);
    PressKey(plat::SCAN_SPACE);
    ReleaseKey(plat::SCAN_SPACE);
    HandleMessages();
    ASSERT_EQ(g_MusicPlaylist.m_dwTracks, 2u);
    RunGameFrames(240 - static_cast<int>(g_MainGame.m_dwFrame));
    ASSERT_TRUE(g_SoundMgr.Music_IsPlaying());
    const uint32_t uTrack = g_MusicPlaylist.m_dwActualTrack;
    RunGameFrames(90);
    Finish();

    const std::vector<int16_t> recording = ReadRecording();
    const size_t uFrames = recording.size() / 2;
    ASSERT_GT(uFrames, 44100u);
    // The last second holds music only: the playing track's tone, not the other one's.
    const std::vector<float> left = Channel(recording, 0, uFrames - 44100 + 2205, 39690);
    const float fPlaying = ToneAmplitude(left, uTrack == 0 ? 330.0f : 392.0f);
    const float fOther = ToneAmplitude(left, uTrack == 0 ? 392.0f : 330.0f);
    // At the default music volume of 0.99: the fourth root of 0.3 x 0.99 in the thread's scale.
    const long lVolume = static_cast<long>((1.0 - std::pow(0.3 * 0.99, 0.25)) * -5000.0);
    EXPECT_NEAR(fPlaying, 0.5f * plat::VolumeToGain(lVolume), 0.01f);
    EXPECT_LT(fOther, 0.02f);
}

} // namespace
