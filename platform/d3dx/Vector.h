// platform/d3dx/Vector.h: vectors of two, three and four floats
#pragma once

#include <algorithm>
#include <cmath>

namespace plat {

// Plain value types with componentwise operators, and free functions for the products, lengths and
// blends built from them. Default construction gives zeros. Whatever needs no square root is
// constexpr; Length, and with it Distance and Normalize, is only inline. Equality compares the
// floats exactly, without a tolerance, so results of arithmetic seldom suit it.
struct Vec2 {
    constexpr Vec2() = default;
    constexpr Vec2(float fX, float fY) : x(fX), y(fY) {}

    constexpr bool operator==(const Vec2 &) const = default;

    float x = 0.0f;
    float y = 0.0f;
};

// Left-handed: +X is right, +Y up and +Z forward.
struct Vec3 {
    constexpr Vec3() = default;
    constexpr Vec3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    constexpr bool operator==(const Vec3 &) const = default;

    // Axis 0 is x, 1 is y and 2 is z.
    constexpr float operator[](int iAxis) const { return iAxis == 0 ? x : iAxis == 1 ? y : z; }
    // An index other than 0 or 1 gives z; nothing is checked.
    constexpr float &operator[](int iAxis) { return iAxis == 0 ? x : iAxis == 1 ? y : z; }

    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator+(const Vec3 &v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vec3 operator-(const Vec3 &v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr Vec3 operator*(float f) const { return {x * f, y * f, z * f}; }
    // The divisor must not be zero; Normalize tests its length before it comes here.
    constexpr Vec3 operator/(float f) const { return {x / f, y / f, z / f}; }

    // The sum is built in full before it is assigned, so v += v works.
    constexpr Vec3 &operator+=(const Vec3 &v) { return *this = *this + v; }
    constexpr Vec3 &operator-=(const Vec3 &v) { return *this = *this - v; }
    constexpr Vec3 &operator*=(float f) { return *this = *this * f; }
    constexpr Vec3 &operator/=(float f) { return *this = *this / f; }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A homogeneous point or a shader constant.
struct Vec4 {
    constexpr Vec4() = default;
    constexpr Vec4(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}
    // With w = 1 a matrix's translation moves the vector as a point, with w = 0 it does not.
    constexpr Vec4(const Vec3 &v, float fW) : x(v.x), y(v.y), z(v.z), w(fW) {}

    constexpr bool operator==(const Vec4 &) const = default;

    constexpr Vec4 operator+(const Vec4 &v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    constexpr Vec4 operator-(const Vec4 &v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
    constexpr Vec4 operator*(float f) const { return {x * f, y * f, z * f, w * f}; }

    // Drops w without dividing by it.
    constexpr Vec3 Xyz() const { return {x, y, z}; }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

inline constexpr Vec3 AXIS_X{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 AXIS_Y{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 AXIS_Z{0.0f, 0.0f, 1.0f};

constexpr Vec3 operator*(float f, const Vec3 &v) {
    return v * f;
}

constexpr float Dot(const Vec3 &vA, const Vec3 &vB) {
    return vA.x * vB.x + vA.y * vB.y + vA.z * vB.z;
}

// The order matters: Cross(AXIS_X, AXIS_Y) is AXIS_Z, and swapping the two gives -AXIS_Z.
constexpr Vec3 Cross(const Vec3 &vA, const Vec3 &vB) {
    return {vA.y * vB.z - vA.z * vB.y, vA.z * vB.x - vA.x * vB.z, vA.x * vB.y - vA.y * vB.x};
}

constexpr float LengthSq(const Vec3 &v) {
    return Dot(v, v);
}

inline float Length(const Vec3 &v) {
    return std::sqrt(LengthSq(v));
}

// Enough for comparing distances, and saves the square root.
constexpr float DistanceSq(const Vec3 &vA, const Vec3 &vB) {
    return LengthSq(vB - vA);
}

inline float Distance(const Vec3 &vA, const Vec3 &vB) {
    return Length(vB - vA);
}

// A zero vector stays zero.
inline Vec3 Normalize(const Vec3 &v) {
    // The test also turns a NaN length into a zero vector, as well as a vector so short that its
    // squares underflow to 0.
    const float fLength = Length(v);
    return fLength > 0.0f ? v / fLength : Vec3();
}

// fT is not clamped: values outside 0..1 extrapolate.
constexpr Vec3 Lerp(const Vec3 &vFrom, const Vec3 &vTo, float fT) {
    // At fT = 1 rounding can leave the result slightly off vTo.
    return vFrom + (vTo - vFrom) * fT;
}

// The smaller and the larger of each component: the corners of the box around two points.
constexpr Vec3 Minimize(const Vec3 &vA, const Vec3 &vB) {
    return {std::min(vA.x, vB.x), std::min(vA.y, vB.y), std::min(vA.z, vB.z)};
}

constexpr Vec3 Maximize(const Vec3 &vA, const Vec3 &vB) {
    return {std::max(vA.x, vB.x), std::max(vA.y, vB.y), std::max(vA.z, vB.z)};
}

} // namespace plat
