// Skid marks under the front wheels: the slip value from the steering, ribbons laid ten times a
// second while sliding, the skid sound, the seconds in the profile, and the 128 strips recycled.
#include "game/SkidMarks.h"

#include <gmock/gmock.h>

#include <cmath>

#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "physics/TruckSlot.h"
#include "tests/game/support/RaceTrack.h"
#include "world/Engine.h"

namespace {

// A tractor facing +Z, moving along its stored forward axis at that speed.
void Drive(CPlayer *pPlayer, float fSpeed, float fSteering) {
    pPlayer->m_SmoothedOrientation = EOrientation();
    pPlayer->m_vForward = plat::AXIS_Z;
    pPlayer->m_fSpeed = fSpeed;
    pPlayer->m_vVelocity = plat::AXIS_Z * fSpeed;
    pPlayer->m_fSteering = fSteering;
}

// The expected sizes fit half the speed times the sine of the steering in radians: 5 * sin(0.4) =
// 1.947 at speed 10, and 10 * sin(0.2) = 1.987 at speed 20.
TEST(SkidSlipTest, TheSlipGrowsWithSteeringAndSpin) {
    CPlayer player;
    const struct {
        float fSpeed, fSteering, fSlip;
    } cases[] = {{10.0f, 0.4f, 1.947f}, {10.0f, 0.35f, 1.714f}, {10.0f, 0.0f, 0.0f},
                 {20.0f, -0.2f, -1.987f}};
    for (const auto &c : cases) {
        Drive(&player, c.fSpeed, c.fSteering);
        // Absolute values on both sides leave the sign of the slip open; only its size is checked.
        EXPECT_NEAR(std::abs(CSkidMarks::GetSlip(player, player.m_vVelocity)), std::abs(c.fSlip),
                    0.01f)
            << c.fSpeed << " " << c.fSteering;
    }
    // Spinning on oil: the body turns while the stored axis, and so the motion, stays put.
    Drive(&player, 10.0f, 0.0f);
    // With no steering, the 0.5 radian turn of the body alone has to give the slip, 5 * sin(0.5) =
    // 2.397.
    player.m_SmoothedOrientation.RotateAxis(&plat::AXIS_Y, 0.5f);
    EXPECT_NEAR(std::abs(CSkidMarks::GetSlip(player, player.m_vVelocity)), 5.0f * std::sin(0.5f),
                0.01f);
}

class SkidMarksTest : public RaceTrackTest {
protected:
    void SetUp() override {
        StartRow(ROW_LONG_RUN, "", 216);
        m_Marks.m_pPlayer = &m_Player;
        m_Player.m_pTruck = &m_Truck;
        for (int i = 0; i < TC_COUNT; i++) {
            // Points 0 and 1 are the front wheels, at z 1.5 and x -1 and 1. The section checks
            // below depend on these places.
            m_Truck.m_vWheelPoints[i] = DV(i % 2 ? 1.0f : -1.0f, 0.0f, i < 2 ? 1.5f : -1.5f);
        }
        m_Marks.InitWorld();
        m_fFrame = g_Engine.GetFrameTime();
        // The last test divides by the frame time, so 0 must stop the test here.
        ASSERT_GT(m_fFrame, 0.0f);
    }
    void TearDown() override { m_Marks.Release(); }

    // One update that samples the tractor.
    void Sample(float fSpeed, float fSteering) {
        Drive(&m_Player, fSpeed, fSteering);
        // Clearing the timer makes the coming Update take a sample, whatever is left of the
        // interval.
        m_Marks.m_fSampleTimer = 0.0f;
        m_Marks.Update();
    }
    int UsedStrips() const {
        int iUsed = 0;
        // A fading strip still counts as used; the number drops only when strips are recycled.
        for (const strSkidStrip &strip : m_Marks.m_Strips) {
            iUsed += strip.bUsed ? 1 : 0;
        }
        return iUsed;
    }

    // The marks point at the player and the player at the truck. Members are destroyed in reverse
    // order, so each goes before what it points to.
    CPlayer m_Player;
    strTruckSlot m_Truck;
    CSkidMarks m_Marks;
    float m_fFrame = 0.0f;
};

TEST_F(SkidMarksTest, ASlideLaysOneSegmentPerWheelEachSampleAndEndsBelowTheLimit) {
    Sample(1.9f, 0.6f);
    EXPECT_EQ(UsedStrips(), 0) << "below speed 2 nothing is marked";
    // Steering 0.35 gives slip 1.714 and marks nothing, while 0.4 gives 1.947 and does, so the
    // limit lies between them.
    Sample(10.0f, 0.35f);
    EXPECT_EQ(UsedStrips(), 0);
    EXPECT_FALSE(m_Marks.m_bSkidding);

    Sample(10.0f, 0.4f);
    ASSERT_EQ(UsedStrips(), 2);
    EXPECT_TRUE(m_Marks.m_bSkidding);
    EXPECT_NE(m_Marks.m_pSkidSound, nullptr);
    const int iLeft = m_Marks.m_iLeftStrip, iRight = m_Marks.m_iRightStrip;
    Sample(10.0f, 0.4f);
    EXPECT_EQ(m_Marks.m_iLeftStrip, iLeft) << "the same ribbon grows";
    const auto &left = m_Marks.m_Strips[iLeft].Ribbon.GetSections();
    const auto &right = m_Marks.m_Strips[iRight].Ribbon.GetSections();
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(right.size(), 2u);
    // Across the steered wheels, 0.8 wide, ahead of the wheel; the right one lies higher.
    EXPECT_NEAR(plat::Distance(left[0].vA, left[0].vB), 0.8f, 0.001f);
    // The middle of the section is at z 1.6, which is 0.1 ahead of the wheel at 1.5.
    EXPECT_NEAR((left[0].vA.z + left[0].vB.z) / 2.0f, 1.6f, 0.001f);
    EXPECT_NEAR(right[0].vA.y - left[0].vA.y, 0.3f, 0.001f);

    // Copied before the update, because the update changes the profile itself.
    const float fSkidTime = g_ProfileMgr.GetCurrentProfile().m_fSkidTime;
    m_Marks.Update(); // no sample, but the seconds go on
    EXPECT_NEAR(g_ProfileMgr.GetCurrentProfile().m_fSkidTime, fSkidTime + m_fFrame, 1e-4f);

    Sample(10.0f, 0.0f);
    EXPECT_EQ(m_Marks.m_iLeftStrip, NO_SKID_STRIP);
    EXPECT_EQ(m_Marks.m_pSkidSound, nullptr);
    EXPECT_EQ(UsedStrips(), 2) << "the marks stay and fade";
    Sample(10.0f, 0.4f);
    EXPECT_EQ(UsedStrips(), 4) << "a new skid takes new strips";
}

TEST_F(SkidMarksTest, NoSkidSoundStartsOnceTheRaceIsOver) {
    m_Player.m_bRaceOver = true;
    // The slip of 2.397 is over the limit, so the marks are still laid and only the sound is held
    // back.
    Sample(10.0f, 0.5f);
    EXPECT_EQ(UsedStrips(), 2);
    EXPECT_EQ(m_Marks.m_pSkidSound, nullptr);
}

TEST_F(SkidMarksTest, SixtyFourSkidsUseEveryStripUntilTheyAgeOut) {
    // Each pass is one whole skid: the first sample takes two strips and the straight one ends it,
    // so 64 passes take 128.
    for (int i = 0; i < MAX_SKID_STRIPS / 2; i++) {
        Sample(10.0f, 0.5f);
        Sample(10.0f, 0.0f);
    }
    EXPECT_EQ(UsedStrips(), MAX_SKID_STRIPS);
    Sample(10.0f, 0.5f);
    EXPECT_EQ(m_Marks.m_iLeftStrip, NO_SKID_STRIP) << "no strip is free";
    EXPECT_EQ(UsedStrips(), MAX_SKID_STRIPS);

    // The cast drops the part frame and 2 more are added to pass the limit: with 0.03 s frames, 20
    // / 0.03 gives 666, and 668 frames last 20.04 s.
    const int iFrames = static_cast<int>(SKID_STRIP_LIFE / m_fFrame) + 2;
    // A standing tractor has no slip, so samples that fall due during the wait take no new strips.
    Drive(&m_Player, 0.0f, 0.0f);
    for (int i = 0; i < iFrames; i++) {
        m_Marks.Update();
    }
    EXPECT_EQ(UsedStrips(), 0) << "recycled 20 s after their last segment";
    Sample(10.0f, 0.5f);
    EXPECT_EQ(UsedStrips(), 2);
}

} // namespace
