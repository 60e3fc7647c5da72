// tests/support/MathMatchers.h: EXPECT_THAT(value, IsNear(expected)) for the maths types
#pragma once

#include "platform/d3dx/Matrix.h"
#include "platform/d3dx/Quaternion.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>

// The floats that a vector, quaternion, plane, matrix or orientation consists of.
template <typename Value>
auto GetFloats(const Value &value) {
    return std::bit_cast<std::array<float, sizeof(Value) / sizeof(float)>>(value);
}

// Compares float by float; a NaN is near nothing.
template <typename Value>
testing::Matcher<const Value &> IsNear(const Value &expected, float fTolerance = 1e-5f) {
    return testing::ResultOf(
        &GetFloats<Value>, testing::Pointwise(testing::FloatNear(fTolerance), GetFloats(expected)));
}

// A quaternion and its negation are the same rotation.
inline testing::Matcher<const plat::Quat &> IsSameRotation(const plat::Quat &q) {
    return testing::AnyOf(IsNear(q), IsNear(plat::Quat(-q.x, -q.y, -q.z, -q.w)));
}
