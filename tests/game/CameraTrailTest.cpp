#include "game/CameraTrail.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraTrailTest, TwoWindowsOfWeightAveragedNewestFirst) {
    CCameraTrail trail;
    DV vNewer, vOlder;
    trail.Average(&vNewer, &vOlder);
    EXPECT_EQ(vNewer, DV()) << "an empty trail takes nothing";
    EXPECT_EQ(vOlder, DV());

    // Even frames: each window is the plain mean of its 0.3 s of entries.
    for (int i = 59; i >= 0; i--) {
        trail.Push(DV(static_cast<float>(i), 0.0f, 0.0f), 0.01f);
    }
    trail.Average(&vNewer, &vOlder);
    EXPECT_NEAR(vNewer.x, 14.5f, 0.05f); // entries 0..29
    EXPECT_NEAR(vOlder.x, 44.5f, 0.05f); // entries 30..59

    // Uneven: the entry that straddles two windows gives its rest to the second one.
    trail.Clear();
    for (int i = 3; i >= 0; i--) {
        trail.Push(DV(0.0f, static_cast<float>(1 << i), 0.0f), 0.2f);
    }
    trail.Average(&vNewer, &vOlder);
    EXPECT_NEAR(vNewer.y, (1.0f + 0.5f * 2.0f) / 1.5f, 1e-4f);
    EXPECT_NEAR(vOlder.y, (0.5f * 2.0f + 4.0f) / 1.5f, 1e-3f);
    // The oldest entry drops out at the end.
    for (int i = 0; i < CAMERA_TRAIL_LENGTH; i++) {
        trail.Push(DV(1.0f, 1.0f, 1.0f), 0.5f);
    }
    EXPECT_EQ(trail.GetPosition(CAMERA_TRAIL_LENGTH - 1), DV(1.0f, 1.0f, 1.0f));
}

} // namespace
