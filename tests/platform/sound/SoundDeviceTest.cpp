/*
 * Plays generated tones through the sound device and measures what comes out. Most tests open the
 * memory output, where time passes only when the test calls Advance; they set up a buffer, render
 * some frames and analyse level, pitch or steps between samples. Changes of gain glide and stopped
 * sounds fade, so many tests render a short stretch and discard it before they measure. The later
 * tests cover the virtual clock that sleeping threads wait on, SDL's own thread pulling the mix,
 * and the wave recording with its fallback and size limit.
 */
#include "platform/sound/SoundDevice.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include <gmock/gmock.h>

#include "platform/os/Thread.h"
#include "platform/sound/SoundOutputSink.h"
#include "tests/support/Sandbox.h"
#include "tests/support/SoundAnalysis.h"

namespace {

using namespace plat;

constexpr uint32_t FLAGS_2D = SOUND_CTRLPAN | SOUND_CTRLVOLUME | SOUND_CTRLFREQUENCY;
constexpr uint32_t FLAGS_3D = SOUND_CTRL3D | SOUND_CTRLVOLUME | SOUND_MUTE3DATMAXDISTANCE;

// Derives the dependent fields from the tone: 2 channels of 16 bits give 4 bytes per frame, and at
// 44100 frames a second 176400 bytes per second.
WaveFormat FormatOf(const TestTone &tone) {
    WaveFormat format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<uint16_t>(tone.iChannels);
    format.nSamplesPerSec = static_cast<uint32_t>(tone.iRate);
    format.nBlockAlign = static_cast<uint16_t>(tone.iChannels * tone.iBits / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    format.wBitsPerSample = static_cast<uint16_t>(tone.iBits);
    return format;
}

class SoundDeviceTest : public testing::Test {
protected:
    SoundDeviceTest() { EXPECT_TRUE(m_Device.Open(SoundOutput::Memory)); }

    // Makes a buffer exactly as large as the tone and copies the tone in. It returns null if the
    // device refuses, with the failure already recorded.
    SoundBuffer *Create(const TestTone &tone, uint32_t uFlags) {
        const std::vector<uint8_t> bytes = ToneBytes(tone);
        SoundBuffer *pBuffer = nullptr;
        const SoundBufferDesc desc{uFlags, static_cast<uint32_t>(bytes.size()), FormatOf(tone)};
        EXPECT_EQ(m_Device.CreateBuffer(desc, &pBuffer), SoundResult::Ok);
        if (pBuffer) {
            Fill(pBuffer, bytes);
        }
        return pBuffer;
    }

    // Returns void because ASSERT_EQ leaves the function with a plain return, which Create with
    // its pointer result could not hold.
    static void Fill(SoundBuffer *pBuffer, const std::vector<uint8_t> &bytes) {
        SoundLock lock;
        // The true asks for the whole buffer, so the length of 0 does not matter. A lock that
        // starts at 0 cannot wrap, and the first part holds everything.
        ASSERT_EQ(pBuffer->Lock(0, 0, true, &lock), SoundResult::Ok);
        std::memcpy(lock.pPart1, bytes.data(), lock.uBytes1);
        EXPECT_EQ(pBuffer->Unlock(lock), SoundResult::Ok);
    }

    // Renders a tenth of a second and returns both channels of it.
    std::pair<std::vector<float>, std::vector<float>> Render(int iFrames = 4410) {
        // Drops earlier output, so the returned frames are only those of this call. The default of
        // 4410 frames spans 100 full periods of 1 kHz, which keeps the measured levels free of an
        // error from a cut period.
        m_Device.ClearMemorySamples();
        m_Device.Advance(iFrames);
        const std::vector<int16_t> &out = m_Device.GetMemorySamples();
        return {Channel(out, 0), Channel(out, 1)};
    }

    SoundDevice m_Device;
};

TEST_F(SoundDeviceTest, AMonoToneReachesBothChannelsAtItsLevel) {
    SoundBuffer *pBuffer = Create({}, FLAGS_2D);
    pBuffer->Play(true);
    const auto [left, right] = Render();
    // A sine with a peak of 0.5 has an RMS of 0.5 / sqrt(2), about 0.3536; the tolerance is about
    // one percent.
    EXPECT_NEAR(Rms(left), 0.5f / std::sqrt(2.0f), 0.0035f);
    EXPECT_NEAR(Rms(right), Rms(left), 1e-4f);
    EXPECT_NEAR(ToneAmplitude(left, 1000.0f), 0.5f, 0.005f);
}

TEST_F(SoundDeviceTest, VolumeAndPanFollowTheDecibelRules) {
    struct Case {
        long lVolume, lPan;
        float fLeft, fRight; // gains against full volume
    };
    // Values are hundredths of a decibel, so the gain is 10^(value / 2000): -2000 gives 0.1 and
    // -600 gives 0.5012. Pan only lowers the far side, a positive value the left one. The two add
    // up: volume -2000 with pan 2000 puts the left at -4000, or 0.01.
    const Case cases[] = {
        {0, 0, 1.0f, 1.0f},      {-2000, 0, 0.1f, 0.1f},      {-600, 0, 0.5012f, 0.5012f},
        {-10000, 0, 0.0f, 0.0f}, {0, 10000, 0.0f, 1.0f},      {0, -10000, 1.0f, 0.0f},
        {0, 2000, 0.1f, 1.0f},   {0, -5000, 1.0f, 0.003162f}, {-2000, 2000, 0.01f, 0.1f},
    };
    SoundBuffer *pBuffer = Create({}, FLAGS_2D);
    pBuffer->Play(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.lVolume << ", pan " << c.lPan);
        ASSERT_EQ(pBuffer->SetVolume(c.lVolume), SoundResult::Ok);
        ASSERT_EQ(pBuffer->SetPan(c.lPan), SoundResult::Ok);
        Render(441); // the change glides over one block
        const auto [left, right] = Render();
        EXPECT_NEAR(ToneAmplitude(left, 1000.0f), 0.5f * c.fLeft, 0.002f);
        EXPECT_NEAR(ToneAmplitude(right, 1000.0f), 0.5f * c.fRight, 0.002f);
    }
    pBuffer->SetVolume(0);
    pBuffer->SetPan(10000);
    Render(441);
    // The tolerance of 0.002 above would let a faint remainder through, so full pan gets this
    // stricter check.
    EXPECT_LT(Peak(Render().first), 1e-4f); // below -80 dB at full right
}

TEST_F(SoundDeviceTest, FrequencyAndTheWavesOwnRateSetThePitch) {
    struct Case {
        int iRate;
        uint32_t uFrequency;
        float fHeard;
    };
    // The heard pitch is 1000 Hz times the set frequency over the wave's own rate: 88200 / 44100
    // doubles it. At the original frequency a wave of another rate must be resampled and still
    // sound at 1000 Hz.
    const Case cases[] = {
        {44100, SOUND_FREQUENCY_ORIGINAL, 1000.0f},
        {44100, 88200, 2000.0f},
        {44100, 22050, 500.0f},
        {22050, SOUND_FREQUENCY_ORIGINAL, 1000.0f},
        {48000, SOUND_FREQUENCY_ORIGINAL, 1000.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.iRate << " Hz at " << c.uFrequency);
        // One second of sound, so even at double speed the 4410 rendered frames use up only 8820
        // of 44100 and stay clear of the loop.
        SoundBuffer *pBuffer = Create({.iRate = c.iRate, .iFrames = c.iRate}, FLAGS_2D);
        ASSERT_EQ(pBuffer->SetFrequency(c.uFrequency), SoundResult::Ok);
        pBuffer->Play(true);
        const auto left = Render().first;
        EXPECT_NEAR(ToneAmplitude(left, c.fHeard), 0.5f, 0.01f);
        // A shifted tone must replace the old pitch, not sound beside it.
        if (c.fHeard != 1000.0f) {
            EXPECT_LT(ToneAmplitude(left, 1000.0f), 0.02f);
        }
        // A released buffer is still heard while it fades; unless that is rendered away, it would
        // mix into the next case.
        pBuffer->Release();
        Render(SOUND_STOP_RAMP_FRAMES); // its fade
    }
}

TEST_F(SoundDeviceTest, EightAndSixteenBitsSoundAlike) {
    SoundBuffer *p8 = Create({.iBits = 8}, FLAGS_2D);
    p8->Play(true);
    const auto eight = Render().first;
    p8->Release();
    Render(SOUND_STOP_RAMP_FRAMES); // its fade
    SoundBuffer *p16 = Create({.iBits = 16}, FLAGS_2D);
    p16->Play(true);
    const auto sixteen = Render().first;
    ASSERT_EQ(eight.size(), sixteen.size());
    for (size_t i = 0; i < eight.size(); ++i) {
        // 1/128 is one step of an 8-bit sample. The frame-by-frame comparison works because both
        // buffers start at the beginning of the tone.
        ASSERT_NEAR(eight[i], sixteen[i], 1.0f / 128.0f) << "frame " << i;
    }
}

TEST_F(SoundDeviceTest, ALoopWrapsWithoutAClick) {
    // 441 frames hold ten periods of 1 kHz, so the wrap continues the sine exactly.
    SoundBuffer *pBuffer = Create({.iFrames = 441}, FLAGS_2D);
    pBuffer->Play(true);
    const auto left = Render().first;
    // The steepest step of the sine between two frames is amplitude * 2 * pi * frequency / rate,
    // about 0.071. A click at a wrap would exceed it, and 4410 frames go through the 441-frame
    // loop ten times.
    const float fSineStep = 0.5f * 2.0f * 3.14159265f * 1000.0f / 44100.0f;
    EXPECT_LT(LargestStep(left), fSineStep * 1.02f);
    EXPECT_NEAR(Rms(left), 0.3536f, 0.004f);
}

TEST_F(SoundDeviceTest, AOneShotEndsStopsAndStartsAgainFromItsStart) {
    SoundBuffer *pBuffer = Create({.iFrames = 1000}, FLAGS_2D);
    pBuffer->Play(false);
    const auto left = Render(2000).first;
    EXPECT_GT(Peak({left.begin(), left.begin() + 1000}), 0.45f);
    // Exactly zero, not just quiet, once the sound has ended. Frame 1000 itself is left out of
    // both checks.
    EXPECT_EQ(Peak({left.begin() + 1001, left.end()}), 0.0f);
    // Starts at 1 so that a position call that wrote nothing would fail the check for 0.
    uint32_t uStatus = 1, uPlay = 1;
    pBuffer->GetStatus(&uStatus);
    pBuffer->GetCurrentPosition(&uPlay, nullptr);
    EXPECT_EQ(uStatus & SOUND_STATUS_PLAYING, 0u);
    EXPECT_EQ(uPlay, 0u);

    pBuffer->Play(false);
    const auto again = Render(2000).first;
    // Identical to the last sample, so nothing of the first run may carry over into the second.
    EXPECT_EQ(again, left);
}

TEST_F(SoundDeviceTest, StopKeepsThePlaceThatPlayResumesFrom) {
    SoundBuffer *pBuffer = Create({.iFrames = 8000}, FLAGS_2D);
    pBuffer->Play(false);
    // The reference run plays to the end, which takes the buffer back to its start for the
    // interrupted run.
    const auto whole = Render(8000).first;

    pBuffer->Play(false);
    const auto first = Render(3000).first;
    pBuffer->Stop();
    // The fade is heard in addition to the 3000 frames, and its samples are thrown away here.
    Render(SOUND_STOP_RAMP_FRAMES);
    EXPECT_EQ(Peak(Render(500).first), 0.0f);
    uint32_t uPlay = 0;
    pBuffer->GetCurrentPosition(&uPlay, nullptr);
    // The position is in bytes, 2 per frame of 16-bit mono. The fade must not have moved it, or
    // the resumed part would skip some frames.
    EXPECT_EQ(uPlay, 3000u * 2);
    pBuffer->Play(false);
    const auto rest = Render(5000).first;

    std::vector<float> joined = first;
    joined.insert(joined.end(), rest.begin(), rest.end());
    // An exact match also means that resuming adds no fade-in of its own.
    EXPECT_EQ(joined, whole);
}

// Stopped at the top of its sine, a tone would step from half the full scale to silence.
TEST_F(SoundDeviceTest, AStoppedOrReleasedSoundFadesOutWithoutAStep) {
    constexpr int AT_THE_TOP = 441 * 7 + 11; // seven times ten periods of 1 kHz, and a quarter
    const float fSineStep = 0.5f * 2.0f * 3.14159265f * 1000.0f / 44100.0f;
    for (const bool bRelease : {false, true}) {
        SCOPED_TRACE(bRelease ? "released" : "stopped");
        SoundBuffer *pBuffer = Create({.iFrames = 441}, FLAGS_2D);
        pBuffer->Play(true);
        std::vector<float> left = Render(AT_THE_TOP).first;
        // Makes sure that the cut really falls near the peak; near a zero crossing the test would
        // pass without any fade.
        ASSERT_GT(std::abs(left.back()), 0.49f);
        // The cast gives both branches the type void, as the conditional operator needs. After
        // Release the pointer is not used again in this pass.
        bRelease ? pBuffer->Release() : (void)pBuffer->Stop();
        const std::vector<float> after = Render(2 * SOUND_STOP_RAMP_FRAMES).first;
        left.insert(left.end(), after.begin(), after.end());
        // The fade is joined to the sound before it so that the step at the seam is measured too.
        // A hard cut would be a step of about 0.49 against a limit of about 0.078.
        EXPECT_LT(LargestStep(left), fSineStep * 1.1f);
        EXPECT_GT(Peak({after.begin(), after.begin() + 20}), 0.4f) << "a fade, not a cut";
        // The fade has to be over within SOUND_STOP_RAMP_FRAMES, which other tests count on when
        // they render it away.
        EXPECT_EQ(Peak({after.begin() + SOUND_STOP_RAMP_FRAMES, after.end()}), 0.0f);
        if (!bRelease) {
            pBuffer->Release();
        }
    }
}

// One placement of the source with its distance range and the gain expected in each ear.
struct Case3D {
    const char *szName;
    Vec3 vSource;
    float fMin, fMax;
    float fLeft, fRight; // expected gains
};

TEST_F(SoundDeviceTest, ThreeDSoundsFollowDistanceAndSide) {
    // Beyond the minimum the gain is min / (min + rolloff * (distance - min)): at distance 10 with
    // minimum 1 and rolloff 0.4 that is 1 / 4.6, about 0.217.
    const float fAt10 = 1.0f / (1.0f + 0.4f * 9.0f);
    // The ear turned away from the source gets 10 dB less, a factor of about 0.316.
    const float fFarEar = std::pow(10.0f, -0.5f);
    // Within the minimum distance the level stays full but the side still counts. With equal
    // minimum and maximum the sound is at full level up to 640 and silent past it, as FLAGS_3D
    // includes the mute at maximum distance. A NaN position must give silence and not spread into
    // the mix.
    const Case3D cases[] = {
        {"inside the minimum", {0.5f, 0.0f, 0.0f}, 1.0f, 1e9f, fFarEar, 1.0f},
        {"right, attenuated", {10.0f, 0.0f, 0.0f}, 1.0f, 1e9f, fAt10 * fFarEar, fAt10},
        {"left, attenuated", {-10.0f, 0.0f, 0.0f}, 1.0f, 1e9f, fAt10, fAt10 * fFarEar},
        {"ahead", {0.0f, 0.0f, 10.0f}, 1.0f, 1e9f, fAt10, fAt10},
        {"range as min and max", {0.0f, 0.0f, 600.0f}, 640.0f, 640.0f, 1.0f, 1.0f},
        {"beyond the maximum", {0.0f, 0.0f, 700.0f}, 640.0f, 640.0f, 0.0f, 0.0f},
        {"not a number", {NAN, 0.0f, 0.0f}, 1.0f, 1e9f, 0.0f, 0.0f},
    };
    m_Device.GetListener().SetRolloffFactor(0.4f, false);
    SoundBuffer *pBuffer = Create({}, FLAGS_3D);
    Sound3DBuffer *p3D = pBuffer->Get3D();
    ASSERT_NE(p3D, nullptr);
    pBuffer->Play(true);
    for (const Case3D &c : cases) {
        SCOPED_TRACE(c.szName);
        // The false applies a setting at once; true would hold it back until the listener commits.
        p3D->SetPosition(c.vSource, false);
        p3D->SetMinDistance(c.fMin, false);
        p3D->SetMaxDistance(c.fMax, false);
        Render(441);
        const auto [left, right] = Render();
        EXPECT_NEAR(ToneAmplitude(left, 1000.0f), 0.5f * c.fLeft, 0.003f);
        EXPECT_NEAR(ToneAmplitude(right, 1000.0f), 0.5f * c.fRight, 0.003f);
    }
}

TEST_F(SoundDeviceTest, DeferredSettingsWaitForTheCommit) {
    SoundBuffer *pBuffer = Create({}, FLAGS_3D);
    pBuffer->Get3D()->SetMaxDistance(100.0f, false);
    pBuffer->Play(true);
    // At 200 the source lies beyond the maximum of 100, so the tone goes silent as soon as this
    // takes effect and keeps its full level until then.
    pBuffer->Get3D()->SetPosition({0.0f, 0.0f, 200.0f}, true);
    m_Device.GetListener().SetOrientation({0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, true);
    EXPECT_NEAR(ToneAmplitude(Render().first, 1000.0f), 0.5f, 0.003f);
    // The getter reports the setting in force, not the pending one.
    EXPECT_EQ(pBuffer->Get3D()->GetSettings().vPosition, Vec3());

    m_Device.GetListener().CommitDeferredSettings();
    Render(441);
    EXPECT_EQ(Peak(Render().first), 0.0f);
    EXPECT_EQ(pBuffer->Get3D()->GetSettings().vPosition, Vec3(0.0f, 0.0f, 200.0f));
}

TEST_F(SoundDeviceTest, BuffersRefuseWhatTheyWereNotMadeFor) {
    SoundBuffer *pBuffer = nullptr;
    const TestTone stereo{.iChannels = 2, .iFrames = 100};
    // 400 bytes are 100 full stereo frames, so only the pairing of 3D with two channels can be the
    // reason for the refusal.
    EXPECT_EQ(m_Device.CreateBuffer({FLAGS_3D, 400, FormatOf(stereo)}, &pBuffer),
              SoundResult::InvalidParam);
    // A refused creation leaves the caller's pointer null.
    EXPECT_EQ(pBuffer, nullptr);
    WaveFormat bad = FormatOf({});
    bad.wBitsPerSample = 24;
    EXPECT_EQ(m_Device.CreateBuffer({FLAGS_2D, 400, bad}, &pBuffer), SoundResult::BadFormat);
    bad = FormatOf({});
    bad.nChannels = 0;
    EXPECT_EQ(m_Device.CreateBuffer({FLAGS_2D, 400, bad}, &pBuffer), SoundResult::BadFormat);
    EXPECT_EQ(m_Device.CreateBuffer({FLAGS_2D, 0, FormatOf({})}, &pBuffer),
              SoundResult::InvalidParam);

    // A control works only if its flag was given at creation: FLAGS_3D has neither pan nor
    // frequency, and the buffer below has volume alone.
    SoundBuffer *p3D = Create({.iFrames = 100}, FLAGS_3D);
    EXPECT_EQ(p3D->SetPan(100), SoundResult::ControlUnavail);
    EXPECT_EQ(p3D->SetFrequency(22050), SoundResult::ControlUnavail);
    SoundBuffer *p2D = Create({.iFrames = 100}, SOUND_CTRLVOLUME);
    EXPECT_EQ(p2D->Get3D(), nullptr);
    EXPECT_EQ(p2D->SetPan(100), SoundResult::ControlUnavail);
    // Volumes run from -10000 to 0, and these two values lie just outside.
    EXPECT_EQ(p2D->SetVolume(-10001), SoundResult::InvalidParam);
    EXPECT_EQ(p2D->SetVolume(1), SoundResult::InvalidParam);
}

// A looping buffer that is written ahead of its play cursor while it plays, as music streams.
TEST_F(SoundDeviceTest, AStreamingBufferWrittenWhileItPlaysComesOutWhole) {
    const TestTone tone{.iChannels = 2, .iFrames = 44100};
    const std::vector<uint8_t> track = ToneBytes(tone);
    // 4096 frames of 4 bytes, about 93 ms; the 40 steps below pass through the ring more than four
    // times.
    constexpr uint32_t RING = 4096 * 4;
    SoundBuffer *pRing = nullptr;
    ASSERT_EQ(m_Device.CreateBuffer(
                  {SOUND_CTRLVOLUME | SOUND_GETCURRENTPOSITION2, RING, FormatOf(tone)}, &pRing),
              SoundResult::Ok);
    size_t uWritten = 0;
    uint32_t uWrite = 0;
    // Writes from the last written place up to the play cursor, the part already played. Equal
    // places give 0 and count as nothing to do.
    const auto refill = [&](uint32_t uPlay) {
        // Adding RING before the subtraction keeps the unsigned value from wrapping below zero.
        // After the first step the cursor is at 1764 and uWrite at 16380, which gives 1768 bytes.
        uint32_t uBytes = (uPlay + RING - uWrite) % RING;
        uBytes = std::min<uint32_t>(uBytes, static_cast<uint32_t>(track.size() - uWritten));
        if (uBytes == 0) {
            return;
        }
        SoundLock lock;
        ASSERT_EQ(pRing->Lock(uWrite, uBytes, false, &lock), SoundResult::Ok);
        std::memcpy(lock.pPart1, &track[uWritten], lock.uBytes1);
        // A write across the end of the ring comes in two parts: those 1768 bytes split into 4 at
        // the end and 1764 at the start.
        if (lock.uBytes2) {
            std::memcpy(lock.pPart2, &track[uWritten + lock.uBytes1], lock.uBytes2);
        }
        pRing->Unlock(lock);
        uWritten += uBytes;
        uWrite = (uWrite + uBytes) % RING;
    };
    // One frame less than the ring, because a cursor of RING would come out as 0 bytes and write
    // nothing.
    refill(RING - 4);
    pRing->Play(true);
    m_Device.ClearMemorySamples();
    for (int i = 0; i < 40; ++i) {
        m_Device.Advance(441);
        uint32_t uPlay = 0;
        pRing->GetCurrentPosition(&uPlay, nullptr);
        refill(uPlay);
    }
    const auto left = Channel(m_Device.GetMemorySamples(), 0);
    // 40 steps of 441 frames are 17640 frames, each with two samples.
    const auto expected = Channel({reinterpret_cast<const int16_t *>(track.data()),
                                   reinterpret_cast<const int16_t *>(track.data()) + 2 * 17640},
                                  0);
    ASSERT_EQ(left.size(), expected.size());
    for (size_t i = 0; i < left.size(); ++i) {
        // One step of a 16-bit sample is allowed; a gap or a stale stretch of the ring would
        // differ by far more.
        ASSERT_NEAR(left[i], expected[i], 1.0f / 32768.0f) << "frame " << i;
    }
}

TEST(AudioClockTest, AVirtualSleepEndsAtItsSampleAndAStopEndsItAtOnce) {
    SoundDevice device;
    ASSERT_TRUE(device.Open(SoundOutput::Null));
    AudioClock &clock = device.GetClock();
    std::atomic<bool> bRunning = true;
    std::atomic<int64_t> iWokeAt = -1;
    std::atomic<int> iPasses = 0;
    plat::Thread thread;
    thread.Start([&] {
        AudioClock::Sleeper sleeper(clock);
        while (bRunning) {
            sleeper.SleepFor(20, bRunning);
            // Only the first wake is recorded; -1 means that none has happened yet.
            if (iWokeAt < 0) {
                iWokeAt = clock.NowFrames();
            }
            ++iPasses;
        }
    });
    // The clock may not move before the thread sleeps, or the sleep would start later than
    // iAsleepAt.
    while (clock.CountSleepers() == 0) {
        plat::SleepMilliseconds(1);
    }
    const int64_t iAsleepAt = clock.NowFrames();
    // Steps of one frame show the exact frame of the wake. The bound of 2000 makes a sleep that
    // does not end fail the test instead of hanging it.
    while (iWokeAt < 0 && clock.NowFrames() < iAsleepAt + 2000) {
        device.Advance(1);
    }
    // 44100 * 0.020 is 882 frames.
    EXPECT_EQ(iWokeAt - iAsleepAt, 882); // 20 ms
    const int iAfterFirst = iPasses;
    device.Advance(882 * 3); // in blocks: each wake is waited for
    EXPECT_EQ(iPasses - iAfterFirst, 3);

    // Must be cleared before WakeAll: a thread woken while it is still true would go back to
    // sleep, and Join would wait forever.
    bRunning = false;
    clock.WakeAll();
    thread.Join(); // nobody advances the clock: the stop alone must end the sleep
}

} // namespace

namespace {

// SDL's dummy driver pulls samples in real time like a card, without a speaker.
TEST(SoundCardTest, TheCardsThreadPullsTheMixAndMovesTheClock) {
    plat::SoundDevice device;
    if (!device.Open(plat::SoundOutput::Sdl)) {
        GTEST_SKIP() << "SDL has no audio driver here";
    }
    EXPECT_FALSE(device.GetClock().IsVirtual());
    const std::vector<uint8_t> bytes = ToneBytes({.iFrames = 4410});
    plat::SoundBuffer *pBuffer = nullptr;
    ASSERT_EQ(
        device.CreateBuffer(
            {plat::SOUND_CTRLVOLUME, static_cast<uint32_t>(bytes.size()), FormatOf({})}, &pBuffer),
        plat::SoundResult::Ok);
    pBuffer->Play(true);
    // Waits up to about two seconds for a tenth of a second of sound, so a stalled driver ends in
    // a failure and not in a hang.
    for (int i = 0; i < 200 && device.GetClock().NowFrames() < 4410; ++i) {
        plat::SleepMilliseconds(10);
    }
    EXPECT_GE(device.GetClock().NowFrames(), 4410);
    // Closing has to cope with the driver's thread while there is still something to mix.
    device.Close(); // with the buffer still playing
}

} // namespace

namespace {

class WaveOutputTest : public SandboxTest {
protected:
    // The variable belongs to the whole process; left set, it would send later default devices to
    // a wave file.
    ~WaveOutputTest() override { unsetenv("QUARLEN_SOUND_OUTPUT"); }
};

TEST_F(WaveOutputTest, ARecordingThatCannotBeWrittenGoesToTheNullOutputWithOneLine) {
    WriteFile("!sound.wav\\in_the_way", ""); // a folder where the file would go
    setenv("QUARLEN_SOUND_OUTPUT", "wave", 1);
    // The console log may already hold text, so only what this test adds is compared, and it must
    // be this one line.
    const size_t uLogBefore = ConsoleLog().size();
    SoundDevice device;
    ASSERT_TRUE(device.OpenDefault());
    EXPECT_EQ(device.GetOutput(), SoundOutput::Null);
    EXPECT_EQ(ConsoleLog().substr(uLogBefore),
              "The sound output \"!sound.wav\" cannot be written; nothing is recorded\n");
    device.Advance(735); // the clock moves on as with the recording
}

// A wave file says its sizes in 32 bits; a recording that would pass them stops at the last
// whole frame that fits, leaving a file whose sizes are right.
TEST_F(WaveOutputTest, ARecordingThatReachesTheLargestSizeStopsWithALine) {
    // 4000 bytes are 1000 stereo frames of 4 bytes. The first write of 735 fits, the second has
    // room for 265, and the third for none.
    constexpr uint32_t LIMIT = 4000; // of 4 GB, made small so the test need not write them
    const std::unique_ptr<SoundOutputSink> pSink = OpenWaveSink("rec.wav", LIMIT);
    ASSERT_NE(pSink, nullptr);
    const std::vector<int16_t> frames(2 * 735, 1000);
    for (int i = 0; i < 3; ++i) {
        pSink->Write(frames.data(), 735);
    }
    // The sink is still open here, so the sizes in the header must be right without waiting for it
    // to close.
    const std::string sFile = ReadFile("rec.wav");
    ASSERT_EQ(sFile.size(), 44u + LIMIT);
    uint32_t uRiff = 0, uData = 0;
    std::memcpy(&uRiff, &sFile[4], 4);
    std::memcpy(&uData, &sFile[40], 4);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36; the data
    // size is at offset 40.
    EXPECT_EQ(uRiff, 36u + LIMIT);
    EXPECT_EQ(uData, LIMIT);
    // The largest 32-bit value less 36 is 4294967259, rounded down here to a whole frame of 4
    // bytes.
    EXPECT_EQ(MAX_WAVE_DATA_BYTES, 4294967256u); // 36 bytes of header before the data
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("The sound output \"rec.wav\" is as long as a "
                                                 "wave file can be; the recording stops"));
}

} // namespace
