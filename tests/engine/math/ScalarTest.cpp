// Scalar and vector helpers: wrapping, interpolation, stepping and comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Math.h"

namespace engine::math {
namespace {

// Absolute, so it suits the small values used here; the angle tests allow 1e-3 because degrees run
// into the hundreds.
constexpr float kScalarTol = 1e-5f;

// Three inputs whose meaning each test sets for itself. Tests of two-argument functions leave c at
// 0 and do not read it.
struct Case3 {
  float a, b, c;
  float expected;
};

// --- Angle wrapping -----------------------------------------------------------------------------

class DeltaAngleTest : public ::testing::TestWithParam<Case3> {};

TEST_P(DeltaAngleTest, ShortestSignedDifference) {
  const auto& c = GetParam();
  const float d = DeltaAngle(c.a, c.b);
  EXPECT_NEAR(d, c.expected, 1e-3f);
  // The range is open at -180 and closed at 180, so a half turn has a single answer: both 180 and
  // -180 from 0 give 180.
  EXPECT_GT(d, -180.0f);
  EXPECT_LE(d, 180.0f);
}

// From 350 to 10 the raw difference is -340, and adding a turn gives 20. From 0 to 190 it is 190 -
// 360 = -170, the shorter way back.
INSTANTIATE_TEST_SUITE_P(Math, DeltaAngleTest,
                         ::testing::Values(Case3{350, 10, 0, 20}, Case3{10, 350, 0, -20}, Case3{0, 0, 0, 0},
                                           Case3{0, 90, 0, 90}, Case3{0, 180, 0, 180}, Case3{0, -180, 0, 180},
                                           Case3{0, 190, 0, -170}, Case3{720, 30, 0, 30},
                                           Case3{-370, 0, 0, 10}, Case3{45, -45, 0, -90},
                                           Case3{-179, 179, 0, -2}));

class LerpAngleTest : public ::testing::TestWithParam<Case3> {};

TEST_P(LerpAngleTest, GoesTheShortWayRound) {
  const auto& c = GetParam();
  // Any equivalent angle is right; compare by difference.
  EXPECT_NEAR(DeltaAngle(LerpAngle(c.a, c.b, c.c), c.expected), 0.0f, 1e-3f);
}

// The third value is t. From 0 to 270 the short way is -90, so halfway is -45, the same as 315. A
// t of 2 or -1 is clamped to the end or the start.
INSTANTIATE_TEST_SUITE_P(Math, LerpAngleTest,
                         ::testing::Values(Case3{350, 10, 0.5f, 0}, Case3{350, 10, 0.25f, 355},
                                           Case3{10, 350, 0.5f, 0}, Case3{0, 90, 0.5f, 45},
                                           Case3{0, 270, 0.5f, 315}, Case3{350, 10, 2, 10},
                                           Case3{350, 10, -1, 350}));

TEST(MathLerpAngle, StartsFromTheGivenAngle) {
  // Small steps from a are continuous with a, not a re-wrapped value.
  EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360.0f, 1e-3f);
  // The result continues from the first angle: -10 + 0.5 x 20 = 0, while the equivalent start of
  // 350 above gives 360. Wrapping the result would make a smoothly moving angle jump by a full
  // turn.
  EXPECT_NEAR(LerpAngle(-10, 10, 0.5f), 0.0f, 1e-3f);
}

class RepeatTest : public ::testing::TestWithParam<Case3> {};

TEST_P(RepeatTest, WrapsIntoZeroToLength) {
  const auto& c = GetParam();
  const float r = Repeat(c.a, c.b);
  EXPECT_NEAR(r, c.expected, kScalarTol);
  EXPECT_GE(r, 0.0f);
  // Strictly below the length: a whole multiple wraps to 0, so 2 over a length of 2 gives 0.
  EXPECT_LT(r, c.b);
}

// Negative inputs wrap upwards, so -7 with length 3 is -7 + 9 = 2 and not -1. In the last row
// -1e-9 + 360 rounds to exactly 360 in float, which would break the upper bound unless it is
// brought back to 0.
INSTANTIATE_TEST_SUITE_P(Math, RepeatTest,
                         ::testing::Values(Case3{0, 2, 0, 0}, Case3{1.5f, 2, 0, 1.5f},
                                           Case3{5.5f, 2, 0, 1.5f}, Case3{2, 2, 0, 0}, Case3{4, 2, 0, 0},
                                           Case3{-0.5f, 2, 0, 1.5f}, Case3{-2, 2, 0, 0}, Case3{-7, 3, 0, 2},
                                           Case3{370, 360, 0, 10}, Case3{-10, 360, 0, 350},
                                           Case3{-1e-9f, 360, 0, 0}));

class PingPongTest : public ::testing::TestWithParam<Case3> {};

TEST_P(PingPongTest, BouncesBetweenZeroAndLength) {
  const auto& c = GetParam();
  EXPECT_NEAR(PingPong(c.a, c.b), c.expected, kScalarTol);
  // Symmetric in t.
  EXPECT_NEAR(PingPong(-c.a, c.b), c.expected, kScalarTol);
}

// The pattern repeats every two lengths. For 7 with length 2, 7 - 4 = 3 lies on the way back,
// giving 4 - 3 = 1.
INSTANTIATE_TEST_SUITE_P(Math, PingPongTest,
                         ::testing::Values(Case3{0, 1, 0, 0}, Case3{0.5f, 1, 0, 0.5f}, Case3{1, 1, 0, 1},
                                           Case3{1.5f, 1, 0, 0.5f}, Case3{2, 1, 0, 0},
                                           Case3{2.25f, 1, 0, 0.25f}, Case3{3, 2, 0, 1}, Case3{7, 2, 0, 1},
                                           Case3{5.5f, 2, 0, 1.5f}));

// --- Interpolation and stepping -----------------------------------------------------------------

class LerpTest : public ::testing::TestWithParam<Case3> {};

TEST_P(LerpTest, ClampsT) {
  const auto& c = GetParam();
  EXPECT_NEAR(Lerp(c.a, c.b, c.c), c.expected, kScalarTol);
  // One vector call covers three cases with the same t: x repeats the scalar case, y runs from 0
  // to 1 and so exposes the clamped t itself, and z mirrors x.
  const Vec3 v = Lerp(Vec3(c.a, 0, -c.a), Vec3(c.b, 1, -c.b), c.c);
  EXPECT_NEAR(v.x, c.expected, kScalarTol);
  EXPECT_NEAR(v.y, Clamp01(c.c), kScalarTol);
  EXPECT_NEAR(v.z, -c.expected, kScalarTol);
}

INSTANTIATE_TEST_SUITE_P(Math, LerpTest,
                         ::testing::Values(Case3{0, 10, 0, 0}, Case3{0, 10, 1, 10}, Case3{2, 4, 0.25f, 2.5f},
                                           Case3{10, 0, 0.3f, 7}, Case3{0, 10, -1, 0}, Case3{0, 10, 2, 10}));

class InverseLerpTest : public ::testing::TestWithParam<Case3> {};

TEST_P(InverseLerpTest, ClampedFraction) {
  const auto& c = GetParam();
  EXPECT_NEAR(InverseLerp(c.a, c.b, c.c), c.expected, kScalarTol);
}

// The third value is the position to locate. Descending ranges work too: (2.5 - 10) / (0 - 10) =
// 0.75. Equal ends would divide by zero and must give 0.
INSTANTIATE_TEST_SUITE_P(Math, InverseLerpTest,
                         ::testing::Values(Case3{0, 10, 5, 0.5f}, Case3{10, 0, 2.5f, 0.75f},
                                           Case3{0, 10, -5, 0}, Case3{0, 10, 15, 1}, Case3{-4, 4, 2, 0.75f},
                                           Case3{3, 3, 3, 0}));

class MoveTowardsTest : public ::testing::TestWithParam<Case3> {};

TEST_P(MoveTowardsTest, StepsWithoutOvershoot) {
  const auto& c = GetParam();
  EXPECT_NEAR(MoveTowards(c.a, c.b, c.c), c.expected, kScalarTol);
}

// The third value is the largest step, given as a positive size whichever way the target lies: 5
// towards -5 by 2 gives 3.
INSTANTIATE_TEST_SUITE_P(Math, MoveTowardsTest,
                         ::testing::Values(Case3{0, 10, 3, 3}, Case3{0, 10, 20, 10}, Case3{5, -5, 2, 3},
                                           Case3{1, 1, 0, 1}, Case3{0, 10, 10, 10},
                                           Case3{-3, -1, 0.5f, -2.5f}));

TEST(MathMoveTowards, VectorStepsAlongTheLine) {
  const Vec3 target(3, 4, 0);  // length 5
  // Half of the length 5 is covered, so each part is halved: (1.5, 2, 0). Stepping each axis by
  // 2.5 on its own would leave the line.
  const Vec3 step = MoveTowards(Vec3(0), target, 2.5f);
  EXPECT_NEAR(step.x, 1.5f, kScalarTol);
  EXPECT_NEAR(step.y, 2.0f, kScalarTol);
  EXPECT_NEAR(step.z, 0.0f, kScalarTol);
  // Compared exactly: once the step covers the distance, the target itself must come back, so
  // callers can test for arrival with ==.
  EXPECT_EQ(MoveTowards(Vec3(0), target, 5.0f), target);
  EXPECT_EQ(MoveTowards(Vec3(0), target, 10.0f), target);
  // At zero distance there is no direction to normalise.
  EXPECT_EQ(MoveTowards(target, target, 0.0f), target);
}

TEST(MathClamp, Bounds) {
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_EQ(Clamp(-1, 0, 3), 0);
  EXPECT_EQ(Clamp(2, 0, 3), 2);
  EXPECT_EQ(Clamp01(1.5f), 1);
  EXPECT_EQ(Clamp01(-0.5f), 0);
  EXPECT_EQ(Clamp01(0.25f), 0.25f);
}

// --- Comparison ---------------------------------------------------------------------------------

struct ApproxCase {
  float a, b;
  bool expected;
};

class ApproximatelyTest : public ::testing::TestWithParam<ApproxCase> {};

TEST_P(ApproximatelyTest, RelativeTolerance) {
  const auto& c = GetParam();
  EXPECT_EQ(Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  // The tolerance may not depend on which argument comes first.
  EXPECT_EQ(Approximately(c.b, c.a), c.expected) << "symmetric";
}

// Around 1 the allowance is about 1e-6, so a gap of 1e-7 passes and 1e-5 fails.
INSTANTIATE_TEST_SUITE_P(Math, ApproximatelyTest,
                         ::testing::Values(ApproxCase{1, 1, true}, ApproxCase{0, 0, true},
                                           ApproxCase{1, 1 + 1e-7f, true}, ApproxCase{1, 1.00001f, false},
                                           // The tolerance grows with magnitude: 1e-6 of 1e6 is 1.
                                           ApproxCase{1e6f, 1e6f + 0.5f, true},
                                           ApproxCase{1e6f, 1e6f + 2, false}, ApproxCase{-1, 1, false},
                                           ApproxCase{0.1f + 0.2f, 0.3f, true},
                                           // Near zero only the tiny absolute floor applies.
                                           ApproxCase{0, 1e-7f, false}));

// --- Vectors ------------------------------------------------------------------------------------

TEST(MathNormalize, VectorToUnitLengthAndZeroStaysZero) {
  const Vec3 n = Normalize(Vec3(3, 4, 0));
  EXPECT_NEAR(n.x, 0.6f, kScalarTol);
  EXPECT_NEAR(n.y, 0.8f, kScalarTol);
  EXPECT_EQ(n.z, 0.0f);
  EXPECT_EQ(Normalize(Vec3(0)), Vec3(0));
  // The length is about 3.7e-5 and its square about 1.4e-9, so a zero cutoff must be small enough
  // to let such short vectors through.
  EXPECT_NEAR(glm::length(Normalize(Vec3(1e-5f, -2e-5f, 3e-5f))), 1.0f, kScalarTol);
}

struct ProjectCase {
  Vec3 v, normal, expected;
};

class ProjectOnPlaneTest : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(ProjectOnPlaneTest, RemovesTheNormalPart) {
  const auto& c = GetParam();
  const Vec3 p = ProjectOnPlane(c.v, c.normal);
  EXPECT_LT(glm::length(p - c.expected), kScalarTol) << p.x << ", " << p.y << ", " << p.z;
}

// Neither the length nor the sign of the normal may matter. For (2, 0, 0) and (1, 1, 0) the dot
// product 2 over the squared length 2 is 1, so one whole normal is removed, leaving (1, -1, 0). A
// zero normal defines no plane and leaves the vector as it was.
INSTANTIATE_TEST_SUITE_P(Math, ProjectOnPlaneTest,
                         ::testing::Values(ProjectCase{{1, 2, 3}, {0, 1, 0}, {1, 0, 3}},
                                           ProjectCase{{1, 2, 3}, {0, 5, 0}, {1, 0, 3}},
                                           ProjectCase{{1, 2, 3}, {0, -1, 0}, {1, 0, 3}},
                                           ProjectCase{{1, 0, 1}, {1, 0, 1}, {0, 0, 0}},
                                           ProjectCase{{2, 0, 0}, {1, 1, 0}, {1, -1, 0}},
                                           ProjectCase{{1, 2, 3}, {0, 0, 0}, {1, 2, 3}}));

}  // namespace
}  // namespace engine::math
