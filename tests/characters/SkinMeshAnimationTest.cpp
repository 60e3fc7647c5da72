/*
 * Checks how animation clips are read from bytes and sampled into poses. Each test encodes a small
 * animation, loads it into the fixture's clip, samples it at chosen times and reads the pose from
 * a link field. Tracks are tied to link fields by node name, so Sample writes into the same field
 * that FindLinkField returns. The sampling record passed to Sample carries the time and the loop
 * flag in, and the local time, finished flag and loop count out.
 */
#include "characters/SkinMeshAnimation.h"

#include <cstring>

#include <gmock/gmock.h>

#include "platform/d3dx/Angle.h"
#include "tests/support/MathMatchers.h"
#include "tests/support/Sandbox.h"
#include "tools/demo_assets/AnimationWriter.h"

namespace {

using plat::Quat;
using plat::Vec3;
using testing::HasSubstr;

class SkinMeshAnimationTest : public SandboxTest {
protected:
    ~SkinMeshAnimationTest() override {
        // The clip goes first, because its tracks hold pointers to the link fields that the next
        // call frees.
        m_Animation.FreeKeys(&m_Clip);
        m_Animation.FreeLinkFields();
    }

    // The bytes come from memory, so the name clip.bin needs no file behind it. Repeated calls
    // load into the same clip, which lets a test see what a later load does to an earlier one.
    bool Load(const std::string &sBytes) {
        return m_Animation.LoadFromMemory(sBytes, "clip.bin", &m_Clip);
    }

    ESkinMeshAnimation m_Animation;
    strSkinMeshAnimation m_Clip;
};

const Quat QUARTER_Y = plat::QuatRotationAxis(plat::AXIS_Y, plat::HALF_PI);

// One track of a 2-second animation at 10 key units a second.
strBinaAnimation ArmAnimation() {
    strBinaAnimation animation;
    animation.dKeyRate = 10.0;
    animation.dLength = 2.0;
    strBinaTrack &arm = animation.tracks.emplace_back();
    arm.sNodeName = "Arm";
    // Key times are in key units: the last key at 20, divided by the rate of 10, gives the length
    // of 2 seconds.
    arm.translationTimes = {0, 10, 20};
    arm.translations = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}};
    arm.rotationTimes = {0, 20};
    arm.rotations = {Quat(), QUARTER_Y};
    arm.scaleTimes = {0};
    arm.scales = {{2, 2, 2}};
    return animation;
}

TEST_F(SkinMeshAnimationTest, SamplesBetweenAndAtKeysInBothKindsOfChannel) {
    ASSERT_TRUE(Load(EncodeBinaAnimation(ArmAnimation())));
    ASSERT_EQ(m_Clip.GetTrackCount(), 1u);
    EXPECT_EQ(m_Clip.dKeyRate, 10.0);
    EXPECT_EQ(m_Clip.dSpeed, 1.0);
    // The track is named Arm, so finding it as ARM shows that the lookup ignores case.
    const strLinkField *pArm = m_Animation.FindLinkField("ARM");
    ASSERT_EQ(m_Clip.tracks[0].pLinkField, pArm);

    const auto Turn = [](float fQuarters) {
        return plat::QuatRotationAxis(plat::AXIS_Y, plat::HALF_PI * fQuarters);
    };
    // 0.5 s is key time 5: halfway from 0 to 10 for the translation, so x = 5, but only a quarter
    // of the way from 0 to 20 for the rotation. Exactly 2.0 is not yet finished; 2.4 is, and holds
    // the last keys. Loops round down: 4.5 is two rounds plus 0.5, and -0.5 is round -1 at 1.5.
    const struct {
        const char *szName;
        bool bLoop;
        double dTime;
        Vec3 vTranslation;
        Quat qRotation;
        double dLocalTime;
        bool bFinished;
        int iLoops;
    } cases[] = {
        {"a quarter in", false, 0.5, {5, 0, 0}, Turn(0.25f), 0.5, false, 0},
        {"three quarters in", false, 1.5, {10, 10, 0}, Turn(0.75f), 1.5, false, 0},
        {"at the end", false, 2.0, {10, 20, 0}, Turn(1), 2.0, false, 0},
        {"past the end", false, 2.4, {10, 20, 0}, Turn(1), 2.0, true, 0},
        {"third time round", true, 4.5, {5, 0, 0}, Turn(0.25f), 0.5, false, 2},
        {"before the start", true, -0.5, {10, 10, 0}, Turn(0.75f), 1.5, false, -1},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        strAnimSampling channel;
        channel.bLoop = test.bLoop;
        channel.dTime = test.dTime;
        m_Animation.Sample(&m_Clip, &channel);
        EXPECT_THAT(pArm->vTranslation, IsNear(test.vTranslation));
        EXPECT_THAT(pArm->qRotation, IsSameRotation(test.qRotation));
        EXPECT_THAT(pArm->vScale, IsNear(Vec3(2, 2, 2)));
        EXPECT_DOUBLE_EQ(channel.dLocalTime, test.dLocalTime);
        EXPECT_EQ(channel.bFinished, test.bFinished);
        EXPECT_EQ(channel.iLoopCount, test.iLoops);
    }
    // The matrix scales, turns, then moves.
    strAnimSampling end;
    end.dTime = 2.0;
    m_Animation.Sample(&m_Clip, &end);
    // (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 0, -2) and moved by (10, 20, 0).
    EXPECT_THAT(plat::TransformCoord({1, 0, 0}, pArm->mLocal), IsNear(Vec3(10, 20, -2)));
}

TEST_F(SkinMeshAnimationTest, KeyListsOfOneKeyEqualTimesAndLateFirstKeys) {
    strBinaAnimation animation = ArmAnimation();
    strBinaTrack &arm = animation.tracks[0];
    arm.rotationTimes = {7};
    arm.rotations = {QUARTER_Y};
    arm.translationTimes = {5, 10, 10, 20}; // nothing before 5, and two keys at 10
    arm.translations = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    arm.scaleTimes.clear();
    arm.scales.clear();
    ASSERT_TRUE(Load(EncodeBinaAnimation(animation)));
    const strLinkField *pArm = m_Animation.FindLinkField("arm");
    // 0.75 s is key time 7.5, halfway between the keys at 5 and 10, so x = 1.5. At exactly 10 the
    // first of the two equal keys counts, giving 2, while 15 lies between the second one and the
    // key at 20, giving 3.5.
    const struct {
        double dTime;
        Vec3 vTranslation;
    } cases[] = {{0.0, {1, 0, 0}}, {0.75, {1.5f, 0, 0}}, {1.0, {2, 0, 0}}, {1.5, {3.5f, 0, 0}}};
    for (const auto &test : cases) {
        strAnimSampling channel;
        channel.dTime = test.dTime;
        m_Animation.Sample(&m_Clip, &channel);
        EXPECT_THAT(pArm->vTranslation, IsNear(test.vTranslation)) << test.dTime;
        EXPECT_THAT(pArm->qRotation, IsSameRotation(QUARTER_Y)) << test.dTime;
        EXPECT_THAT(pArm->vScale, IsNear(Vec3(1, 1, 1))); // no scale keys
    }

    // An animation of no length stands at its start.
    m_Clip.dLength = 0.0;
    strAnimSampling channel;
    channel.bLoop = true;
    channel.dTime = 3.0;
    m_Animation.Sample(&m_Clip, &channel);
    // A time of 3.0 cannot be split into rounds of length 0, so neither a local time nor a loop
    // count may come out of it.
    EXPECT_EQ(channel.dLocalTime, 0.0);
    EXPECT_EQ(channel.iLoopCount, 0);

    m_Animation.ResetLinkFields();
    EXPECT_THAT(pArm->mLocal, IsNear(plat::Mat4()));
}

TEST_F(SkinMeshAnimationTest, DamagedFilesAreRefusedOrReadAsTheyStand) {
    const std::string sGood = EncodeBinaAnimation(ArmAnimation());
    const auto Patched = [&](size_t uAt, std::string_view bytes) {
        std::string s = sGood;
        s.replace(uAt, bytes.size(), bytes);
        return s;
    };
    const auto Dword = [](uint32_t u) {
        return std::string(reinterpret_cast<const char *>(&u), 4);
    };
    std::string sLongName = sGood;
    // Fills the whole 128-byte name field, so that no terminating zero is left in it.
    std::memset(sLongName.data() + 28, 'N', 128);
    // The four bytes are 20.0 as a little-endian float and replace the first time, 0. The explicit
    // length is needed because a plain C string would end at the leading zero byte.
    std::string sUnordered = Patched(28 + 180, std::string("\0\0\xa0\x41", 4)); // times 20, 10, 20

    // The counts are chosen to upset size sums: 0x40000000 keys of four bytes each make 2^32
    // bytes, which wraps to 0 in 32-bit arithmetic and would then seem to fit.
    const struct {
        const char *szName;
        std::string sBytes;
        bool bLoads;
        const char *szLine;
    } cases[] = {
        {"wrong magic", Patched(0, "ANIB"), false, "File is not BIN animation!"},
        {"magic in small letters", Patched(0, "bina"), true, ""},
        {"version 3", Patched(4, Dword(3)), false, "Wrong version of file format!"},
        {"no tracks", Patched(8, Dword(0)).substr(0, 12), true, ""},
        {"tracks past the file", Patched(8, Dword(2)), false, "it ends before its keys"},
        {"a huge track count", Patched(8, Dword(0xffffffff)), false, "it ends before its keys"},
        {"keys past the file", Patched(28 + 168, Dword(0x40000000)), false,
         "it ends before its keys"},
        {"cut in a value", sGood.substr(0, sGood.size() - 2), false, "it ends before its keys"},
        {"only the magic", sGood.substr(0, 4), false, "Wrong version"},
        {"a name without its end", sLongName, true, ""},
        {"times not ascending", sUnordered, true, ""},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        EXPECT_EQ(Load(test.sBytes), test.bLoads);
        if (*test.szLine) {
            EXPECT_THAT(ConsoleLog(), HasSubstr(test.szLine));
            // A refused load must also drop the tracks of the load before it, as when "version 3"
            // follows a row that loaded.
            EXPECT_EQ(m_Clip.GetTrackCount(), 0u);
        }
        // Sampling runs after refused loads too, so a clip without tracks must be accepted, as
        // must key times that are out of order.
        strAnimSampling channel;
        channel.dTime = 1.2;
        m_Animation.Sample(&m_Clip, &channel);
    }
    // The unterminated name was cut to 127 characters, and its link field is still there after the
    // later loads.
    EXPECT_NE(m_Animation.FindLinkField(std::string(127, 'N').c_str()), nullptr);
    EXPECT_FALSE(m_Animation.Load_Animation_From_Bin_File("missing.bin", &m_Clip));
}

} // namespace
