#include "physics/IntersectSegment.h"

#include <gtest/gtest.h>

#include "physics/CollisionMgr.h"
#include "render/Mesh.h"
#include "tests/support/RunningEngine.h"
#include "world/HitFilters.h"
#include "world/Object.h"

namespace {

class IntersectSegmentTest : public RunningEngineTest {
protected:
    static strSegmentHit Query(const DV &vA, const DV &vB, HitFilter pFilter = HitFilterNone,
                               HOBJECT hUser = nullptr) {
        const strSegmentQuery query{&vA, &vB, pFilter, hUser, 0, 0, 0.0f, 0};
        strSegmentHit hit;
        hit.bHit = g_IntersectSegment.Intersect(&query, &hit);
        return hit;
    }
};

TEST_F(IntersectSegmentTest, HitsTheTopOfABoxFromAbove) {
    const HOBJECT hBox = Add(OT_MESH, "box", DV(0, 0, 0));
    const strSegmentHit hit = Query({1.0f, 10, 0.0f}, {1.0f, -10, 0.0f});
    ASSERT_TRUE(hit.bHit);
    EXPECT_EQ(hit.hObject, hBox);
    EXPECT_NEAR(hit.vPoint.y, 0.6f, 1e-4f);
    EXPECT_NEAR(hit.fDistance, 9.4f, 1e-4f);
    EXPECT_NEAR(hit.vNormal.y, 1.0f, 1e-4f);
}

} // namespace
