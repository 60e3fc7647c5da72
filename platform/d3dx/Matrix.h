// platform/d3dx/Matrix.h: 4 x 4 matrices for row vectors in left-handed space
#pragma once

#include "platform/d3dx/Vector.h"

#include <optional>

namespace plat {

struct Plane;
struct Quat;

// The identity by default. A point p becomes p * M, so rows 0 to 2 are the images of the three
// axes, row 3 is the translation, and A * B applies A first.
struct Mat4 {
    constexpr Mat4() : Mat4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}) {}
    constexpr Mat4(const Vec4 &vRow0, const Vec4 &vRow1, const Vec4 &vRow2, const Vec4 &vRow3)
        : m{{vRow0.x, vRow0.y, vRow0.z, vRow0.w},
            {vRow1.x, vRow1.y, vRow1.z, vRow1.w},
            {vRow2.x, vRow2.y, vRow2.z, vRow2.w},
            {vRow3.x, vRow3.y, vRow3.z, vRow3.w}} {}

    static constexpr Mat4 Zero() { return {Vec4(), Vec4(), Vec4(), Vec4()}; }

    constexpr bool operator==(const Mat4 &) const = default;

    Mat4 operator*(const Mat4 &matNext) const;
    Mat4 &operator*=(const Mat4 &matNext) { return *this = *this * matNext; }

    constexpr Vec4 Row(int iRow) const { return {m[iRow][0], m[iRow][1], m[iRow][2], m[iRow][3]}; }

    float m[4][4]; // [row][column]
};

constexpr Vec4 operator*(const Vec4 &v, const Mat4 &mat) {
    return mat.Row(0) * v.x + mat.Row(1) * v.y + mat.Row(2) * v.z + mat.Row(3) * v.w;
}

// Transforms a direction: no translation, and the result is not normalised.
constexpr Vec3 TransformNormal(const Vec3 &v, const Mat4 &mat) {
    return (mat.Row(0) * v.x + mat.Row(1) * v.y + mat.Row(2) * v.z).Xyz();
}

// Transforms a point by a matrix that does not project: the fourth column is ignored.
constexpr Vec3 TransformAffine(const Vec3 &v, const Mat4 &mat) {
    return (Vec4(v, 1.0f) * mat).Xyz();
}

// Transforms a point and divides it by the resulting w; with a w of 0 it is left undivided.
constexpr Vec3 TransformCoord(const Vec3 &v, const Mat4 &mat) {
    const Vec4 vResult = Vec4(v, 1.0f) * mat;
    return vResult.w != 0.0f ? vResult.Xyz() / vResult.w : vResult.Xyz();
}

Mat4 MatrixTranspose(const Mat4 &mat);

// Nothing for a singular matrix.
std::optional<Mat4> MatrixInverse(const Mat4 &mat);

Mat4 MatrixScaling(const Vec3 &vScale);
Mat4 MatrixTranslation(const Vec3 &vOffset);

// Positive angles turn +Y toward +Z (about X), +Z toward +X (about Y) and +X toward +Y (about Z).
Mat4 MatrixRotationX(float fAngle);
Mat4 MatrixRotationY(float fAngle);
Mat4 MatrixRotationZ(float fAngle);

// The axis may have any length; a zero axis gives the identity.
Mat4 MatrixRotationAxis(const Vec3 &vAxis, float fAngle);

// Roll about Z first, then pitch about X, then yaw about Y.
Mat4 MatrixRotationYawPitchRoll(float fYaw, float fPitch, float fRoll);

// The quaternion is used as it is, not normalised; the zero quaternion gives the identity.
Mat4 MatrixRotationQuaternion(const Quat &q);

// Scales, then rotates, then translates.
Mat4 MatrixTransformation(const Vec3 &vScale, const Quat &qRotation, const Vec3 &vTranslation);

// Mirrors in a plane, whose normal may have any length.
Mat4 MatrixReflect(const Plane &plane);

// A view matrix. Looking along vUp, or at the eye itself, gives a finite but singular one.
Mat4 MatrixLookAtLH(const Vec3 &vEye, const Vec3 &vAt, const Vec3 &vUp);

// Both projections map the depths fNear..fFar to 0..1. fAspect is width / height.
Mat4 MatrixPerspectiveFovLH(float fFovY, float fAspect, float fNear, float fFar);
Mat4 MatrixOrthoLH(float fWidth, float fHeight, float fNear, float fFar);

} // namespace plat
