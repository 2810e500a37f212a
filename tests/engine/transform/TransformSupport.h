#pragma once
// Comparisons for the transform tests. Expected values are worked out by hand from the space
// conventions: left-handed, +Y up, +Z forward, +X right; +90 about +Y turns +Z to +X and +X to -Z;
// +90 about +X turns +Z to -Y and +Y to +Z; +90 about +Z turns +X to +Y.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

namespace transformtest {

using engine::Quat;
using engine::Vec3;

inline constexpr float kTol = 1e-4f;

inline const Vec3 kX{1, 0, 0};
inline const Vec3 kY{0, 1, 0};
inline const Vec3 kZ{0, 0, 1};

inline ::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tol = kTol) {
  if (glm::length(actual - expected) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace transformtest
