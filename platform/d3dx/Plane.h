// platform/d3dx/Plane.h: a plane in space
#pragma once

#include "platform/d3dx/Vector.h"

namespace plat {

// The points p with Dot(vNormal, p) + d == 0.
struct Plane {
    Vec3 vNormal;
    float d = 0.0f;
};

// The unit normal faces the side from which the three points run clockwise. Points on one line
// give the zero plane.
inline Plane PlaneFromPoints(const Vec3 &vA, const Vec3 &vB, const Vec3 &vC) {
    const Vec3 vNormal = Normalize(Cross(vB - vA, vC - vA));
    return {vNormal, -Dot(vNormal, vA)};
}

// The same plane with a unit normal; the zero plane when it has no normal.
inline Plane PlaneNormalize(const Plane &plane) {
    const float fLength = Length(plane.vNormal);
    return fLength > 0.0f ? Plane{plane.vNormal / fLength, plane.d / fLength} : Plane();
}

} // namespace plat
