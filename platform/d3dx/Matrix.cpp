/*
 * Builds and combines 4 x 4 matrices for row vectors, so in a product the left matrix acts first.
 * The affine builders hand three axis images and an origin to one helper, which fills in the
 * fourth column. Rotations about an axis or by yaw, pitch and roll become quaternions first, so a
 * single function holds the rotation formula. Nothing is kept between calls, and a matrix that
 * can't be inverted gives an empty optional.
 */
#include "platform/d3dx/Matrix.h"

#include "platform/d3dx/Plane.h"
#include "platform/d3dx/Quaternion.h"

#include <cmath>

namespace plat {

namespace {

Mat4 MakeAffine(const Vec3 &vRight, const Vec3 &vUp, const Vec3 &vForward, const Vec3 &vOrigin) {
    return {{vRight, 0.0f}, {vUp, 0.0f}, {vForward, 0.0f}, {vOrigin, 1.0f}};
}

} // namespace

Mat4 Mat4::operator*(const Mat4 &matNext) const {
    return {Row(0) * matNext, Row(1) * matNext, Row(2) * matNext, Row(3) * matNext};
}

Mat4 MatrixTranspose(const Mat4 &mat) {
    const auto Column = [&mat](int i) {
        return Vec4(mat.m[0][i], mat.m[1][i], mat.m[2][i], mat.m[3][i]);
    };
    return {Column(0), Column(1), Column(2), Column(3)};
}

// Laplace expansion by the 2 x 2 minors of the upper and of the lower pair of rows; each pair's six
// minors are held as two vectors.
std::optional<Mat4> MatrixInverse(const Mat4 &mat) {
    const Vec4 vA = mat.Row(0);
    const Vec4 vB = mat.Row(1);
    const Vec4 vC = mat.Row(2);
    const Vec4 vD = mat.Row(3);

    const Vec3 vUpperCross = Cross(vA.Xyz(), vB.Xyz());
    const Vec3 vLowerCross = Cross(vC.Xyz(), vD.Xyz());
    const Vec3 vUpperW = vA.Xyz() * vB.w - vB.Xyz() * vA.w;
    const Vec3 vLowerW = vC.Xyz() * vD.w - vD.Xyz() * vC.w;

    // The minors pair up into the determinant: a uniform scaling by 2 has the upper cross (0, 0,
    // 4) and the lower w part (0, 0, 2), hence 8. Zero, subnormal, infinite and NaN results are
    // refused before the division below.
    const float fDeterminant = Dot(vUpperCross, vLowerW) + Dot(vLowerCross, vUpperW);
    if (!std::isnormal(fDeterminant)) {
        return std::nullopt;
    }

    // The cofactors of one row come from its partner in the same pair and the minors of the other
    // pair. The signs alternate through fScale, and the transpose then makes the inverse of them.
    const auto Cofactors = [](const Vec4 &vRow, const Vec3 &vCross, const Vec3 &vW) {
        return Vec4(Cross(vRow.Xyz(), vW) + vCross * vRow.w, -Dot(vRow.Xyz(), vCross));
    };
    const float fScale = 1.0f / fDeterminant;
    return MatrixTranspose({Cofactors(vB, vLowerCross, vLowerW) * fScale,
                            Cofactors(vA, vLowerCross, vLowerW) * -fScale,
                            Cofactors(vD, vUpperCross, vUpperW) * fScale,
                            Cofactors(vC, vUpperCross, vUpperW) * -fScale});
}

Mat4 MatrixScaling(const Vec3 &vScale) {
    return MakeAffine({vScale.x, 0, 0}, {0, vScale.y, 0}, {0, 0, vScale.z}, Vec3());
}

Mat4 MatrixTranslation(const Vec3 &vOffset) {
    return MakeAffine(AXIS_X, AXIS_Y, AXIS_Z, vOffset);
}

Mat4 MatrixRotationX(float fAngle) {
    return MatrixRotationAxis(AXIS_X, fAngle);
}

Mat4 MatrixRotationY(float fAngle) {
    return MatrixRotationAxis(AXIS_Y, fAngle);
}

Mat4 MatrixRotationZ(float fAngle) {
    return MatrixRotationAxis(AXIS_Z, fAngle);
}

Mat4 MatrixRotationAxis(const Vec3 &vAxis, float fAngle) {
    return MatrixRotationQuaternion(QuatRotationAxis(vAxis, fAngle));
}

Mat4 MatrixRotationYawPitchRoll(float fYaw, float fPitch, float fRoll) {
    return MatrixRotationQuaternion(QuatRotationYawPitchRoll(fYaw, fPitch, fRoll));
}

Mat4 MatrixRotationQuaternion(const Quat &q) {
    const auto [x, y, z, w] = q;
    return MakeAffine({1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                      {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                      {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}, Vec3());
}

Mat4 MatrixTransformation(const Vec3 &vScale, const Quat &qRotation, const Vec3 &vTranslation) {
    const Mat4 matRotation = MatrixRotationQuaternion(qRotation);
    // Scaling the rows of the rotation equals multiplying by a scaling matrix on the left, so the
    // scale acts along the axes before they are turned.
    return MakeAffine(matRotation.Row(0).Xyz() * vScale.x, matRotation.Row(1).Xyz() * vScale.y,
                      matRotation.Row(2).Xyz() * vScale.z, vTranslation);
}

Mat4 MatrixReflect(const Plane &plane) {
    const auto [vNormal, fOffset] = PlaneNormalize(plane);
    // A point p goes to p - 2 (n . p + d) n, which needs the unit normal. With normal (0, 1, 0)
    // and offset -3, row 3 is (0, 6, 0), so a height of 5 becomes -5 + 6 = 1.
    const Vec3 vStep = vNormal * -2.0f;
    return MakeAffine(AXIS_X + vStep * vNormal.x, AXIS_Y + vStep * vNormal.y,
                      AXIS_Z + vStep * vNormal.z, vStep * fOffset);
}

Mat4 MatrixLookAtLH(const Vec3 &vEye, const Vec3 &vAt, const Vec3 &vUp) {
    const Vec3 vViewZ = Normalize(vAt - vEye);
    const Vec3 vViewX = Normalize(Cross(vUp, vViewZ));
    const Vec3 vViewY = Cross(vViewZ, vViewX);
    // The view axes have to stand in the columns, so they are written as rows and transposed. The
    // fourth entries bring the eye to the origin.
    return MatrixTranspose({{vViewX, -Dot(vViewX, vEye)},
                            {vViewY, -Dot(vViewY, vEye)},
                            {vViewZ, -Dot(vViewZ, vEye)},
                            {0, 0, 0, 1}});
}

Mat4 MatrixPerspectiveFovLH(float fFovY, float fAspect, float fNear, float fFar) {
    const float fScaleY = 1.0f / std::tan(0.5f * fFovY);
    // The 1 in row 2 puts the view depth into w. With fNear 1 and fFar 101 the scale is 1.01:
    // depth 1 gives 0, and depth 101 gives (102.01 - 1.01) / 101 = 1. The two distances must
    // differ.
    const float fScaleZ = fFar / (fFar - fNear);
    return {{fScaleY / fAspect, 0, 0, 0},
            {0, fScaleY, 0, 0},
            {0, 0, fScaleZ, 1},
            {0, 0, -fNear * fScaleZ, 0}};
}

Mat4 MatrixOrthoLH(float fWidth, float fHeight, float fNear, float fFar) {
    const float fScaleZ = 1.0f / (fFar - fNear);
    return MakeAffine({2.0f / fWidth, 0, 0}, {0, 2.0f / fHeight, 0}, {0, 0, fScaleZ},
                      {0, 0, -fNear * fScaleZ});
}

} // namespace plat
