#include "physics/SegmentGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "platform/os/Random.h"
#include "shell/Geometry.h"

namespace {

struct strBox {
    DV vMin, vMax;
};

float RandomIn(float fLow, float fHigh) {
    return fLow + (fHigh - fLow) * float(plat::Random() % 100000) / 100000.0f;
}

// Whatever a segment passes through must be visited: boxes on column edges, boxes wider than a
// column, boxes spread over so many columns that they are kept apart, boxes far enough apart
// that their columns wrap onto the same ones, and segments of every length and direction.
TEST(SegmentGridTest, EveryBoxASegmentCrossesIsVisitedOnce) {
    plat::SeedRandom(11);
    constexpr int BOXES = 600;
    ESegmentGrid grid(BOXES);
    std::vector<strBox> boxes(BOXES);
    for (int i = 0; i < BOXES; i++) {
        const DV vAt(RandomIn(-4000, 4000), -100.0f, RandomIn(-4000, 4000));
        const float fSize = i % 50 == 0 ? RandomIn(1000, 3000) : RandomIn(0.5f, 150);
        boxes[i] = {vAt, vAt + DV(fSize, 200.0f, RandomIn(0.5f, 150))};
        if (i % 7 == 0) { // on a column's edge
            boxes[i].vMin.x = SEGMENT_GRID_CELL * std::floor(vAt.x / SEGMENT_GRID_CELL);
        }
        grid.Place(i, boxes[i].vMin, boxes[i].vMax);
    }
    // Moved and removed boxes are found where they are now, or not at all.
    for (int i = 0; i < BOXES; i += 5) {
        const DV vBy(RandomIn(-300, 300), 0, RandomIn(-300, 300));
        boxes[i] = {boxes[i].vMin + vBy, boxes[i].vMax + vBy};
        grid.Place(i, boxes[i].vMin, boxes[i].vMax);
    }
    std::set<int> removed;
    for (int i = 3; i < BOXES; i += 11) {
        grid.Remove(i);
        removed.insert(i);
    }

    int iMet = 0;
    for (int q = 0; q < 3000; q++) {
        const DV vA(RandomIn(-4200, 4200), RandomIn(-60, 60), RandomIn(-4200, 4200));
        const float fLength = q % 3 == 0 ? 20000.0f : q % 3 == 1 ? 500.0f : 5.0f;
        const DV vB = vA + DV(RandomIn(-1, 1), RandomIn(-0.1f, 0.1f), RandomIn(-1, 1)) * fLength;
        std::vector<int> visited;
        ASSERT_TRUE(grid.ForEachNear(vA, vB, [&](int i) { visited.push_back(i); }));
        const std::set<int> unique(visited.begin(), visited.end());
        ASSERT_EQ(unique.size(), visited.size()) << "an entry was visited twice";
        for (int i = 0; i < BOXES; i++) {
            if (IntersectSegmentAABB(&vA, &vB, &boxes[i].vMin, &boxes[i].vMax)) {
                EXPECT_EQ(unique.count(i), removed.count(i) ? 0u : 1u)
                    << "box " << i << " query " << q;
                iMet++;
            } else if (removed.count(i)) {
                EXPECT_EQ(unique.count(i), 0u);
            }
        }
    }
    EXPECT_GT(iMet, 100); // the segments do meet boxes
}

TEST(SegmentGridTest, ASegmentAcrossTooManyColumnsAsksForTheWholeList) {
    ESegmentGrid grid(4);
    grid.Place(0, DV(0, 0, 0), DV(1, 1, 1));
    const float fFar = SEGMENT_GRID_CELL * float(SEGMENT_GRID_MAX_WALK);
    int iVisited = 0;
    EXPECT_FALSE(grid.ForEachNear(DV(0, 0, 0), DV(fFar, 0, fFar), [&](int) { iVisited++; }));
    EXPECT_EQ(iVisited, 0);
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    grid.Place(1, DV(NaN, 0, 0), DV(1, 1, 1)); // kept apart, so never lost
    EXPECT_TRUE(grid.ForEachNear(DV(-2, 0, -2), DV(2, 0, 2), [&](int) { iVisited++; }));
    EXPECT_EQ(iVisited, 2);
}

} // namespace
