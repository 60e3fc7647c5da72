/*
 * Checks the vector, matrix, plane and quaternion functions against results worked out by hand, or
 * against a second way of computing the same thing. The tests share no state. Together they pin
 * the conventions the library relies on: vectors are rows, the left factor of a product applies
 * first, and axes are left-handed.
 */
#include "platform/d3dx/Angle.h"
#include "platform/d3dx/Matrix.h"
#include "platform/d3dx/Plane.h"
#include "platform/d3dx/Quaternion.h"
#include "tests/support/MathMatchers.h"

namespace plat {
namespace {

TEST(Vector, WorkedExamples) {
    EXPECT_EQ(Cross({1, 2, 3}, {4, 5, 7}), Vec3(-1, 5, -3));
    EXPECT_EQ(Dot({1, 2, 3}, {4, 5, 7}), 35.0f);
    EXPECT_EQ(Distance({1, 1, 1}, {3, 4, 7}), 7.0f);
    EXPECT_EQ(Lerp({1, 2, 3}, {5, 2, -1}, 0.25f), Vec3(2, 2, 2));
    EXPECT_EQ(Minimize({1, 5, 3}, {4, 2, -3}), Vec3(1, 2, -3));
    EXPECT_EQ(Maximize({1, 5, 3}, {4, 2, -3}), Vec3(4, 5, 3));
    EXPECT_THAT(Normalize({0, -3, 4}), IsNear(Vec3(0, -0.6f, 0.8f)));
    // A zero vector has no direction, so it comes back unchanged instead of being divided by its
    // length of 0.
    EXPECT_EQ(Normalize(Vec3()), Vec3());
}

TEST(Matrix, LookAtAndProjectionsHaveTheirHandComputedValues) {
    // The view direction (3, 0, 4) has length 5, giving the third column (0.6, 0, 0.8). The last
    // row holds the negated dot products of the eye with the axes, such as -(0.6 + 2.4) = -3.
    EXPECT_THAT(
        MatrixLookAtLH({1, 2, 3}, {4, 2, 7}, {0, 5, 0}),
        IsNear(Mat4({0.8f, 0, 0.6f, 0}, {0, 1, 0, 0}, {-0.6f, 0, 0.8f, 0}, {1, -2, -3, 1})));
    // cot(30°) = 1.732051 scales y, and the aspect ratio of 2 halves it for x. Depth uses 10 / (10
    // - 2) = 1.25 and -2 * 1.25 = -2.5.
    EXPECT_THAT(MatrixPerspectiveFovLH(ToRadians(60), 2, 2, 10),
                IsNear(Mat4({0.866025f, 0, 0, 0}, {0, 1.732051f, 0, 0}, {0, 0, 1.25f, 1},
                            {0, 0, -2.5f, 0})));
    EXPECT_THAT(MatrixOrthoLH(8, 4, 1, 11),
                IsNear(Mat4({0.25f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.1f, 0}, {0, 0, -0.1f, 1})));

    // Looking straight down with Y as up leaves no sideways axis, as the cross product is zero.
    // The matrix is singular.
    EXPECT_FALSE(MatrixInverse(MatrixLookAtLH({0, 9, 0}, Vec3(), AXIS_Y)));
}

TEST(Matrix, PointGoesThroughWorldViewAndProjection) {
    // Scaling gives (2, 3, 4), the quarter turn (4, 3, -2) and the move (14, 3, -2).
    const Mat4 matWorld =
        MatrixTransformation({2, 3, 4}, QuatRotationAxis(AXIS_Y, HALF_PI), {10, 0, 0});
    const Mat4 matView = MatrixLookAtLH({9, 1, 0}, {20, 1, 0}, AXIS_Y);
    const Mat4 matAll = matWorld * matView * MatrixPerspectiveFovLH(HALF_PI, 2, 1, 101);

    const Vec3 vPoint(1, 1, 1);
    EXPECT_THAT(TransformAffine(vPoint, matWorld), IsNear(Vec3(14, 3, -2)));
    EXPECT_THAT(TransformNormal(vPoint, matWorld), IsNear(Vec3(4, 3, -2)));
    EXPECT_THAT(TransformCoord(vPoint, matWorld * matView), IsNear(Vec3(2, 2, 5)));
    // Depth becomes 5 * 1.01 - 1.01 = 4.04, and w keeps the view depth 5 that TransformCoord
    // divides by.
    EXPECT_THAT(Vec4(vPoint, 1) * matAll, IsNear(Vec4(1, 2, 4.04f, 5)));
    EXPECT_THAT(TransformCoord(vPoint, matAll), IsNear(Vec3(0.2f, 0.4f, 0.808f)));
}

TEST(Matrix, PointInThePlaneOfTheEyeProjectsToFiniteNumbers) {
    // At view depth 0 w is 0, so the result must stay undivided.
    EXPECT_THAT(TransformCoord({2, 3, 0}, MatrixPerspectiveFovLH(HALF_PI, 1, 1, 2)),
                IsNear(Vec3(2, 3, -2)));
}

TEST(Matrix, RotationsTurnTheLeftHandedWayAndProductsApplyLeftFirst) {
    const struct {
        const char *szName;
        Mat4 mat;
        Vec3 vExpected;
    } cases[] = {
        {"about X", MatrixRotationX(HALF_PI), {1, -3, 2}},
        {"about Y", MatrixRotationY(HALF_PI), {3, 2, -1}},
        {"about Z", MatrixRotationZ(HALF_PI), {-2, 1, 3}},
        {"about a long diagonal", MatrixRotationAxis({5, 5, 5}, TWO_PI / 3), {3, 1, 2}},
        {"about no axis", MatrixRotationAxis(Vec3(), 1), {1, 2, 3}},
        {"zero quaternion", MatrixRotationQuaternion({0, 0, 0, 0}), {1, 2, 3}},
        {"roll, pitch, yaw", MatrixRotationYawPitchRoll(PI, HALF_PI, -HALF_PI), {-2, -3, 1}},
        {"scale, move", MatrixScaling({2, 3, 4}) * MatrixTranslation({1, 1, 1}), {3, 7, 13}},
        {"move, scale", MatrixTranslation({1, 1, 1}) * MatrixScaling({2, 3, 4}), {4, 9, 16}},
    };
    for (const auto &test : cases) {
        // Roll, pitch, yaw, for example, takes (1, 2, 3) to (2, -1, 3), then (2, -3, -1), then
        // (-2, -3, 1).
        EXPECT_THAT(TransformCoord({1, 2, 3}, test.mat), IsNear(test.vExpected)) << test.szName;
    }
}

TEST(Matrix, InverseUndoesAnyRegularMatrix) {
    const Mat4 matrices[] = {
        {{2, -1, 3, 5}, {1, 3, -2, 4}, {3, 1, -1, -2}, {-4, 2, 7, 1}},
        MatrixPerspectiveFovLH(1, 1.5f, 0.5f, 100),
        MatrixTransformation({0.001f, 0.002f, 0.001f}, QuatRotationAxis({1, 2, 3}, 1), Vec3()),
    };
    for (const Mat4 &mat : matrices) {
        // A missing inverse becomes the zero matrix, which fails the comparison without reading an
        // empty optional.
        EXPECT_THAT(mat * MatrixInverse(mat).value_or(Mat4::Zero()), IsNear(Mat4()));
    }
    EXPECT_FALSE(MatrixInverse(MatrixScaling({1, 0, 1})));
}

TEST(Plane, IsBuiltFromPointsAndMirrorsThem) {
    const Plane water = PlaneFromPoints({5, 3, 5}, {69, 3, 5}, {5, 3, 69});
    EXPECT_THAT(water, IsNear(Plane{{0, -1, 0}, 3}));
    EXPECT_THAT(TransformCoord({1, 10, 2}, MatrixReflect(water)), IsNear(Vec3(1, -4, 2)));
    // The plane's normal has length 5, so it must be normalised to (0.6, 0.8, 0) with distance -5.
    // The mirrored point then moves 10 along it.
    EXPECT_THAT(TransformCoord({0, 0, 7}, MatrixReflect({{3, 4, 0}, -25})), IsNear(Vec3(6, 8, 7)));

    // Points on one line span no plane, and mirroring in the result must change nothing.
    const Plane none = PlaneFromPoints(Vec3(), AXIS_X, AXIS_X * 2);
    EXPECT_EQ(MatrixReflect(none), Mat4());
}

TEST(Quaternion, ProductAppliesItsLeftFactorFirst) {
    const Quat qPitch = QuatRotationAxis(AXIS_X, HALF_PI);
    const Quat qYaw = QuatRotationAxis(AXIS_Y, HALF_PI);
    // The sign of z tells the order: the reverse product would have +0.5 there.
    EXPECT_THAT(qPitch * qYaw, IsNear(Quat(0.5f, 0.5f, -0.5f, 0.5f)));
    EXPECT_THAT(MatrixRotationQuaternion(qYaw * qPitch),
                IsNear(MatrixRotationY(HALF_PI) * MatrixRotationX(HALF_PI)));
}

// Near a half turn each axis makes a different component the largest.
TEST(Quaternion, SurvivesTheRoundTripThroughAMatrix) {
    for (const Vec3 &vAxis : {AXIS_X, AXIS_Y, AXIS_Z, {3, 1, -2}, {1, -3, 2}, {-2, 1, 3}}) {
        for (const float fAngle : {0.0f, 0.7f, -2.0f, 2.9f, PI, 4.0f}) {
            const Quat q = QuatRotationAxis(vAxis, fAngle);
            EXPECT_THAT(QuatRotationMatrix(MatrixRotationQuaternion(q)), IsSameRotation(q));
        }
    }
}

TEST(Quaternion, SlerpTurnsEvenlyAlongTheShorterArc) {
    // From 10 to 350 the short way is 20 degrees through 0. 30 to 390 is the same rotation with
    // the opposite quaternion sign, and equal ends leave no arc to divide by.
    const struct {
        float fFrom, fTo, fT, fExpected;
    } cases[] = {
        {20, 140, 0, 20},   {20, 140, 0.25f, 50}, {20, 140, 0.5f, 80}, {20, 140, 1, 140},
        {10, 350, 0.5f, 0}, {30, 30, 0.3f, 30},   {30, 390, 0.5f, 30}, {0, 0.5f, 0.2f, 0.1f},
    };
    const auto Turn = [](float fDegrees) {
        return QuatRotationAxis({1, 2, 3}, ToRadians(fDegrees));
    };
    for (const auto &test : cases) {
        EXPECT_THAT(QuatSlerp(Turn(test.fFrom), Turn(test.fTo), test.fT),
                    IsNear(Turn(test.fExpected)))
            << test.fFrom << " to " << test.fTo << " at " << test.fT;
    }
}

} // namespace
} // namespace plat
