// platform/d3dx/Quaternion.h: rotations as quaternions
#pragma once

#include "platform/d3dx/Vector.h"

namespace plat {

struct Mat4;

// The identity by default. No operation renormalises its result.
struct Quat {
    constexpr Quat() = default;
    constexpr Quat(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}

    constexpr bool operator==(const Quat &) const = default;

    // This rotation followed by qNext: the order of matrices, the reverse of Hamilton's product.
    Quat operator*(const Quat &qNext) const;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// Clockwise when seen from the tip of the axis. The axis may have any length; a zero axis gives
// the identity.
Quat QuatRotationAxis(const Vec3 &vAxis, float fAngle);

// Roll about Z first, then pitch about X, then yaw about Y.
Quat QuatRotationYawPitchRoll(float fYaw, float fPitch, float fRoll);

// The upper 3 x 3 of the matrix must be a pure rotation; the rest is ignored.
Quat QuatRotationMatrix(const Mat4 &mat);

// Turns at a constant rate along the shorter arc, so fT = 1 may give the negated qTo, which is the
// same rotation.
Quat QuatSlerp(const Quat &qFrom, const Quat &qTo, float fT);

} // namespace plat
