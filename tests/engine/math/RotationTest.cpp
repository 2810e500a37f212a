// Rotations checked against the game's space conventions, with expectations worked out from the axes
// (left-handed, +Y up, +Z forward; +Y turns +Z to +X, +X turns +Z to -Y, +Z turns +X to +Y).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/Math.h"

namespace engine::math {
namespace {

// Absolute distance allowed between vectors, whatever their length.
constexpr float kTol = 1e-4f;
// In degrees, about 3.5e-4 radians. It is looser than kTol because angles recovered from float
// vectors and quaternions pick up more rounding.
constexpr float kDegTol = 0.02f;

const Vec3 kLeft{-1, 0, 0};
const Vec3 kDown{0, -1, 0};
const Vec3 kBack{0, 0, -1};

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tol = kTol) {
  if (glm::length(actual - expected) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation: q and -q are equal, so compare the effect on two independent axes.
::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected, float tol = kTol) {
  // One axis alone would miss an extra turn about that axis. Two perpendicular axes settle the
  // third, because a rotation keeps both lengths and handedness.
  for (const Vec3& v : {kForward, kUp}) {
    auto r = Near(actual * v, expected * v, tol);
    if (!r) return r << " rotating (" << v.x << ", " << v.y << ", " << v.z << ")";
  }
  return ::testing::AssertionSuccess();
}

bool IsUnit(const Quat& q) { return std::abs(glm::length(q) - 1.0f) < kTol; }

// Reference rotation of v about unit axis k by the standard axis-angle formula on raw coordinates,
// independent of the quaternion code.
Vec3 RotateRef(const Vec3& v, const Vec3& k, float degrees) {
  // The angle stays in double until the sine and cosine are taken, so the reference adds little
  // rounding of its own. The axis must already be unit length, as nothing here normalises it. The
  // order k x v sets the turning sense: up x forward = (1, 0, 0), which is right, as a positive
  // yaw requires.
  const double a = degrees * 3.14159265358979323846 / 180.0;
  const Vec3 c = glm::cross(k, v);
  const float cs = static_cast<float>(std::cos(a));
  const float sn = static_cast<float>(std::sin(a));
  return v * cs + c * sn + k * glm::dot(k, v) * (1.0f - cs);
}

// Z first, then X, then Y.
Vec3 EulerRef(const Vec3& v, const Vec3& e) {
  // The innermost call runs first. All three axes are the fixed world ones and do not turn along
  // with the vector.
  return RotateRef(RotateRef(RotateRef(v, kForward, e.z), kRight, e.x), kUp, e.y);
}

// Distance between two angles on the circle, 0 to 180. For 359.99 and 0 the plain difference is
// 359.99, but the result is 0.01. The fmod removes whole turns first, so 725 against 5 gives 0.
float WrappedDiff(float a, float b) {
  float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// --- Axis rotations and Euler order -------------------------------------------------------------

struct AxisCase {
  // Also used as the test's name by the generator at the end of the instantiation, so it must be
  // unique in the list and hold only letters, digits and underscores.
  const char* name;
  Vec3 euler;
  Vec3 input;
  Vec3 expected;
};

// GoogleTest prints parameters through this operator; without it a failure would show the struct's
// raw bytes.
std::ostream& operator<<(std::ostream& os, const AxisCase& c) { return os << c.name; }

class EulerAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(EulerAxisTest, RotatesAxisVector) {
  const AxisCase& c = GetParam();
  EXPECT_TRUE(Near(Euler(c.euler) * c.input, c.expected));
}

// Quarter and half turns carry one axis exactly onto another, so a wrong sign or order lands on a
// clearly different axis instead of being slightly off. The 450 degree row adds a full turn to 90
// and must give the same result.
INSTANTIATE_TEST_SUITE_P(Math, EulerAxisTest,
                         ::testing::Values(
                             // Yaw: clockwise seen from above.
                             AxisCase{"yaw90_forward_to_right", {0, 90, 0}, kForward, kRight},
                             AxisCase{"yaw90_right_to_back", {0, 90, 0}, kRight, kBack},
                             AxisCase{"yaw90_up_unchanged", {0, 90, 0}, kUp, kUp},
                             AxisCase{"yawMinus90_forward_to_left", {0, -90, 0}, kForward, kLeft},
                             AxisCase{"yaw450_forward_to_right", {0, 450, 0}, kForward, kRight},
                             AxisCase{"yaw180_forward_to_back", {0, 180, 0}, kForward, kBack},
                             // Pitch: nose down.
                             AxisCase{"pitch90_forward_to_down", {90, 0, 0}, kForward, kDown},
                             AxisCase{"pitch90_up_to_forward", {90, 0, 0}, kUp, kForward},
                             AxisCase{"pitch90_right_unchanged", {90, 0, 0}, kRight, kRight},
                             // Roll: +X towards +Y.
                             AxisCase{"roll90_right_to_up", {0, 0, 90}, kRight, kUp},
                             AxisCase{"roll90_up_to_left", {0, 0, 90}, kUp, kLeft},
                             AxisCase{"roll90_forward_unchanged", {0, 0, 90}, kForward, kForward},
                             // Order: Z, then X, then Y. Each expected value follows the axes one step at a
                             // time. X then Y: forward -> down -> down; right -> right -> back.
                             AxisCase{"pitchThenYaw_forward", {90, 90, 0}, kForward, kDown},
                             AxisCase{"pitchThenYaw_right", {90, 90, 0}, kRight, kBack},
                             // Z then Y: right -> up -> up; forward -> forward -> right.
                             AxisCase{"rollThenYaw_right", {0, 90, 90}, kRight, kUp},
                             AxisCase{"rollThenYaw_forward", {0, 90, 90}, kForward, kRight},
                             // Z then X: right -> up -> forward; forward -> forward -> down.
                             AxisCase{"rollThenPitch_right", {90, 0, 90}, kRight, kForward},
                             AxisCase{"rollThenPitch_forward", {90, 0, 90}, kForward, kDown},
                             // All three: right -> up -> forward -> right.
                             AxisCase{"all_right", {90, 90, 90}, kRight, kRight}),
                         [](const auto& info) { return std::string(info.param.name); });

// The table above uses only quarter and half turns, which cannot show an error in how partial
// angles combine. These triples mix signs, a yaw past 90 and a roll of 300, and the last vector
// lies on no axis.
TEST(MathEuler, CompositeAnglesMatchReferenceAxisRotations) {
  const std::vector<Vec3> angles = {{30, 45, 60}, {-20, 170, 5}, {80, -135, 300}, {10, 0, -75}};
  const std::vector<Vec3> vectors = {kForward, kUp, kRight, Vec3(1, -2, 0.5f)};
  for (const Vec3& e : angles) {
    for (const Vec3& v : vectors) {
      EXPECT_TRUE(Near(Euler(e) * v, EulerRef(v, e)))
          << "euler (" << e.x << ", " << e.y << ", " << e.z << ")";
    }
  }
}

// An axis of length 5 must turn by the same 90 degrees as a unit one. A zero axis names no
// direction, so the 45 degrees are ignored and the identity comes back.
TEST(MathAngleAxis, NormalisesAxisAndHandlesZeroAxis) {
  EXPECT_TRUE(Near(AngleAxis(90, Vec3(0, 5, 0)) * kForward, kRight));
  EXPECT_TRUE(IsUnit(AngleAxis(33, Vec3(1, 2, 3))));
  EXPECT_TRUE(SameRotation(AngleAxis(45, Vec3(0)), Identity()));
  // Normalised by hand for the sake of RotateRef, which needs a unit axis.
  const Vec3 axis = Normalize(Vec3(1, 1, 0));
  EXPECT_TRUE(Near(AngleAxis(120, axis) * kForward, RotateRef(kForward, axis, 120)));
}

// --- EulerAngles --------------------------------------------------------------------------------

struct EulerRoundTrip {
  Vec3 input;
  Vec3 expected;  // the same angles written in 0..360
};

class EulerAnglesTest : public ::testing::TestWithParam<EulerRoundTrip> {};

TEST_P(EulerAnglesTest, RecoversAnglesInZeroTo360) {
  const auto& c = GetParam();
  const Vec3 e = EulerAngles(Euler(c.input));
  for (int i = 0; i < 3; ++i) {
    // The range needs its own checks, since WrappedDiff would accept -30 for 330 or 360 for 0. The
    // upper bound is strict: a full turn has to be reported as 0.
    EXPECT_GE(e[i], 0.0f);
    EXPECT_LT(e[i], 360.0f);
    EXPECT_LT(WrappedDiff(e[i], c.expected[i]), kDegTol) << "component " << i << " = " << e[i];
  }
}

// Pitch stays strictly between -90 and 90 in these inputs, which makes the triple unique up to
// whole turns, so it can be compared part by part. Negative angles gain 360, as -30 becomes 330.
// In the last row 735 - 720 = 15 and -375 + 720 = 345. The rows at 89 and 89.8 come close to the
// pole but must not yet be treated as locked.
INSTANTIATE_TEST_SUITE_P(
    Math, EulerAnglesTest,
    ::testing::Values(EulerRoundTrip{{0, 0, 0}, {0, 0, 0}}, EulerRoundTrip{{30, 45, 60}, {30, 45, 60}},
                      EulerRoundTrip{{-30, -45, -60}, {330, 315, 300}},
                      EulerRoundTrip{{10, 200, 300}, {10, 200, 300}}, EulerRoundTrip{{0, 90, 0}, {0, 90, 0}},
                      EulerRoundTrip{{0, 0, 90}, {0, 0, 90}}, EulerRoundTrip{{45, 0, 0}, {45, 0, 0}},
                      EulerRoundTrip{{-89, 10, 20}, {271, 10, 20}},
                      EulerRoundTrip{{89, 359, 1}, {89, 359, 1}},
                      EulerRoundTrip{{89.8f, 40, 30}, {89.8f, 40, 30}},
                      EulerRoundTrip{{0, 720 + 15, -360 - 15}, {0, 15, 345}}));

// At a pitch of 90 or -90, roll and yaw turn about the same line, so only their difference or sum
// can be recovered. The convention checked here gives all of it to yaw and sets roll to 0: 30 - 20
// = 10 looking down, 30 + 20 = 50 looking up.
TEST(MathEulerAngles, GimbalLockPutsYawInYAndZeroRoll) {
  // Nose straight down: roll c followed by yaw b looks the same as yaw (b - c) alone.
  const Vec3 down = EulerAngles(Euler(Vec3(90, 30, 20)));
  EXPECT_LT(WrappedDiff(down.x, 90), kDegTol);
  EXPECT_LT(WrappedDiff(down.y, 10), kDegTol);
  EXPECT_LT(WrappedDiff(down.z, 0), kDegTol);
  // Nose straight up: roll and yaw add.
  const Vec3 up = EulerAngles(Euler(Vec3(-90, 30, 20)));
  EXPECT_LT(WrappedDiff(up.x, 270), kDegTol);
  EXPECT_LT(WrappedDiff(up.y, 50), kDegTol);
  EXPECT_LT(WrappedDiff(up.z, 0), kDegTol);
}

// Walks 11 x 6 x 5 = 330 triples. The recovered angles may differ from the ones put in, so the
// rotations are compared and not the numbers.
TEST(MathEulerAngles, AnyRotationRebuildsFromItsAngles) {
  // Includes pitches beyond +-90 (rewritten as another triple) and near the poles.
  for (float x : {-180.0f, -135.0f, -90.0f, -89.99f, -45.0f, 0.0f, 30.0f, 89.99f, 90.0f, 100.0f, 170.0f}) {
    for (float y : {-170.0f, -30.0f, 0.0f, 45.0f, 135.0f, 270.0f}) {
      for (float z : {-100.0f, 0.0f, 15.0f, 60.0f, 179.0f}) {
        const Quat q = Euler(Vec3(x, y, z));
        const Vec3 e = EulerAngles(q);
        // Twenty times looser than kTol, because near the poles a small rounding error in the
        // quaternion shifts the recovered yaw and roll much more.
        EXPECT_TRUE(SameRotation(Euler(e), q, 2e-3f)) << "euler (" << x << ", " << y << ", " << z << ")";
        // A pitch of -90..90 written in 0..360 is either 0..90 or 270..360. An input of (100, 0,
        // 0), for example, is the same rotation as (80, 180, 180), so 80 is the pitch to expect.
        EXPECT_TRUE(e.x <= 90.0f + kDegTol || e.x >= 270.0f - kDegTol) << "pitch " << e.x;
      }
    }
  }
}

TEST(MathEulerAngles, AcceptsNonUnitQuaternion) {
  const Quat q = Euler(Vec3(30, 45, 60));
  // The constructor takes w first. Rotation matrix terms are products of two quaternion parts, so
  // with every part tripled they would be 9 times too large unless the length is divided out.
  const Vec3 e = EulerAngles(Quat(q.w * 3, q.x * 3, q.y * 3, q.z * 3));
  EXPECT_LT(WrappedDiff(e.x, 30), kDegTol);
  EXPECT_LT(WrappedDiff(e.y, 45), kDegTol);
  EXPECT_LT(WrappedDiff(e.z, 60), kDegTol);
}

// --- LookRotation -------------------------------------------------------------------------------

class LookRotationTest : public ::testing::TestWithParam<Vec3> {};

TEST_P(LookRotationTest, ForwardAlongDirectionAndUpRightWayRound) {
  const Vec3 dir = GetParam();
  const Quat q = LookRotation(dir);
  // Stops the test here, as the axis checks below mean little for a quaternion that is not unit
  // length.
  ASSERT_TRUE(IsUnit(q));
  EXPECT_TRUE(Near(q * kForward, Normalize(dir)));
  const Vec3 up = q * kUp;
  // The view may tilt but never turn upside down. Looking straight up or down gives a dot product
  // of 0, and the small negative margin leaves room for rounding there.
  EXPECT_GE(glm::dot(up, kUp), -kTol);
  // Unless looking straight up or down, the up axis is world up flattened onto the view plane.
  const Vec3 flat = ProjectOnPlane(kUp, Normalize(dir));
  // For a vertical direction the projection shrinks to nothing and has no direction to normalise.
  // The steep (-0.2, 5, 0.1) still leaves a length of about 0.04, so it is checked.
  if (glm::length(flat) > 1e-3f) {
    EXPECT_TRUE(Near(up, Normalize(flat)));
  }
  // Still a proper rotation: right = up x forward in this left-handed frame.
  EXPECT_TRUE(Near(q * kRight, glm::cross(up, q * kForward)));
}

// Directions of several lengths are included since only the heading should count. The last one is
// a hair away from straight back, close to the half turn where w approaches 0.
INSTANTIATE_TEST_SUITE_P(Math, LookRotationTest,
                         ::testing::Values(kForward, kRight, kBack, kLeft, Vec3(1, 1, 1), Vec3(0, -1, 1),
                                           Vec3(3, 0, -4), Vec3(-0.2f, 5, 0.1f), Vec3(0, 10, 0), kDown,
                                           Vec3(0.0001f, 0, -1)));

TEST(MathLookRotation, KnownDirectionsGiveKnownRotations) {
  EXPECT_TRUE(SameRotation(LookRotation(kForward), Identity()));
  EXPECT_TRUE(SameRotation(LookRotation(kRight), Euler(Vec3(0, 90, 0))));
  // A half turn has w = cos(90) = 0, so a conversion that divides by w would break on this input.
  EXPECT_TRUE(SameRotation(LookRotation(kBack), Euler(Vec3(0, 180, 0))));
  // Looking along (0, -1, 1) is a 45 degree nose-down pitch.
  EXPECT_TRUE(SameRotation(LookRotation(Vec3(0, -1, 1)), Euler(Vec3(45, 0, 0))));
  // Up along +X while facing forward: +Y has rolled onto +X, a -90 roll.
  EXPECT_TRUE(SameRotation(LookRotation(kForward, kRight), Euler(Vec3(0, 0, -90))));
}

// Inputs that do not fix a full orientation. The result must still be a unit quaternion, and the
// forward direction wins over the up hint whenever there is one.
TEST(MathLookRotation, DegenerateInputs) {
  EXPECT_TRUE(SameRotation(LookRotation(Vec3(0)), Identity()));
  // A zero up, or one parallel to the view, says nothing about roll. Only the forward axis is
  // checked, so the roll chosen in this case is left open.
  for (const Vec3& up : {Vec3(0), kForward, kBack}) {
    const Quat q = LookRotation(kForward, up);
    EXPECT_TRUE(IsUnit(q));
    EXPECT_TRUE(Near(q * kForward, kForward));
  }
  const Quat q = LookRotation(Vec3(0, 2, 0), kUp);
  EXPECT_TRUE(IsUnit(q));
  EXPECT_TRUE(Near(q * kForward, kUp));
  // Looking along the up hint, any up axis at right angles to the view is accepted.
  EXPECT_NEAR(glm::dot(q * kUp, kUp), 0.0f, kTol);
}

// --- Vector angles ------------------------------------------------------------------------------

struct SignedCase {
  // Neither vector has to be unit length, and the axis need not be exactly perpendicular to them;
  // it serves to pick the sign.
  Vec3 from, to, axis;
  float expected;
};

class SignedAngleTest : public ::testing::TestWithParam<SignedCase> {};

TEST_P(SignedAngleTest, SignFollowsRotationConvention) {
  const auto& c = GetParam();
  EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.expected, kDegTol);
  // The unsigned angle for the same pair has to match in size, which ties the two functions
  // together.
  EXPECT_NEAR(Angle(c.from, c.to), std::abs(c.expected), kDegTol);
}

// The sign follows the axis turns: +Y carries forward to right, so that pair is +90 about up, and
// swapping the vectors or flipping the axis negates it. In the last row +X carries forward to
// down, so going from forward to up is -90.
INSTANTIATE_TEST_SUITE_P(
    Math, SignedAngleTest,
    ::testing::Values(SignedCase{kForward, kRight, kUp, 90}, SignedCase{kRight, kForward, kUp, -90},
                      SignedCase{kForward, kLeft, kUp, -90}, SignedCase{kForward, kRight, kDown, -90},
                      SignedCase{kForward, Vec3(1, 0, 1), kUp, 45},
                      SignedCase{kForward, Vec3(-2, 0, -2), kUp, -135},
                      SignedCase{kForward, kForward, kUp, 0}, SignedCase{kRight, kUp, kForward, 90},
                      SignedCase{kForward, kDown, kRight, 90},
                      // Axis tilted off the plane still decides the sign.
                      SignedCase{kForward, kRight, Vec3(0.3f, 1, -0.2f), 90},
                      SignedCase{Vec3(0, 0, 3), Vec3(0, 2, 0), kRight, -90}));

TEST(MathSignedAngle, AgreesWithYawRotation) {
  // Steps of 17 run from -179 to 178. They stay clear of 180 itself, where both signs describe the
  // same turn.
  for (float a = -179.0f; a <= 179.0f; a += 17.0f) {
    const Vec3 to = AngleAxis(a, kUp) * kForward;
    EXPECT_NEAR(SignedAngle(kForward, to, kUp), a, kDegTol) << a;
  }
}

TEST(MathAngle, VectorAngles) {
  EXPECT_NEAR(Angle(kForward, kBack), 180.0f, kDegTol);
  EXPECT_NEAR(Angle(Vec3(5, 0, 0), Vec3(0, 0, 0.1f)), 90.0f, kDegTol);
  // At 0.001 radians the cosine differs from 1 by only 5e-7, a few float steps, so an arc cosine
  // of the dot product would miss this tolerance.
  EXPECT_NEAR(Angle(Vec3(1, 0, 0), Vec3(1, 0, 1e-3f)), std::atan(1e-3f) * kRad2Deg, 1e-4f);
  // A zero vector has no direction; the answer is exactly 0 and not NaN.
  EXPECT_EQ(Angle(Vec3(0), kRight), 0.0f);
}

// --- Quaternion operations ----------------------------------------------------------------------

struct FromToCase {
  Vec3 from, to;
};

class FromToRotationTest : public ::testing::TestWithParam<FromToCase> {};

TEST_P(FromToRotationTest, MapsFromOntoToByTheShortestTurn) {
  const auto& c = GetParam();
  const Quat q = FromToRotation(c.from, c.to);
  ASSERT_TRUE(IsUnit(q));
  EXPECT_TRUE(Near(q * Normalize(c.from), Normalize(c.to)));
  // Many rotations carry one vector onto another, differing by a spin about the target. Comparing
  // the total turn with the angle between the vectors admits only the shortest.
  EXPECT_NEAR(Angle(Identity(), q), Angle(c.from, c.to), kDegTol);
}

// For exact opposites the cross product is zero, so the turning axis has to come from elsewhere.
// The last pair is almost opposite: its cross product is tiny but not zero, and normalising it can
// magnify rounding.
INSTANTIATE_TEST_SUITE_P(Math, FromToRotationTest,
                         ::testing::Values(FromToCase{kForward, kRight}, FromToCase{kRight, kUp},
                                           FromToCase{kForward, kForward}, FromToCase{kRight, kLeft},
                                           FromToCase{kUp, kDown}, FromToCase{kForward, kBack},
                                           FromToCase{Vec3(1, 2, 3), Vec3(-2, 0.5f, 1)},
                                           FromToCase{Vec3(0, 0, 4), Vec3(0, -0.5f, 0.5f)},
                                           FromToCase{Vec3(1, 1, 1), Vec3(-1, -1, -1.00001f)}));

TEST(MathFromToRotation, MatchesAxisRotationsAndIgnoresZero) {
  EXPECT_TRUE(SameRotation(FromToRotation(kForward, kRight), Euler(Vec3(0, 90, 0))));
  EXPECT_TRUE(SameRotation(FromToRotation(kForward, kDown), Euler(Vec3(90, 0, 0))));
  EXPECT_TRUE(SameRotation(FromToRotation(kRight, kUp), Euler(Vec3(0, 0, 90))));
  // With no direction to start from, no turn is made.
  EXPECT_TRUE(SameRotation(FromToRotation(Vec3(0), kRight), Identity()));
}

struct AngleCase {
  float degrees;
  Vec3 axis;
  float expected;
};

class QuatAngleTest : public ::testing::TestWithParam<AngleCase> {};

// Measured from the identity, from an arbitrary base and with the arguments swapped, because the
// angle depends only on the relative rotation.
TEST_P(QuatAngleTest, IsTheSmallestTurnBetween) {
  const auto& c = GetParam();
  const Quat base = Euler(Vec3(20, -40, 70));
  EXPECT_NEAR(Angle(Identity(), AngleAxis(c.degrees, c.axis)), c.expected, kDegTol);
  EXPECT_NEAR(Angle(base, base * AngleAxis(c.degrees, c.axis)), c.expected, kDegTol);
  EXPECT_NEAR(Angle(AngleAxis(c.degrees, c.axis), Identity()), c.expected, kDegTol);
}

// Turns past 180 are reported the other way round: 270 gives 360 - 270 = 90 and -200 gives 160.
// The 0.05 degree row needs care near the identity, where w differs from 1 by only about 1e-7.
INSTANTIATE_TEST_SUITE_P(Math, QuatAngleTest,
                         ::testing::Values(AngleCase{0, kUp, 0}, AngleCase{0.05f, kUp, 0.05f},
                                           AngleCase{30, kUp, 30}, AngleCase{-30, kRight, 30},
                                           AngleCase{90, Vec3(1, 2, 3), 90}, AngleCase{180, kForward, 180},
                                           AngleCase{270, kUp, 90}, AngleCase{360, kUp, 0},
                                           AngleCase{-200, kRight, 160}));

TEST(MathAngle, NegatedQuaternionIsTheSameRotation) {
  const Quat q = Euler(Vec3(10, 20, 30));
  // The dot product here is -1. Unless its sign is dropped, twice the arc cosine would give 360
  // degrees instead of 0.
  EXPECT_NEAR(Angle(q, -q), 0.0f, kDegTol);
}

TEST(MathSlerp, InterpolatesAlongTheShorterArc) {
  const Quat to = AngleAxis(90, kUp);
  EXPECT_TRUE(SameRotation(Slerp(Identity(), to, 0.5f), AngleAxis(45, kUp)));
  EXPECT_TRUE(SameRotation(Slerp(Identity(), to, 0.25f), AngleAxis(22.5f, kUp)));
  EXPECT_TRUE(SameRotation(Slerp(Identity(), to, 0), Identity()));
  EXPECT_TRUE(SameRotation(Slerp(Identity(), to, 1), to));
  // t is clamped.
  EXPECT_TRUE(SameRotation(Slerp(Identity(), to, 2), to));
  EXPECT_TRUE(SameRotation(Slerp(Identity(), to, -1), Identity()));
  // The same target written as -q must not send the path the long way round.
  EXPECT_TRUE(SameRotation(Slerp(Identity(), -to, 0.5f), AngleAxis(45, kUp)));
  // 300 degrees one way is 60 the other.
  EXPECT_TRUE(SameRotation(Slerp(Identity(), AngleAxis(300, kUp), 0.5f), AngleAxis(-30, kUp)));
  const Quat q = Euler(Vec3(5, 6, 7));
  // Equal ends make the sine of the angle between them 0, and the usual slerp weights divide by
  // it. The next check sits just beside that case, where the ends are a thousandth of a degree
  // apart.
  EXPECT_TRUE(SameRotation(Slerp(q, q, 0.3f), q));
  EXPECT_TRUE(IsUnit(Slerp(q, AngleAxis(1e-3f, kUp) * q, 0.5f)));
}

struct RotateTowardsCase {
  float maxDegrees;
  // The yaw reached, not the step taken: from 10, a limit of 30 gives 40.
  float expectedYaw;
};

class RotateTowardsTest : public ::testing::TestWithParam<RotateTowardsCase> {};

TEST_P(RotateTowardsTest, StepsAtMostMaxDegrees) {
  const auto& c = GetParam();
  const Quat from = AngleAxis(10, kUp);
  const Quat to = AngleAxis(100, kUp);
  EXPECT_TRUE(SameRotation(RotateTowards(from, to, c.maxDegrees), AngleAxis(c.expectedYaw, kUp)));
}

// The two ends are 90 degrees apart. A limit of 89.9 stops just short, 90 arrives exactly, and 500
// must stop at 100 without overshooting.
INSTANTIATE_TEST_SUITE_P(Math, RotateTowardsTest,
                         ::testing::Values(RotateTowardsCase{0, 10}, RotateTowardsCase{30, 40},
                                           RotateTowardsCase{89.9f, 99.9f}, RotateTowardsCase{90, 100},
                                           RotateTowardsCase{500, 100}));

TEST(MathRotateTowards, ReachesTargetWhenAlreadyThere) {
  const Quat q = Euler(Vec3(1, 2, 3));
  // No angle is left to cover, so a step fraction of limit over angle would divide by zero.
  EXPECT_TRUE(SameRotation(RotateTowards(q, q, 5), q));
}

TEST(MathInverse, UndoesRotation) {
  const Quat q = Euler(Vec3(30, 45, 60));
  const Vec3 v(1, -2, 3);
  EXPECT_TRUE(Near(Inverse(q) * (q * v), v));
  EXPECT_TRUE(SameRotation(q * Inverse(q), Identity()));
  // Undoing a yaw of 90 is a yaw of -90, which takes forward to left. A function returning its
  // input unchanged would give right.
  EXPECT_TRUE(Near(Inverse(AngleAxis(90, kUp)) * kForward, kLeft));
}

TEST(MathNormalize, QuaternionKeepsRotation) {
  const Quat q = AngleAxis(70, Vec3(1, 2, 0));
  const Quat scaled(q.w * 4, q.x * 4, q.y * 4, q.z * 4);
  EXPECT_TRUE(IsUnit(Normalize(scaled)));
  EXPECT_TRUE(SameRotation(Normalize(scaled), q));
  // A zero quaternion cannot be scaled to unit length, yet a usable rotation must come back. Which
  // one is not fixed here.
  EXPECT_TRUE(IsUnit(Normalize(Quat(0, 0, 0, 0))));
}

// --- TRS ----------------------------------------------------------------------------------------

struct TrsCase {
  // The fourth part is 1 for a point and 0 for a direction.
  Vec4 input;
  Vec4 expected;
};

class TrsTest : public ::testing::TestWithParam<TrsCase> {};

TEST_P(TrsTest, ScalesThenRotatesThenTranslates) {
  // Scale (2, 3, 4), yaw +90 (forward -> right, right -> back), then move by (1, 2, 3).
  const Mat4 m = TRS(Vec3(1, 2, 3), AngleAxis(90, kUp), Vec3(2, 3, 4));
  const Vec4 got = m * GetParam().input;
  const Vec4 want = GetParam().expected;
  EXPECT_LT(glm::length(got - want), kTol) << got.x << ", " << got.y << ", " << got.z << ", " << got.w;
}

INSTANTIATE_TEST_SUITE_P(Math, TrsTest,
                         ::testing::Values(TrsCase{{0, 0, 0, 1}, {1, 2, 3, 1}},
                                           // (1,0,0) -> (2,0,0) -> (0,0,-2) -> (1,2,1)
                                           TrsCase{{1, 0, 0, 1}, {1, 2, 1, 1}},
                                           // (0,0,1) -> (0,0,4) -> (4,0,0) -> (5,2,3)
                                           TrsCase{{0, 0, 1, 1}, {5, 2, 3, 1}},
                                           // (0,1,0) -> (0,3,0) -> (0,3,0) -> (1,5,3)
                                           TrsCase{{0, 1, 0, 1}, {1, 5, 3, 1}},
                                           // A direction (w = 0) is not translated.
                                           TrsCase{{0, 0, 1, 0}, {4, 0, 0, 0}}));

TEST(MathTrs, IdentityPartsGiveIdentityMatrix) {
  const Mat4 m = TRS(Vec3(0), Identity(), Vec3(1));
  // GLM matrices are indexed by column first, then row.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], c == r ? 1.0f : 0.0f, 1e-6f);
}

}  // namespace
}  // namespace engine::math
