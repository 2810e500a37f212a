// Eases against the standard closed forms, written independently of the engine's own code.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr double kPi = 3.14159265358979323846;
// c3 = c1 + 1 makes the in-back cubic end at 1, since c3 - c1 = 1, and c2 is the larger overshoot
// used by the two-sided version. c4 and c5 set the elastic waves: with x scaled by 10 one wave
// takes 3 / 10 = 0.3 of the tween, with x scaled by 20 it takes 4.5 / 20 = 0.225.
constexpr double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;

// Four parabolas, the later three lifted so that neighbours meet at 1. As d1 squared equals n1,
// the first reaches n1 / n1 = 1 at x = 1 / d1; the second starts there at 0.25 + 0.75, and the
// last ends at 0.015625 + 0.984375.
double OutBounce(double x) {
  const double n1 = 7.5625, d1 = 2.75;
  if (x < 1 / d1) return n1 * x * x;
  if (x < 2 / d1) return n1 * std::pow(x - 1.5 / d1, 2) + 0.75;
  if (x < 2.5 / d1) return n1 * std::pow(x - 2.25 / d1, 2) + 0.9375;
  return n1 * std::pow(x - 2.625 / d1, 2) + 0.984375;
}

struct EaseCase {
  Ease ease;
  std::function<double(double)> formula;
};

const EaseCase kCases[] = {
    {Ease::Linear, [](double x) { return x; }},
    {Ease::InSine, [](double x) { return 1 - std::cos(x * kPi / 2); }},
    {Ease::OutSine, [](double x) { return std::sin(x * kPi / 2); }},
    {Ease::InOutSine, [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
    {Ease::InQuad, [](double x) { return x * x; }},
    {Ease::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {Ease::InOutQuad, [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {Ease::InCubic, [](double x) { return x * x * x; }},
    {Ease::OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {Ease::InOutCubic, [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {Ease::InQuart, [](double x) { return std::pow(x, 4); }},
    {Ease::OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {Ease::InOutQuart,
     [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {Ease::InQuint, [](double x) { return std::pow(x, 5); }},
    {Ease::OutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {Ease::InOutQuint,
     [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
    {Ease::InExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
    {Ease::OutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
    {Ease::InOutExpo,
     [](double x) {
       // The ends need their own case because the powers only come near them: x = 0 would give
       // 2^-10 / 2, about 0.0005, far outside the test's 2e-5.
       if (x == 0 || x == 1) return x;
       return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
     }},
    {Ease::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {Ease::OutCirc, [](double x) { return std::sqrt(1 - std::pow(x - 1, 2)); }},
    {Ease::InOutCirc,
     [](double x) {
       return x < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * x, 2))) / 2
                      : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
     }},
    {Ease::InBack, [](double x) { return c3 * x * x * x - c1 * x * x; }},
    {Ease::OutBack, [](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
    {Ease::InOutBack,
     [](double x) {
       // The halves meet at x = 0.5, where the first gives ((c2 + 1) - c2) / 2 = 0.5 and the
       // second (-(c2 + 1) + c2 + 2) / 2 = 0.5.
       return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                      : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
     }},
    {Ease::InElastic,
     [](double x) {
       // At x = 0 the wave would still stand at about -0.0005.
       if (x == 0 || x == 1) return x;
       return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
     }},
    {Ease::OutElastic,
     [](double x) {
       // Here x = 1 is the end that would miss, by about 0.0005 above 1.
       if (x == 0 || x == 1) return x;
       return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
     }},
    {Ease::InOutElastic,
     [](double x) {
       if (x == 0 || x == 1) return x;
       // At x = 0.5 the sine is at -1, a quarter wave back, so both halves give 0.5.
       return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                      : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
     }},
    {Ease::InBounce, [](double x) { return 1 - OutBounce(1 - x); }},
    {Ease::OutBounce, [](double x) { return OutBounce(x); }},
    {Ease::InOutBounce,
     [](double x) { return x < 0.5 ? (1 - OutBounce(1 - 2 * x)) / 2 : (1 + OutBounce(2 * x - 1)) / 2; }},
};

TEST(Ease, MatchesTheStandardFormulasAtSamplePoints) {
  // Both ends, the switch point 0.5 and values close to either side of it, so each half of a
  // two-part ease is sampled.
  const double samples[] = {0, 0.05, 0.1, 0.25, 0.3, 0.45, 0.5, 0.55, 0.7, 0.75, 0.9, 0.95, 1};
  for (const EaseCase& c : kCases) {
    for (double x : samples) {
      // The tolerance leaves room for a float result being compared with a double formula.
      EXPECT_NEAR(EvaluateEase(c.ease, static_cast<float>(x)), c.formula(x), 2e-5)
          << EaseName(c.ease) << " at " << x;
    }
    // The ends are held to a much tighter bound than the samples, so that a finished tween lands
    // on its end value.
    EXPECT_FLOAT_EQ(EvaluateEase(c.ease, 0), 0) << EaseName(c.ease);
    EXPECT_FLOAT_EQ(EvaluateEase(c.ease, 1), 1) << EaseName(c.ease);
  }
}

// The first option is the overshoot for back eases and the amplitude for elastic ones; the second
// is the elastic period. With overshoot 0 the formula is x cubed, 0.125 at 0.5. At 0.3 an
// overshoot of 3 gives 0.108 - 0.27 = -0.162, against about -0.08 by default.
TEST(Ease, BackOvershootAndElasticShapeCanBeSet) {
  // Overshoot 0 turns in-back into a plain cubic.
  EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, {0.0f, NAN}), 0.125f, 1e-6f);
  // A bigger overshoot dips further below zero.
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f, {3.0f, NAN}), EvaluateEase(Ease::InBack, 0.3f));
  // Elastic with amplitude 1 and period 0.3 is the default shape.
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.2f, {1.0f, 0.3f}), EvaluateEase(Ease::OutElastic, 0.2f),
              1e-6f);
  EXPECT_NE(EvaluateEase(Ease::OutElastic, 0.2f, {2.0f, 0.5f}), EvaluateEase(Ease::OutElastic, 0.2f));
}

TEST(Ease, TweensWithoutAnEaseUseOutQuad) {
  testing_support::TestWorld w;
  float x = 0;
  tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);  // the type comes from the end value
  // 30 steps are half of the one-second tween, where out-quad gives 1 - 0.5 * 0.5 = 0.75 and
  // linear would give 0.5.
  w.Step(30);
  EXPECT_NEAR(x, 0.75f, 1e-4f);
}

}  // namespace
