// Positions and rotations compared within a tolerance, as gtest assertions that print both sides
// when they differ.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Math.h"

namespace gf::test {

// Positions within `tolerance` metres (a thousandth by default).
inline ::testing::AssertionResult Near(const platform::Vec3& actual, const platform::Vec3& expected,
                                       float tolerance = 1e-3f) {
    if (glm::length(actual - expected) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Rotations by the angle between them, within a tenth of a degree.
inline ::testing::AssertionResult Near(const platform::Quat& actual,
                                       const platform::Quat& expected) {
    const float angle =
        glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(actual, expected)))));
    if (angle < 0.1f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace gf::test
