/*
 * Tests the sound manager from its volume curve to the samples it mixes. Most tests create sounds
 * from two small wave files, change them through the manager and read the values back from the
 * buffer; a few render to memory and measure the tone in each channel. Distance fading uses the
 * manager's listener, which one test moves through the camera. The list from GetSounds shows which
 * sounds are still alive.
 */
#include "audio/SoundMgr.h"

#include <cmath>

#include <gmock/gmock.h>

#include "audio/SoundCache.h"
#include "render/Camera.h"
#include "tests/audio/SoundFixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

TEST(SoundVolumeCurveTest, FourPiecesInDecibelsBecomeHundredths) {
    struct Case {
        float fVolume, fEffects;
        long lExpected;
    };
    // The two volumes are multiplied, limited to 0 to 1 and mapped along straight pieces that meet
    // at 0.125, 0.25 and 0.5. For example, 0.375 lies halfway between 0.25 (-4500) and 0.5
    // (-2000), which gives -3250.
    const Case cases[] = {
        {1.0f, 1.0f, 0},       {0.75f, 1.0f, -1000}, {0.5f, 1.0f, -2000},   {0.25f, 1.0f, -4500},
        {0.125f, 1.0f, -7000}, {0.0f, 1.0f, -10000}, {0.375f, 1.0f, -3250}, {0.0625f, 1.0f, -8500},
        {1.0f, 0.5f, -2000},   {2.0f, 1.0f, 0},      {-1.0f, 1.0f, -10000}, {1.0f, 2.0f, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CSoundMgr::VolumeToBuffer(c.fVolume, c.fEffects), c.lExpected)
            << c.fVolume << " at effects volume " << c.fEffects;
    }
}

class SoundMgrTest : public SoundFixture {
protected:
    SoundMgrTest() {
        // At 44100 Hz these 4410 frames last a tenth of a second, so a render of the same length
        // covers the tone exactly once.
        WriteFile("sounds\\tone.wav", ToneWaveFile({.fHertz = 1000.0f, .iFrames = 4410}));
        WriteFile("sounds\\stereo.wav", ToneWaveFile({.iChannels = 2, .iFrames = 441}));
    }
};

TEST_F(SoundMgrTest, VolumePanAndFrequencyReachTheBuffer) {
    strSound *pSound = g_SoundMgr.CreateSound("sounds\\tone.wav", true);
    ASSERT_NE(pSound, nullptr);
    EXPECT_EQ(VolumeOf(pSound), 0);

    struct PanCase {
        float fPan;
        long lExpected;
    };
    // Pan is limited to -1 to 1 and multiplied by 10000, and the fraction is cut off: 0.33339
    // becomes 3333. NaN is treated as the centre.
    for (const PanCase &c : {PanCase{2.0f, 10000}, {-0.5f, -5000}, {0.33339f, 3333}, {NAN, 0}}) {
        g_SoundMgr.SetSoundPan(pSound, c.fPan);
        long lPan = 0;
        pSound->m_pBuffer->GetPan(&lPan);
        EXPECT_EQ(lPan, c.lExpected) << c.fPan;
    }

    struct FrequencyCase {
        float fHertz;
        uint32_t uExpected;
    };
    // Frequencies are limited to 100 to 200000 and lose their fraction. NaN ends at the lower
    // limit.
    for (const FrequencyCase &c :
         {FrequencyCase{50.0f, 100}, {22050.9f, 22050}, {250000.0f, 200000}, {NAN, 100}}) {
        g_SoundMgr.SetFrequency(pSound, c.fHertz);
        uint32_t uFrequency = 0;
        pSound->m_pBuffer->GetFrequency(&uFrequency);
        EXPECT_EQ(uFrequency, c.uExpected) << c.fHertz;
    }

    // The flag at creation decides whether the frequency can be changed. Without it the call has
    // no effect and the wave's own 44100 stays.
    strSound *pFixed = g_SoundMgr.CreateSound("sounds\\tone.wav", false);
    g_SoundMgr.SetFrequency(pFixed, 22050.0f);
    uint32_t uFrequency = 0;
    pFixed->m_pBuffer->GetFrequency(&uFrequency);
    EXPECT_EQ(uFrequency, 44100u);
}

TEST_F(SoundMgrTest, TheEffectsVolumeScalesAndResetsEveryLiveSound) {
    strSound *p2D = g_SoundMgr.CreateSound("sounds\\tone.wav", false);
    strSound *p3D = g_SoundMgr.CreateSound3D("sounds\\tone.wav", false);
    g_SoundMgr.SetSoundVolume(p2D, 0.5f);
    // This is half of the default range of 640. The gain of 0.55 lies on the top piece of the
    // curve: -2000 + 0.05 x 4000 = -1800.
    const DV vHalfRange(0.0f, 0.0f, 320.0f);
    g_SoundMgr.SetSoundPosition(p3D, &vHalfRange);
    EXPECT_EQ(VolumeOf(p3D), -1800); // (1 - 0.5) x 1.1 = 0.55

    // The setter stores 0.5 for 0.25. The 2D sound's own 0.5 is put back to 1, since 1 x 0.5 gives
    // -2000 whereas keeping it would have given -4500.
    g_SoundMgr.SetEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(g_SoundMgr.m_fEffectsVolume, 0.5f);
    EXPECT_EQ(VolumeOf(p2D), -2000);
    EXPECT_EQ(VolumeOf(p3D), -2000); // until the next Update fades it again
    g_SoundMgr.Update();
    EXPECT_EQ(VolumeOf(p3D), CSoundMgr::VolumeToBuffer((1.0f - 0.5f) * 1.1f, 0.5f));
}

TEST_F(SoundMgrTest, ThreeDSoundsFadeWithDistanceWithinTheirRange) {
    struct Case {
        float fDistance; // of a range of 100
        float fGain;
    };
    // The gain is (1 - distance / range) x 1.1, held at 1 near the listener and cut to silence
    // close to the edge. At 90 of 100 it is 0.11; at 95 the formula would give 0.055, but 0 is
    // expected.
    const Case cases[] = {
        {0.0f, 1.0f}, {90.0f, (1.0f - 0.9f) * 1.1f}, {95.0f, 0.0f}, {200.0f, 0.0f}};
    strSound *pSound = g_SoundMgr.CreateSound3D("sounds\\tone.wav", false);
    g_SoundMgr.SetSoundRange(pSound, 100.0f);
    const DV vListener(5.0f, 0.0f, 5.0f);
    g_SoundMgr.SetListenerPosition(&vListener);
    for (const Case &c : cases) {
        const DV vAt(5.0f + c.fDistance, 0.0f, 5.0f);
        g_SoundMgr.SetSoundPosition(pSound, &vAt);
        EXPECT_EQ(VolumeOf(pSound), CSoundMgr::VolumeToBuffer(c.fGain, 1.0f)) << c.fDistance;
    }
    // A range below 1 is raised to 1. The buffer still shows its initial distance at this point,
    // so even the earlier range of 100 was waiting for the commit.
    g_SoundMgr.SetSoundRange(pSound, 0.2f);
    EXPECT_EQ(pSound->m_fRange, 1.0f);
    EXPECT_EQ(pSound->m_p3DBuffer->GetSettings().fMaxDistance, 1e9f); // deferred until a commit
    g_SoundMgr.CommitDeferredSettings();
    EXPECT_EQ(pSound->m_p3DBuffer->GetSettings().fMaxDistance, 1.0f);
    EXPECT_EQ(pSound->m_p3DBuffer->GetSettings().fMinDistance, 1.0f);
}

TEST_F(SoundMgrTest, AStereoWaveMakesNoThreeDSound) {
    EXPECT_EQ(g_SoundMgr.CreateSound3D("sounds\\stereo.wav", false), nullptr);
    EXPECT_THAT(ConsoleLog(), HasSubstr("ERROR in SoundMgr.cpp:\nWaveFileName: sounds\\stereo.wav\n"
                                        "CreateSoundBuffer() failed...\nDSERR_INVALIDPARAM\n"
                                        "---> 3D Sound has to be mono!\n"));
    EXPECT_EQ(g_SoundMgr.GetSounds(), nullptr);
    EXPECT_EQ(g_SoundMgr.CreateSound("sounds\\missing.wav", false), nullptr);
    EXPECT_THAT(ConsoleLog(),
                HasSubstr("ERR #1: There's no disk file!\nERROR: SoundMgr.cpp  *** "
                          "Sound loading problem!\nWaveFileName: sounds\\missing.wav"));
}

TEST_F(SoundMgrTest, WithSoundOffNothingIsMadeOrPlayed) {
    // Created while sound is still on, to show that an existing handle cannot be started either
    // and stays in the list.
    strSound *pBefore = g_SoundMgr.CreateSound("sounds\\tone.wav", false);
    g_Config.sound = false;
    EXPECT_EQ(g_SoundMgr.CreateSound("sounds\\tone.wav", false), nullptr);
    EXPECT_EQ(g_SoundMgr.CreateSound3D("sounds\\tone.wav", false), nullptr);
    g_SoundMgr.PlayOneShot2D("sounds\\tone.wav", 1.0f, 0.0f);
    const DV vAt;
    g_SoundMgr.PlayOneShot3D("sounds\\tone.wav", &vAt, 100.0f);
    g_SoundMgr.PlaySound(pBefore, true);
    EXPECT_FALSE(g_SoundMgr.IsSoundPlaying(pBefore));
    EXPECT_EQ(g_SoundMgr.GetSounds(), pBefore);
    EXPECT_EQ(pBefore->m_pNext, nullptr);
    EXPECT_EQ(Peak(Render(4410).first), 0.0f);
}

TEST_F(SoundMgrTest, AOneShotIsHeardThenFreesItselfAndALoopStays) {
    g_SoundMgr.PlayOneShot2D("sounds\\tone.wav", 1.0f, -1.0f);
    strSound *pLoop = g_SoundMgr.CreateSound("sounds\\tone.wav", false);
    // The loop is marked for automatic release as well. It survives Update because it is still
    // playing, whereas the one-shot has reached its end.
    pLoop->m_bAutoRelease = true;
    g_SoundMgr.PlaySound(pLoop, true);
    // With the sounds on opposite sides, each channel holds one of them and can be measured alone.
    g_SoundMgr.SetSoundPan(pLoop, 1.0f);

    const auto [left, right] = Render(4410);
    EXPECT_NEAR(ToneAmplitude(left, 1000.0f), 0.5f, 0.01f);  // the one-shot, panned left
    EXPECT_NEAR(ToneAmplitude(right, 1000.0f), 0.5f, 0.01f); // the loop, panned right
    g_SoundMgr.Update();
    const strSound *pOnly = g_SoundMgr.GetSounds();
    EXPECT_EQ(pOnly, pLoop);
    EXPECT_EQ(pOnly->m_pNext, nullptr);
}

TEST_F(SoundMgrTest, AReleasedHandleIsIgnored) {
    strSound *pSound = g_SoundMgr.CreateSound("sounds\\tone.wav", false);
    g_SoundMgr.ReleaseSound(pSound);
    // From here on the handle is no longer in the manager's list. Each call has to return without
    // effect, the second release included.
    g_SoundMgr.SetSoundVolume(pSound, 0.5f);
    g_SoundMgr.PlaySound(pSound, true);
    g_SoundMgr.StopSound(pSound);
    EXPECT_FALSE(g_SoundMgr.IsSoundPlaying(pSound));
    g_SoundMgr.ReleaseSound(pSound);
    EXPECT_EQ(g_SoundMgr.GetSounds(), nullptr);
}

TEST_F(SoundMgrTest, TheListenerFollowsTheCamera) {
    strSound *pSound = g_SoundMgr.CreateSound3D("sounds\\tone.wav", false);
    // The sound will be 10 away, a hundredth of this range, so fading leaves it at full volume and
    // the difference between the channels comes from direction.
    g_SoundMgr.SetSoundRange(pSound, 1000.0f);
    const DV vAt(100.0f, 0.0f, 50.0f);
    g_SoundMgr.SetSoundPosition(pSound, &vAt);
    g_SoundMgr.PlaySound(pSound, true);

    // The camera stands west of the sound and looks north, so the sound is on its right.
    const DV vCamera(90.0f, 0.0f, 50.0f);
    g_Camera.SetPosition(&vCamera);
    EOrientation north;
    const DV vNorth = plat::AXIS_Z;
    north.InitFromForward(&vNorth);
    g_Camera.SetOrientation(&north);
    g_Camera.UpdateSoundListener();
    EXPECT_EQ(g_SoundMgr.m_vListenerPosition, vCamera);

    // These first frames are mixed and thrown away, so the measurement starts after the beginning
    // of playback.
    Render(441);
    const auto [left, right] = Render(4410);
    EXPECT_GT(ToneAmplitude(right, 1000.0f), 0.4f);
    EXPECT_LT(ToneAmplitude(left, 1000.0f), 0.5f * ToneAmplitude(right, 1000.0f));
}

TEST_F(SoundMgrTest, AMissingMusicFileIsReportedAndLeavesNoThread) {
    g_SoundMgr.Music_Play("Music\\none.ogg", false);
    EXPECT_EQ(g_SoundMgr.GetMusicThread(), nullptr);
    EXPECT_THAT(ConsoleLog(), HasSubstr(" \nERROR in CSoundMgr::Music_Play(): Music file doesn't "
                                        "exist!\nMusic File: Music\\none.ogg\n \n"));
}

} // namespace
