// platform/d3dx/Angle.h: angle constants and conversions; angles are radians unless named otherwise
#pragma once

#include <numbers>

namespace plat {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float TWO_PI = 2.0f * PI;
inline constexpr float HALF_PI = 0.5f * PI;

constexpr float ToRadians(float fDegrees) {
    return fDegrees * (PI / 180.0f);
}

constexpr float ToDegrees(float fRadians) {
    return fRadians * (180.0f / PI);
}

} // namespace plat
