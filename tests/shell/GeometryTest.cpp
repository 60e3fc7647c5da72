/*
 * Checks the vector, segment, triangle, sphere and box routines with tables of named cases whose
 * results can be worked out by hand. Cases sit at the limits: touching, zero length, zero area and
 * flat boxes. Where several routines answer the same question, one case runs through all of them,
 * so a disagreement shows up at once. MakeBox supplies the eight corners in the order the box
 * routines expect.
 */
#include "shell/Geometry.h"

#include "platform/d3dx/Angle.h"
#include "tests/support/MathMatchers.h"

#include <array>
#include <random>

namespace {

using plat::HALF_PI;
using plat::PI;

using Corners = std::array<DV, BOX_CORNERS>;

// Corners 0 to 3 go round the bottom, starting at the minimum: +x, then +z, then back in x.
// Corners 4 to 7 repeat the ring at the top, so corner i + 4 lies above corner i; corner 6 is the
// maximum. The matrix is applied last, which lets a test turn the box while the order stays.
Corners MakeBox(const DV &vMin, const DV &vMax, const plat::Mat4 &matWorld = {}) {
    Corners corners;
    for (int i = 0; i < BOX_CORNERS; i++) {
        const bool bRight = i % 4 == 1 || i % 4 == 2;
        const DV vLocal(bRight ? vMax.x : vMin.x, i >= 4 ? vMax.y : vMin.y,
                        i % 4 >= 2 ? vMax.z : vMin.z);
        corners[i] = TransformAffine(vLocal, matWorld);
    }
    return corners;
}

DVDouble ToDouble(const DV &v) {
    return {v.x, v.y, v.z};
}

TEST(Geometry, TransformPointWorksInPlaceAndDoesNotDivide) {
    const plat::Mat4 mat({1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 20, 30, 2});
    DV v(1, 1, 1);
    // x is 1 + 4 + 7 + 10 = 22. The fourth component comes to 2, and the result is not divided by
    // it. Input and output are the same vector, so x must not be overwritten before y and z are
    // computed.
    EXPECT_EQ(*TransformPoint(&v, &v, &mat), DV(22, 35, 48));
}

TEST(Geometry, MakePerpendicularSolvesForTheLargestComponent) {
    const float fRoot14 = std::sqrt(14.0f);
    // The two smaller components are replaced by the vector's length and the largest is solved so
    // that the dot product is 0. For {2, 2, 1} the length is 3 and y becomes -(2 * 3 + 1 * 3) / 2
    // = -4.5. Equal sizes are settled in favour of the later component, and a zero vector stays
    // zero.
    const struct {
        DV v, vExpected;
    } cases[] = {
        {{-1, 0, 0}, {0, 1, 1}},    {{0, -1, 0}, {1, 0, 1}},
        {{0, 0, -1}, {1, 1, 0}},    {{1, 2, 3}, {fRoot14, fRoot14, -fRoot14}},
        {{2, 2, 1}, {3, -4.5f, 3}}, {{2, 1, -2}, {3, 3, 4.5f}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (auto [v, vExpected] : cases) {
        EXPECT_THAT(*MakePerpendicular(&v, &v), IsNear(vExpected));
    }
}

TEST(Geometry, RotationBetweenVectors) {
    // The axis is the plain cross product, not normalized: {2, 0, 0} and {0, 3, 0} give {0, 0, 6}.
    // When that product is too short, a perpendicular of the first direction stands in; a length
    // of 9 is still too short here, 11 is enough. The angle is measured in every case.
    const struct {
        const char *szName;
        DV vFrom, vTo, vAxis;
        float fAngle;
    } cases[] = {
        {"square", {2, 0, 0}, {0, 3, 0}, {0, 0, 6}, HALF_PI},
        {"equal", {0, 0, 2}, {0, 0, 2}, {1, 1, 0}, 0},
        {"opposite", {1, 0, 0}, {-1, 0, 0}, {0, 1, 1}, PI},
        {"close", {10, 0, 0}, {10, 0.9f, 0}, {0, 1, 1}, std::atan(0.09f)},
        {"not so close", {10, 0, 0}, {10, 1.1f, 0}, {0, 0, 11}, std::atan(0.11f)},
        {"both zero", {}, {}, {0, 1, 1}, HALF_PI},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        plat::Mat4 mat;
        DV vAxis;
        float fAngle = -1;
        // The outputs are optional. Asking for the matrix alone and then for axis and angle alone
        // covers both sets of null pointers, and the last check ties the two answers together.
        GetRotationBetweenVectors(&test.vFrom, &test.vTo, &mat, nullptr, nullptr);
        GetRotationBetweenVectors(&test.vFrom, &test.vTo, nullptr, &vAxis, &fAngle);
        EXPECT_THAT(vAxis, IsNear(test.vAxis));
        EXPECT_NEAR(fAngle, test.fAngle, 1e-5f);
        EXPECT_THAT(mat, IsNear(MatrixRotationAxis(test.vAxis, test.fAngle)));
    }
}

TEST(Geometry, HeadingIsPositiveTowardTheRight) {
    const struct {
        DV vDirection;
        float fAngle;
    } cases[] = {
        {{1, 0, 0}, HALF_PI}, {{-1, 5, 0}, -HALF_PI}, {{0, 0, -1}, PI}, {{0, 0, 1.001f}, 0}};
    for (const auto &test : cases) {
        EXPECT_FLOAT_EQ(GetHeadingAngle(&test.vDirection), test.fAngle);
    }
    EXPECT_EQ(GetHeadingAngle(nullptr), 0);
}

TEST(Geometry, DistanceBetweenSegments) {
    // fS and fT are the positions of the nearest points along A and B, from 0 to 1. In "crossing"
    // they meet at x = 3 of 10, so fS is 0.3, and B has gone 1 of its 4 units, so fT is 0.25.
    // Parallel segments have many nearest pairs, and these rows fix which one is reported. An A
    // without length reports fS = 1, a B without length fT = 0.
    const struct {
        const char *szName;
        DV vA1, vB0, vB1; // A starts at the origin
        float fDistanceSq, fS, fT;
    } cases[] = {
        {"crossing", {10, 0, 0}, {3, -1, 0}, {3, 3, 0}, 0, 0.3f, 0.25f},
        {"skew", {10, 0, 0}, {3, -1, 2}, {3, 3, 2}, 4, 0.3f, 0.25f},
        {"end of B to A", {10, 0, 0}, {4, 1, 0}, {8, 2, 0}, 1, 0.4f, 0},
        {"end to end", {10, 0, 0}, {-5, 9, 0}, {-3, 4, 0}, 25, 0, 1},
        {"parallel, overlapping", {10, 0, 0}, {2, 1, 0}, {5, 1, 0}, 1, 0.2f, 0},
        {"parallel, opposed", {10, 0, 0}, {14, 1, 0}, {6, 1, 0}, 1, 1, 0.5f},
        {"in line, apart", {10, 0, 0}, {-6, 0, 0}, {-2, 0, 0}, 4, 0, 1},
        {"A a point before B", {}, {2, 1, 0}, {5, 1, 0}, 5, 1, 0},
        {"A a point beside B", {}, {-1, 1, 0}, {3, 1, 0}, 1, 1, 0.25f},
        {"B a point", {10, 0, 0}, {4, 2, 0}, {4, 2, 0}, 4, 0.4f, 0},
        {"two points", {}, {0, 3, 0}, {0, 3, 0}, 9, 1, 0},
    };
    const DV vA0;
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        float fS = -1;
        float fT = -1;
        EXPECT_NEAR(GetSegmentsDistanceSq(&vA0, &test.vA1, &test.vB0, &test.vB1, &fS, &fT),
                    test.fDistanceSq, 1e-5f);
        EXPECT_NEAR(fS, test.fS, 1e-5f);
        EXPECT_NEAR(fT, test.fT, 1e-5f);
        // With A and B swapped only the distance has to match, since another of several equally
        // near pairs may be chosen. The positions may be null.
        EXPECT_NEAR(GetSegmentsDistanceSq(&test.vB0, &test.vB1, &vA0, &test.vA1, nullptr, nullptr),
                    test.fDistanceSq, 1e-5f);
    }
}

TEST(Geometry, PointNearSegment) {
    const struct {
        const char *szName;
        DV vB, vPoint;
        bool bNear;
    } cases[] = {
        {"at the radius", {8, 0, 0}, {4, 2, 0}, true},
        {"past the radius", {8, 0, 0}, {4, 2.01f, 0}, false},
        {"at the radius before A", {8, 0, 0}, {-2, 0, 0}, true},
        {"at the radius beyond B", {8, 0, 0}, {10, 0, 0}, true},
        {"on the line, too far", {8, 0, 0}, {10.01f, 0, 0}, false},
        {"no length", {}, {0, 2, 0}, true},
        {"so short that it is A", {0.03f, 0, 0}, {2.02f, 0, 0}, false},
    };
    const DV vA;
    for (const auto &test : cases) {
        EXPECT_EQ(IsPointNearSegment(&vA, &test.vB, &test.vPoint, 2), test.bNear) << test.szName;
    }
}

TEST(Geometry, SegmentAgainstSphereNearAndFarFromTheOrigin) {
    constexpr float MISS = -1;
    const struct {
        const char *szName;
        DV vA, vB;
        float fT;
    } cases[] = {
        {"through", {-5, 0, 0}, {5, 0, 0}, 0.4f},    {"leaving", {0, 0, 0}, {5, 0, 0}, 0.2f},
        {"ending on it", {-5, 0, 0}, {-1, 0, 0}, 1}, {"inside", {-0.5f, 0, 0}, {0.5f, 0, 0}, MISS},
        {"tangent", {-5, 1, 0}, {5, 1, 0}, MISS},    {"short of it", {-5, 0, 0}, {-2, 0, 0}, MISS},
        {"past it", {2, 0, 0}, {5, 0, 0}, MISS},     {"no length", {}, {}, MISS},
    };
    // Far from the origin the squared coordinates pass 80 million, more than a float can hold to
    // the unit. Results must stay the same there, so the arithmetic has to work on differences.
    for (const DV &vCentre : {DV(), DV(9001, 301, -7003)}) {
        for (const auto &test : cases) {
            SCOPED_TRACE(test.szName);
            const DV vA = vCentre + test.vA;
            const DV vB = vCentre + test.vB;
            // On a miss the output keeps its old value, which the comparison below also checks.
            float fT = MISS;
            EXPECT_EQ(IntersectSegmentSphere(&vA, &vB, &vCentre, 1, &fT), test.fT != MISS);
            EXPECT_FLOAT_EQ(fT, test.fT);
        }
    }
}

TEST(Geometry, SegmentAgainstTriangleInEveryVariant) {
    const struct {
        const char *szName;
        float fLeg;
        DV vA, vB;
        bool bHit, bHitWithNormal;
    } cases[] = {
        {"through", 4, {1, 1, -1}, {1, 1, 1}, true, true},
        {"slanting, from behind", 4, {4, 0, 3}, {0, 2, -1}, true, true},
        {"corner", 4, {4, 0, -1}, {4, 0, 1}, true, true},
        {"leg", 4, {0, 2, -1}, {0, 2, 1}, true, true},
        {"long edge", 4, {2, 2, -1}, {2, 2, 1}, true, true},
        {"beside the long edge", 4, {3, 3, -1}, {3, 3, 1}, false, false},
        {"beside one leg", 4, {-1, 1, -1}, {-1, 1, 1}, false, false},
        {"beside the other", 4, {1, -1, -1}, {1, -1, 1}, false, false},
        {"starting on the plane", 4, {1, 1, 0}, {1, 1, 1}, false, false},
        {"ending on the plane", 4, {1, 1, -1}, {1, 1, 0}, false, false},
        {"in the plane", 4, {-1, 1, 0}, {5, 1, 0}, false, false},
        {"no length", 4, {1, 1, 0}, {1, 1, 0}, false, false},
        {"small", 0.11f, {0.01f, 0.01f, -1}, {0.01f, 0.01f, 1}, true, true},
        {"too small", 0.05f, {0.01f, 0.01f, -1}, {0.01f, 0.01f, 1}, false, true},
        {"no area", 0, {0, 0, -1}, {0, 0, 1}, false, false},
    };
    for (const auto &[szName, fLeg, vA, vB, bHit, bHitWithNormal] : cases) {
        SCOPED_TRACE(szName);
        const DV v[] = {{0, 0, 0}, {fLeg, 0, 0}, {0, fLeg, 0}};
        EXPECT_EQ(IntersectSegmentTriangle(&vA, &vB, &v[0], &v[1], &v[2]), bHit);
        EXPECT_EQ(IntersectSegmentTriangleNormal(&vA, &vB, &v[0], &v[1], &v[2], &plat::AXIS_Z),
                  bHitWithNormal);

        const DVDouble d[] = {ToDouble(vA), ToDouble(vB), {}, ToDouble(v[1]), ToDouble(v[2])};
        DVDouble vHit;
        double dT = 0;
        EXPECT_EQ(IntersectSegmentTriangleDouble(&d[0], &d[1], &d[2], &d[3], &d[4], &vHit, &dT),
                  bHit);
    }
}

TEST(Geometry, PlaneCrossingIsReportedEvenBesideTheTriangle) {
    const DV v[] = {{3, 3, -1}, {3, 3, 3}, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    DV vHit;
    float fT = 0;
    // The plane is crossed after 1 of 4 units, at {3, 3, 0}, but 3 + 3 is more than the leg of 4.
    // Point and position are filled in although the result is false, so a caller has to go by the
    // return value.
    EXPECT_FALSE(IntersectSegmentTrianglePoint(&v[0], &v[1], &v[2], &v[3], &v[4], &vHit, &fT));
    EXPECT_EQ(vHit, DV(3, 3, 0));
    EXPECT_EQ(fT, 0.25f);
}

TEST(Geometry, OnlyDoublePrecisionSeesAGrazingSegment) {
    // The segment rises by only 2e-6 over a length of 2, which the float version treats as
    // parallel to the plane.
    const DV v[] = {{0, 1, -1e-6f}, {2, 1, 1e-6f}, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    EXPECT_FALSE(IntersectSegmentTriangle(&v[0], &v[1], &v[2], &v[3], &v[4]));

    const DVDouble d[] = {ToDouble(v[0]), ToDouble(v[1]), {}, ToDouble(v[3]), ToDouble(v[4])};
    DVDouble vHit;
    double dT = 0;
    EXPECT_TRUE(IntersectSegmentTriangleDouble(&d[0], &d[1], &d[2], &d[3], &d[4], &vHit, &dT));
    EXPECT_EQ(dT, 0.5);
    EXPECT_EQ(vHit.x, 1.0);
}

TEST(Geometry, SegmentAgainstBoxByBoundsAndByCorners) {
    const struct {
        const char *szName;
        float fHeight;
        DV vA, vB;
        bool bHit;
    } cases[] = {
        {"inside", 2, {1, 1, 1}, {1.5f, 1, 1}, true},
        {"through", 2, {-1, 1, 1}, {3, 1, 1}, true},
        {"ending on a face", 2, {1, 5, 1}, {1, 2, 1}, true},
        {"along a face", 2, {-1, 2, 1}, {3, 2, 1}, true},
        {"touching an edge", 2, {-1, 1, 1}, {1, 1, -1}, true},
        {"passing an edge", 2, {-1, 1, 0.9f}, {0.9f, 1, -1}, false},
        {"short of it", 2, {1, 1, 5}, {1, 1, 2.1f}, false},
        {"no length, inside", 2, {1, 1, 1}, {1, 1, 1}, true},
        {"no length, outside", 2, {3, 1, 1}, {3, 1, 1}, false},
        {"through a flat box", 0, {1, -1, 1}, {1, 1, 1}, true},
        {"ending on a flat box", 0, {1, 1, 1}, {1, 0, 1}, true},
        {"above a flat box", 0, {1, 1, 1}, {1, 2, 1}, false},
        {"beside a flat box", 0, {1, -1, 1}, {5, 1, 1}, false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        const DV vMin;
        const DV vMax(2, test.fHeight, 2);
        EXPECT_EQ(IntersectSegmentAABB(&test.vA, &test.vB, &vMin, &vMax), test.bHit);
        EXPECT_EQ(IntersectSegmentBox(&test.vA, &test.vB, MakeBox(vMin, vMax).data()), test.bHit);
    }
    // All eight corners coincide at the origin, and the segment passes it by.
    EXPECT_FALSE(IntersectSegmentBox(&plat::AXIS_X, &plat::AXIS_Y, Corners().data()));
}

// The two routines share no code, so each checks the other from every side.
TEST(Geometry, TurnedBoxAgreesWithTheAlignedOneInItsOwnSpace) {
    const DV vMin(-1, -2, -3);
    const DV vMax(2, 1, 1);
    // Rotation and translation keep lengths and angles, so a segment hits the turned box exactly
    // when its untransformed twin hits the aligned one.
    const plat::Mat4 matWorld =
        plat::MatrixRotationYawPitchRoll(0.5f, 1, 2) * plat::MatrixTranslation({7, 8, 9});
    const Corners box = MakeBox(vMin, vMax, matWorld);

    // The default seed gives the same segments on every run, so a reported number can be
    // reproduced.
    std::mt19937 random;
    // Values run from -5 to just below 5. That reaches past the box on all sides, so both hits and
    // misses occur.
    const auto Coordinate = [&] { return static_cast<float>(random() % 100000) * 1e-4f - 5; };
    for (int i = 0; i < 2000; i++) {
        const DV vA{Coordinate(), Coordinate(), Coordinate()};
        const DV vB{Coordinate(), Coordinate(), Coordinate()};
        const DV vWorldA = TransformAffine(vA, matWorld);
        const DV vWorldB = TransformAffine(vB, matWorld);
        ASSERT_EQ(IntersectSegmentBox(&vWorldA, &vWorldB, box.data()),
                  IntersectSegmentAABB(&vA, &vB, &vMin, &vMax))
            << "segment " << i;
    }
}

TEST(Geometry, TriangleAgainstBox) {
    const struct {
        const char *szName;
        DV v0, v1, v2;
        bool bHit;
    } cases[] = {
        {"inside", {1, 1, 1}, {1.5f, 1, 1}, {1, 1.5f, 1}, true},
        {"slicing it whole", {-9, 1, -9}, {30, 1, -9}, {-9, 1, 30}, true},
        {"touching with a corner", {2, 1, 1}, {5, 1, 1}, {5, 4, 1}, true},
        {"no area, through it", {-1, 1, 1}, {3, 1, 1}, {3, 1, 1}, true},
        {"just past a corner", {6.1f, 0, 0}, {0, 6.1f, 0}, {0, 0, 6.1f}, false},
    };
    const DV vMin;
    const DV vMax(2, 2, 2);
    const Corners box = MakeBox(vMin, vMax);
    for (const auto &test : cases) {
        // The bounds and the corners have to describe the same box.
        EXPECT_EQ(IntersectTriangleBox(&test.v0, &test.v1, &test.v2, &vMin, &vMax, box.data()),
                  test.bHit)
            << test.szName;
    }
}

TEST(Geometry, BoxAgainstBoxInEitherOrder) {
    const plat::Mat4 matTurn = plat::MatrixRotationY(-PI / 4);
    const struct {
        const char *szName;
        Corners other;
        bool bHit;
    } cases[] = {
        {"inside", MakeBox({0.5f, 0.5f, 0.5f}, {1, 1, 1}), true},
        {"piercing", MakeBox({-5, 0.5f, 0.5f}, {5, 1, 1}), true},
        {"face to face", MakeBox({2, 0, 0}, {4, 2, 2}), true},
        {"apart", MakeBox({2.1f, 0, 0}, {4, 2, 2}), false},
        {"turned, cutting an edge", MakeBox({2.7f, -1, -5}, {4, 3, 5}, matTurn), true},
        {"turned, clear of it", MakeBox({2.9f, -1, -5}, {4, 3, 5}, matTurn), false},
        {"flat, slicing", MakeBox({-5, 1, -5}, {5, 1, 5}), true},
        {"flat, above", MakeBox({-5, 3, -5}, {5, 3, 5}), false},
    };
    const Corners box = MakeBox({0, 0, 0}, {2, 2, 2});
    for (const auto &test : cases) {
        EXPECT_EQ(IntersectBoxes(box.data(), test.other.data()), test.bHit) << test.szName;
        EXPECT_EQ(IntersectBoxes(test.other.data(), box.data()), test.bHit) << test.szName;
    }
}

} // namespace
