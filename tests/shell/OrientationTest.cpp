/*
 * Checks that the axes, the matrix and the quaternion of EOrientation describe the same rotation
 * after each operation. A table applies one operation at a time to the same starting direction,
 * and ExpectAxes compares the three forms with the expected axes. The other tests cover null
 * arguments, directions without a usable right axis, quaternions that are not of unit length and
 * the range of the angles read back.
 */
#include "shell/Orientation.h"

#include "platform/d3dx/Angle.h"
#include "tests/support/MathMatchers.h"

namespace {

using plat::AXIS_X;
using plat::AXIS_Y;
using plat::AXIS_Z;
using plat::HALF_PI;
using plat::PI;

// Checks all three forms against the expected axes.
void ExpectAxes(const EOrientation &orientation, const DV &vForward, const DV &vUp, float fCorner) {
    // Right follows from the other two, so a case names only forward and up: Y cross Z gives X.
    const DV vRight = Cross(vUp, vForward);
    EXPECT_THAT(orientation.m_vForward, IsNear(vForward));
    EXPECT_THAT(orientation.m_vRight, IsNear(vRight));
    EXPECT_THAT(orientation.m_vUp, IsNear(vUp));

    plat::Mat4 matExpected({vRight, 0}, {vUp, 0}, {vForward, 0}, {0, 0, 0, 1});
    EXPECT_THAT(MatrixRotationQuaternion(orientation.m_Quaternion), IsNear(matExpected));
    // The corner tells how the matrix was made: 0 when built from a direction, 1 when built from
    // the quaternion. It is changed only after the quaternion has been compared, since its matrix
    // has 1 there in both cases.
    matExpected.m[3][3] = fCorner;
    EXPECT_THAT(orientation.m_Matrix, IsNear(matExpected));
}

// Pitch, yaw and roll as x, y and z.
DV GetAngles(const EOrientation &orientation) {
    DV vAngles;
    orientation.GetAngles(&vAngles.x, &vAngles.y, &vAngles.z);
    return vAngles;
}

TEST(Orientation, EveryOperationKeepsTheThreeFormsInStep) {
    // Static, so that the lambdas can use them without a capture and still convert to plain
    // function pointers. The slope has length 5 and must come out as (0, 0.6, 0.8); the hint is
    // not at right angles to Z, and only its X part may remain.
    static const DV vSlope(0, 3, 4);
    static const DV vUpHint(2, 0, 1);
    static const plat::Quat qQuarterRoll = QuatRotationAxis(AXIS_Z, HALF_PI);
    // For SlerpTo: the start is a yaw of 90 degrees and this is -126, or 234. The short way is 144
    // degrees, and 0.625 of it is 90, which ends at 180, looking along -Z.
    static const plat::Quat qLookLeft = QuatRotationAxis(AXIS_Y, -1.4f * HALF_PI);

    using O = EOrientation;
    // Some cases pass the object's own axes as arguments, so an operation must not overwrite its
    // input before it has read it.
    const struct {
        const char *szName;
        void (*Apply)(O &);
        DV vForward, vUp;
        float fCorner;
    } cases[] = {
        {"reset", [](O &o) { o = O(); }, AXIS_Z, AXIS_Y, 1},
        {"InitFromForward", [](O &o) { o.InitFromForward(&o.m_vRight); }, -AXIS_Z, AXIS_Y, 0},
        {"InitFromForward null", [](O &o) { o.InitFromForward(nullptr); }, AXIS_Z, AXIS_Y, 1},
        {"InitFromYawPitchRoll", [](O &o) { o.InitFromYawPitchRoll(0, HALF_PI, 0); }, -AXIS_Y,
         AXIS_Z, 1},
        {"SetYawPitchRoll", [](O &o) { o.SetYawPitchRoll(PI, 0, HALF_PI); }, -AXIS_Z, AXIS_X, 1},
        {"SetForward", [](O &o) { o.SetForward(&vSlope); }, {0, 0.6f, 0.8f}, {0, 0.8f, -0.6f}, 0},
        {"SetForwardUp", [](O &o) { o.SetForwardUp(&AXIS_Z, &vUpHint); }, AXIS_Z, AXIS_X, 0},
        {"own axes", [](O &o) { o.SetForwardUp(&o.m_vUp, &o.m_vForward); }, AXIS_Y, AXIS_X, 0},
        {"SetQuaternion", [](O &o) { o.SetQuaternion(&qQuarterRoll); }, AXIS_Z, -AXIS_X, 1},
        {"Multiply", [](O &o) { o.Multiply(&qQuarterRoll); }, AXIS_Y, -AXIS_X, 1},
        {"RotateAxis", [](O &o) { o.RotateAxis(&AXIS_X, HALF_PI); }, AXIS_X, AXIS_Z, 1},
        {"SlerpTo", [](O &o) { o.SlerpTo(&qLookLeft, 0.625f); }, -AXIS_Z, AXIS_Y, 1},
        {"UpdateFromQuaternion", [](O &o) { o.UpdateFromQuaternion(); }, AXIS_X, AXIS_Y, 1},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        EOrientation orientation;
        // Starts away from the identity, so that an operation that replaces the rotation differs
        // from one that adds to it.
        orientation.SetForward(&AXIS_X);
        test.Apply(orientation);
        ExpectAxes(orientation, test.vForward, test.vUp, test.fCorner);
    }
}

TEST(Orientation, NullArgumentsChangeNothing) {
    const EOrientation before = EOrientation().InitFromForward(&AXIS_X);
    EOrientation orientation = before;
    orientation.SetForward(nullptr);
    // One null of the two is enough to leave the orientation alone.
    orientation.SetForwardUp(&AXIS_Z, nullptr);
    orientation.SetForwardUp(nullptr, &AXIS_Z);
    orientation.SetQuaternion(nullptr);
    orientation.Multiply(nullptr);
    orientation.RotateAxis(nullptr, 1);
    orientation.SlerpTo(nullptr, 1);
    EXPECT_EQ(GetFloats(orientation), GetFloats(before));

    float fAngle = -1;
    // The same holds for the outputs: a single null one and none of the angles is written.
    orientation.GetAngles(&fAngle, &fAngle, nullptr);
    EXPECT_EQ(fAngle, -1);
}

TEST(Orientation, VerticalOrZeroDirectionLeavesZeroAxesAndAUsableQuaternion) {
    for (const DV &vDirection : {AXIS_Y, -AXIS_Y, DV()}) {
        EOrientation orientation;
        // A direction along the vertical, or of no length, has no right axis, so right and up
        // become zero while forward is kept.
        orientation.SetForward(&vDirection);
        EXPECT_EQ(orientation.m_vForward, vDirection);
        EXPECT_EQ(orientation.m_vRight, DV());
        EXPECT_EQ(orientation.m_vUp, DV());
        EXPECT_EQ(orientation.m_Matrix, plat::Mat4({}, {}, {vDirection, 0}, {}));
        EXPECT_EQ(GetAngles(orientation).y, 0);

        // The axis is the zero right vector, so nothing turns, but the axes are rebuilt from the
        // quaternion. A vertical forward survives this, and the zero direction becomes Z.
        orientation.RotateAxis(&orientation.m_vRight, 2);
        EXPECT_THAT(orientation.m_vForward, IsNear(vDirection == DV() ? AXIS_Z : vDirection));
    }
}

TEST(Orientation, QuaternionKeepsItsLengthWhileTheAxesAreNormalised) {
    const plat::Quat qLong(0, 1, 0, 2);
    EOrientation orientation;
    orientation.SetQuaternion(&qLong);
    EXPECT_EQ(orientation.m_Quaternion, qLong);
    // Worked from (0, 1, 0, 2) without normalising: 2 * 2 * 1 = 4 and 1 - 2 * 1 = -1. Only the
    // axes are brought to length 1.
    EXPECT_EQ(orientation.m_Matrix.Row(2), plat::Vec4(4, 0, -1, 0));
    EXPECT_THAT(orientation.m_vForward, IsNear(Normalize(DV(4, 0, -1))));
    EXPECT_THAT(orientation.m_vRight, IsNear(Normalize(DV(-1, 0, -4))));
}

TEST(Orientation, AllZeroValueComposesToTheIdentityAxes) {
    EOrientation orientation = EOrientation::Zero();
    EXPECT_THAT(GetFloats(orientation), testing::Each(0.0f));
    EXPECT_EQ(GetAngles(orientation), DV());

    orientation.RotateAxis(&AXIS_X, 1);
    // A zero quaternion stays zero through both calls, but its matrix is the identity, since the
    // diagonal is 1 minus products that are zero.
    orientation.SlerpTo(&orientation.m_Quaternion, 0.5f);
    EXPECT_EQ(orientation.m_Quaternion, plat::Quat(0, 0, 0, 0));
    ExpectAxes(orientation, AXIS_Z, AXIS_Y, 1);
}

TEST(Orientation, AnglesComeBackWithinOneTurn) {
    // Negative angles come back a full turn higher, so -1 returns as 5.283185. The tiny -1e-8 must
    // return as 0 and not as a whole turn.
    const struct {
        DV vSet, vExpected;
    } cases[] = {
        {{0.2f, 0.5f, 0.1f}, {0.2f, 0.5f, 0.1f}},
        {{1.2f, 2.5f, 4}, {1.2f, 2.5f, 4}},
        {{-1, 4, 2}, {5.283185f, 4, 2}},
        {{0.4f, -0.3f, -0.5f}, {0.4f, 5.983185f, 5.783185f}},
        {{0, -1e-8f, 0}, {0, 0, 0}},
        {{0, 0, PI}, {0, 0, PI}},
        {{HALF_PI, 0, 0}, {HALF_PI, 0, 0}},
    };
    for (const auto &[vSet, vExpected] : cases) {
        // The call takes yaw before pitch, while the vectors hold pitch in x and yaw in y.
        EXPECT_THAT(GetAngles(EOrientation().InitFromYawPitchRoll(vSet.y, vSet.x, vSet.z)),
                    IsNear(vExpected));
    }
}

} // namespace
