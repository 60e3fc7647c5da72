/*
 * Checks music playback from the decoder up to the sound manager, mostly by measuring what is
 * heard. The playback tests encode a sine tone, write it as a track, start it through g_SoundMgr
 * and pull the output with Render. Sound advances only as far as a test renders, so lengths and
 * gaps can be checked in sample frames. Levels are compared with the tone's amplitude of 0.5,
 * which holds only at full scale; PlayAtFullScale sees to that.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "audio/MusicSource.h"
#include "audio/MusicThread.h"
#include "audio/OGG_Stream.h"
#include "platform/sound/SoundBuffer.h"
#include "tests/audio/SoundFixture.h"
#include "tools/demo_assets/OggWriter.h"

namespace {

using testing::HasSubstr;

constexpr int FRAME = 735;          // a game frame of 1/60 s
// A stereo frame of 16-bit samples takes 4 bytes, and 1024 / 4 = 256. The audible part of a track
// is shorter by this much.
constexpr int SKIPPED_FRAMES = 256; // Play starts 1024 bytes into a stereo track
// The ring is 9216 * 4 = 36864 bytes for stereo and 9216 * 2 = 18432 for mono, the sizes expected
// below.
constexpr int RING_FRAMES = 9216;

class MusicTest : public SoundFixture {
protected:
    static void WriteTrack(const char *szPath, float fSeconds, int iChannels = 2, int iRate = 44100,
                           float fHertz = 440.0f) {
        WriteFile(szPath, EncodeOggTones({{fHertz, fSeconds, 0.5f}}, iChannels, iRate));
    }

    // At full scale, so that what is heard compares with the track itself.
    static void PlayAtFullScale(const char *szPath, bool bLoop) {
        // A failed assertion leaves only this helper, not the test that called it, so tests check
        // GetMusicThread() again before using it. The volume comes second because it is set on the
        // thread of the track just started.
        ASSERT_TRUE(g_SoundMgr.Music_Play(szPath, bLoop));
        g_SoundMgr.GetMusicThread()->SetVolume(1.0);
    }

    // Plays on for the frames and returns the left channel of them.
    static std::vector<float> PlayFor(int iFrames) {
        std::vector<float> left;
        for (int i = 0; i < iFrames; i += FRAME) {
            // The last part is shorter when iFrames is not a multiple of FRAME, so exactly iFrames
            // samples come back.
            const auto part = Render(std::min(FRAME, iFrames - i)).first;
            left.insert(left.end(), part.begin(), part.end());
        }
        return left;
    }

    // The first window of 10 ms from uFrom on that is silent, or the size when none is.
    static size_t FirstSilentWindow(const std::vector<float> &samples, size_t uFrom,
                                    size_t uTo = SIZE_MAX) {
        // A window of 441 frames spans more than four periods of 440 Hz, so a zero crossing cannot
        // pass for silence: the tone's RMS is about 0.35 against the limit of 0.05. A remainder
        // shorter than a window is not examined.
        for (size_t i = uFrom; i + 441 <= std::min(uTo, samples.size()); i += 441) {
            if (Rms({samples.begin() + i, samples.begin() + i + 441}) < 0.05f) {
                return i;
            }
        }
        return samples.size();
    }
};

TEST(OggSampleTest, SamplesAreScaledTruncatedAndClamped) {
    // 0.99999 * 32767 is about 32766.7, so 32766 proves truncation where rounding would give
    // 32767. The lower limit is -32767, and NaN ends there too.
    const std::pair<float, int16_t> cases[] = {{1.0f, 32767},     {-1.0f, -32767}, {1.5f, 32767},
                                               {0.99999f, 32766}, {-2.0f, -32767}, {0.0f, 0},
                                               {NAN, -32767}};
    for (const auto &[fSample, iExpected] : cases) {
        EXPECT_EQ(OGG_Stream::ConvertSample(fSample), iExpected) << fSample;
    }
}

TEST(MusicSourceTest, SeekStaysInsideTheFile) {
    CMusicSource source;
    const uint8_t bytes[10] = {};
    ASSERT_EQ(source.OpenBytes("x.ogg", bytes, 10), 0);
    // Positions outside the ten bytes are clamped to 0 and 10. Position 10 is the end, so the read
    // that follows gets nothing.
    EXPECT_EQ(source.Seek(-5), 0u);
    EXPECT_EQ(source.Seek(50), 10u);
    uint8_t out[4];
    EXPECT_EQ(source.Read(out, 4), 0u);
    EXPECT_TRUE(source.IsAtEnd());
    EXPECT_EQ(source.Open(nullptr), -1);
}

TEST_F(MusicTest, AStreamDecodesWholeFramesToItsEndAndRewinds) {
    const std::string track = EncodeOggTones({{440.0f, 0.5f, 0.5f}}, 2, 44100);
    CMusicSource source;
    ASSERT_EQ(source.OpenBytes("t.ogg", reinterpret_cast<const uint8_t *>(track.data()),
                               static_cast<uint32_t>(track.size())),
              0);
    OGG_Stream stream(&source);
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.GetChannels(), 2);
    EXPECT_EQ(stream.GetSampleRate(), 44100);

    std::vector<int16_t> first(1000);
    // 1003 bytes are asked for; the last 3 cannot hold a frame of 4, so 1000 come back.
    EXPECT_EQ(stream.Read(first.data(), 4 * 250 + 3), 4 * 250); // whole frames only
    int iTotal = 250;
    std::vector<int16_t> buffer(2 * 4096);
    int iRead = 0;
    // A short read marks the end, and its frames are added after the loop: 250 + 5 * 4096 + 1320 =
    // 22050, which is half a second at 44100.
    while ((iRead = stream.Read(buffer.data(), 4 * 4096)) == 4 * 4096) {
        iTotal += 4096;
    }
    iTotal += iRead / 4;
    EXPECT_EQ(iTotal, 22050);
    EXPECT_TRUE(stream.IsEOF());
    EXPECT_EQ(stream.Read(buffer.data(), 4 * 4096), 0);

    EXPECT_TRUE(stream.Rewind());
    std::vector<int16_t> again(1000);
    EXPECT_EQ(stream.Read(again.data(), 4 * 250), 4 * 250);
    // 250 stereo frames are 500 samples. Equal samples show that Rewind returns to the very start
    // and leaves no decoder state behind.
    EXPECT_EQ(std::vector(again.begin(), again.begin() + 500),
              std::vector(first.begin(), first.begin() + 500));
}

TEST_F(MusicTest, DamagedTracksAreRefusedWithALine) {
    const std::string track = EncodeOggTones({{440.0f, 0.5f, 0.5f}}, 2, 44100);
    const std::pair<const char *, std::string> cases[] = {
        {"Music\\text.ogg", "just some text, not music\n"},
        {"Music\\empty.ogg", ""},
        {"Music\\headers_cut.ogg", track.substr(0, 200)},
        {"Music\\three_channels.ogg", EncodeOggTones({{440.0f, 0.1f, 0.5f}}, 3, 44100)},
    };
    // Without this an encoder that refused three channels would turn the case into a second empty
    // file, and it would pass for the wrong reason.
    ASSERT_GT(cases[3].second.size(), 100u) << "the encoder made no three-channel track";
    for (const auto &[szPath, bytes] : cases) {
        SCOPED_TRACE(szPath);
        WriteFile(szPath, bytes);
        g_SoundMgr.Music_Play(szPath, true);
        EXPECT_EQ(g_SoundMgr.GetMusicThread(), nullptr);
        // The path is part of the expected text, so a line logged for an earlier case cannot
        // satisfy a later one.
        EXPECT_THAT(ConsoleLog(), HasSubstr("ERROR in CSoundMgr::Music_Play(): loading failed...\n"
                                            "Music File: " +
                                            std::string(szPath) + "\n \n"));
    }
    // Cut inside the audio: it plays as far as it goes, then ends.
    WriteFile("Music\\cut.ogg", track.substr(0, track.size() / 2));
    g_SoundMgr.Music_Play("Music\\cut.ogg", false);
    // One second is ample for what remains of a half-second track and for the ring to run out.
    PlayFor(44100);
    EXPECT_FALSE(g_SoundMgr.Music_IsPlaying());
}

TEST_F(MusicTest, ATrackStreamsFromStartToEndWithoutAGapThenStops) {
    WriteTrack("Music\\one.ogg", 1.0f);
    PlayAtFullScale("Music\\one.ogg", false);
    ASSERT_NE(g_SoundMgr.GetMusicThread(), nullptr);
    EXPECT_EQ(g_SoundMgr.GetMusicThread()->GetBuffer()->GetSize(), 36864u);

    const std::vector<float> left = PlayFor(2 * 44100);
    const size_t uEnd = 44100 - SKIPPED_FRAMES;
    // One window of tolerance, because the window that contains the end of the track may already
    // count as silent.
    EXPECT_GE(FirstSilentWindow(left, 0), uEnd - 441) << "an underrun inside the track";
    EXPECT_NEAR(ToneAmplitude({left.begin() + 1000, left.begin() + 40000}, 440.0f), 0.5f, 0.02f);
    // Past the end the ring must give silence and not repeat audio that it still holds.
    EXPECT_LT(Peak({left.begin() + uEnd + 441, left.end()}), 0.01f);
    EXPECT_FALSE(g_SoundMgr.Music_IsPlaying());
}

TEST_F(MusicTest, ALoopingTrackStartsAgainAfterAtMostOneRing) {
    WriteTrack("Music\\loop.ogg", 0.5f);
    PlayAtFullScale("Music\\loop.ogg", true);
    const std::vector<float> left = PlayFor(44100 * 3 / 2);
    const size_t uEnd = 22050 - SKIPPED_FRAMES;
    const size_t uGap = FirstSilentWindow(left, 0);
    EXPECT_GE(uGap, uEnd - 441);
    size_t uBack = uGap;
    // Walks from the gap to the first loud sample, where the track starts again.
    while (uBack < left.size() && std::abs(left[uBack]) < 0.05f) {
        ++uBack;
    }
    // The silence after the last data, up to one ring, and the few milliseconds until the
    // thread sees the end.
    EXPECT_LE(uBack - uEnd, static_cast<size_t>(RING_FRAMES + 1323));
    // The second pass must run without a gap. The 20000 frames searched are fewer than the track's
    // 22050, so its next end stays outside; with no silence found the result is the sample count,
    // which passes as well.
    EXPECT_GE(FirstSilentWindow(left, uBack + 441, uBack + 20000), uBack + 19000);
    EXPECT_TRUE(g_SoundMgr.Music_IsPlaying());
}

TEST_F(MusicTest, TracksAtOtherRatesKeepTheirPitch) {
    struct Case {
        int iRate, iChannels;
        uint32_t uRing;
    };
    // The ring keeps its 9216 frames at any of these rates, so its size in bytes depends on the
    // channels alone.
    for (const Case &c : {Case{22050, 1, 18432}, Case{48000, 2, 36864}, Case{44100, 1, 18432}}) {
        SCOPED_TRACE(c.iRate);
        WriteTrack("Music\\rate.ogg", 1.0f, c.iChannels, c.iRate);
        PlayAtFullScale("Music\\rate.ogg", false);
        ASSERT_NE(g_SoundMgr.GetMusicThread(), nullptr);
        EXPECT_EQ(g_SoundMgr.GetMusicThread()->GetBuffer()->GetSize(), c.uRing);
        const std::vector<float> left = PlayFor(22050);
        // Leaves out the first tenth of a second and stays well inside the track.
        const std::vector<float> middle(left.begin() + 4410, left.begin() + 17640);
        EXPECT_NEAR(ToneAmplitude(middle, 440.0f), 0.5f, 0.03f);
        if (c.iRate != 44100) { // where a ring at 44.1 kHz would have put it
            // A 22050 Hz track played at 44100 would sound at 880 Hz, and a 48000 Hz one at about
            // 404. At 44100 the wrong pitch equals the right one, hence the condition.
            EXPECT_LT(ToneAmplitude(middle, 440.0f * 44100.0f / c.iRate), 0.05f);
        }
        // The next case writes the same file again, so this one is closed first.
        g_SoundMgr.Music_Close();
    }
}

TEST_F(MusicTest, VolumePauseAndResume) {
    WriteTrack("Music\\one.ogg", 1.0f);
    g_SoundMgr.Music_Play("Music\\one.ogg", false);
    CMusicThread *pThread = g_SoundMgr.GetMusicThread();
    // In hundredths of a decibel. (1 - volume) * -5000 gives 0 for 1.0 and -1300 for 0.740; 0.04
    // would give -4800 but is expected at -10000, which is silence.
    const std::pair<double, long> cases[] = {{0.04, -10000}, {1.0, 0}, {0.740, -1300}};
    for (const auto &[dVolume, lExpected] : cases) {
        pThread->SetVolume(dVolume);
        // Starts at a value that no case expects, so a GetVolume that writes nothing is noticed.
        long lVolume = 1;
        pThread->GetBuffer()->GetVolume(&lVolume);
        EXPECT_EQ(lVolume, lExpected) << dVolume;
    }
    g_SoundMgr.Music_SetVolume(1.0f); // the fourth root of 0.3
    long lVolume = 1;
    pThread->GetBuffer()->GetVolume(&lVolume);
    // The fourth root of 0.3 is about 0.74008, which gives -1299.6 and, truncated, -1299.
    EXPECT_EQ(lVolume, static_cast<long>((1.0 - std::pow(0.3, 0.25)) * -5000.0));

    // Back to full scale, since the check after the resume expects the tone's own amplitude.
    pThread->SetVolume(1.0);
    PlayFor(4410);
    g_SoundMgr.Music_Pause();
    EXPECT_FALSE(g_SoundMgr.Music_IsPlaying());
    PlayFor(plat::SOUND_STOP_RAMP_FRAMES); // the pause fades out
    // Exactly 0, with no tolerance: once the fade is over, a paused track adds nothing to the
    // output.
    EXPECT_EQ(Peak(PlayFor(4410)), 0.0f);
    g_SoundMgr.Music_Resume();
    EXPECT_NEAR(ToneAmplitude(PlayFor(4410), 440.0f), 0.5f, 0.03f);
}

// The playlist sets the volume every frame; the first frame of a track is at it already.
TEST_F(MusicTest, ATrackStartsAtItsSetVolume) {
    WriteTrack("Music\\one.ogg", 1.0f);
    // Set while there is no track yet, so the manager has to remember it and apply it when
    // playback starts.
    g_SoundMgr.Music_SetVolume(0.5f);
    g_SoundMgr.Music_Play("Music\\one.ogg", false);
    const std::vector<float> first = PlayFor(FRAME);
    g_SoundMgr.Music_SetVolume(0.5f);
    const std::vector<float> second = PlayFor(FRAME);
    // The manager scales 0.5 by 0.3 to 0.15, whose fourth root is about 0.622. That makes roughly
    // -1888 hundredths of a decibel, and dividing by 2000 in the exponent turns it into a gain of
    // about 0.114.
    const float fGain = std::pow(10.0f, (1.0f - std::pow(0.15f, 0.25f)) * -5000.0f / 2000.0f);
    EXPECT_NEAR(Rms(first), Rms(second), 0.03f * Rms(second));
    // The RMS of a sine is its amplitude divided by the square root of 2.
    EXPECT_NEAR(Rms(first), 0.5f * fGain / std::sqrt(2.0f), 0.03f * Rms(second));
}

TEST_F(MusicTest, ClosingWhileTheThreadSleepsReturnsAtOnce) {
    WriteTrack("Music\\one.ogg", 1.0f);
    // Closes once after Music_Stop and once in the middle of playing, as the thread may be waiting
    // in either state.
    for (bool bPlay : {false, true}) {
        g_SoundMgr.Music_Play("Music\\one.ogg", true);
        if (!bPlay) {
            g_SoundMgr.Music_Stop();
        }
        // Nothing moves the audio clock meanwhile: a close that waited for the thread's sleep
        // to end on it would never return.
        const int64_t iFrame = Device().GetClock().NowFrames();
        g_SoundMgr.Music_Close();
        EXPECT_EQ(Device().GetClock().NowFrames(), iFrame);
        EXPECT_EQ(g_SoundMgr.GetMusicThread(), nullptr);
    }
}

} // namespace

namespace {

// Each call has to return without a track, a buffer or a running thread to work on. The failed
// Open must not leave a thread behind either.
TEST_F(MusicTest, AThreadWithoutATrackIgnoresItsCalls) {
    CMusicThread thread(&Device());
    thread.Stop();
    thread.Play(1.0, 0.0, true);
    thread.SetVolume(0.5);
    thread.Pause();
    thread.Resume();
    EXPECT_FALSE(thread.IsPlaying());
    EXPECT_FALSE(thread.Open("Music\\none.ogg"));
    EXPECT_FALSE(thread.HasThread());
}

} // namespace
