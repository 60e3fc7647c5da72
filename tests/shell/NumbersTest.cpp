/*
 * Checks the small arithmetic helpers at their edges: overshooting steps, factors outside 0 to 1
 * and channels out of range.
 */
#include "shell/Numbers.h"

#include <gtest/gtest.h>

#include "platform/os/Random.h"

namespace {

TEST(NumbersTest, MoveTowardsNeverPassesTheTarget) {
    const float cases[][4] = {{0, 5, 2, 2}, {4, 5, 2, 5}, {0, -5, 2, -2}, {-4, -5, 2, -5}};
    for (const auto &[fStart, fTarget, fStep, fExpected] : cases) {
        float fValue = fStart;
        MoveTowards(&fValue, fTarget, fStep);
        EXPECT_EQ(fValue, fExpected);
    }
}

TEST(NumbersTest, ColourChannelsTruncateAndStayApart) {
    // Halfway from 0x0a to 0x0b is 10.5, cut to 0x0a, and 127.5 becomes 0x7f.
    EXPECT_EQ(LerpColor(0xff000a10, 0x00ff0b00, 0.5f), 0x7f7f0a08u);
    EXPECT_EQ(LerpColor(0xff000a10, 0x00ff0b00, -1.0f), 0xff000a10u);
    EXPECT_EQ(LerpColor(0xff000a10, 0x00ff0b00, 9.0f), 0x00ff0b00u);

    const DV vUnit = {1.0f, 0.5f, 0.0f};
    const DV vWild = {16.9f, 300.0f, -1.0f};
    EXPECT_EQ(VectorToColor(&vUnit, true), 0xff7f00u);
    // 16.9 is cut to 0x10, 300 is limited to 0xff and -1 to 0.
    EXPECT_EQ(VectorToColor(&vWild, false), 0x10ff00u);
}

TEST(NumbersTest, RandomFloatScalesTheGenerator) {
    plat::SeedRandom(1);
    // A range of 32768 gives back the generator's number itself, 41.
    EXPECT_EQ(RandomFloat(32768.0f), 41.0f);
    EXPECT_EQ(RandomFloat(0.0f), 0.0f);
}

} // namespace
