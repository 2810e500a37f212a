/*
 * Turns a normalised time into eased progress with closed-form equations and keeps no state
 * between calls. EvaluateEase computes most curves in its switch and hands elastic and bounce to
 * the helpers. In-out curves play the in shape in the first half and the out shape in the second,
 * and the halves meet at 0.5. EaseName indexes a table by the same enum.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;

// Four parabolas of equal steepness, each moved to its own centre and lifted so that neighbours
// meet. At t = 1 / 2.75 the first gives 1, and the second gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// OutBounce turned about the point (0.5, 0.5), so the small bounces come first.
float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Amplitude below 1 is raised to 1 (the classic equations do the same); s is the phase shift.
void ElasticShape(const EaseParams& p, float defaultPeriod, float& a, float& period, float& s) {
  // A zero or negative period also takes the default, because the callers divide by it.
  period = std::isnan(p.period) || p.period <= 0 ? defaultPeriod : p.period;
  a = std::isnan(p.overshootOrAmplitude) ? 1.0f : p.overshootOrAmplitude;
  if (a < 1) {
    a = 1;
    s = period / 4;
  } else {
    // asin needs 1 / a to be at most 1, which this branch ensures. The shift makes a · sin(2π · s
    // / period) equal 1, so the curve joins its end without a jump at any amplitude.
    s = period / (2 * kPi) * std::asin(1 / a);
  }
}

float InElastic(float t, const EaseParams& p) {
  // The ends are returned exactly because the exponential never reaches zero: at t = 0 it is still
  // 2^-10, about 0.001.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a, period, s;
  ElasticShape(p, 0.3f, a, period, s);
  t -= 1;
  return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / period));
}

float OutElastic(float t, const EaseParams& p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a, period, s;
  ElasticShape(p, 0.3f, a, period, s);
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) + 1;
}

float InOutElastic(float t, const EaseParams& p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a, period, s;
  ElasticShape(p, 0.45f, a, period, s);
  // Time becomes -1..1 and its sign picks the half. At 0 the sine term is -1 in both formulas, so
  // each gives 0.5.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / period));
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) * 0.5f + 1;
}

}  // namespace

float EvaluateEase(Ease ease, float t, const EaseParams& p) {
  // Used by the back eases only; the elastic ones resolve NaN themselves, to amplitude 1.
  const float s = std::isnan(p.overshootOrAmplitude) ? kBackOvershoot : p.overshootOrAmplitude;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad:
      if (t < 0.5f) return 2 * t * t;
      t = 2 * t - 1;
      return -0.5f * (t * (t - 2) - 1);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: t -= 1; return t * t * t + 1;
    case Ease::InOutCubic:
      if (t < 0.5f) return 4 * t * t * t;
      // The second half maps to -1..0, so the power term fades out at the end: t = 0.75 becomes
      // -0.5, giving 0.5 · (-0.125 + 2) = 0.9375.
      t = 2 * t - 2;
      return 0.5f * (t * t * t + 2);
    case Ease::InQuart: return t * t * t * t;
    // An even power is positive on -1..0, so it is subtracted from 1 where the odd powers are
    // added.
    case Ease::OutQuart: t -= 1; return -(t * t * t * t - 1);
    case Ease::InOutQuart:
      if (t < 0.5f) return 8 * t * t * t * t;
      t = 2 * t - 2;
      return -0.5f * (t * t * t * t - 2);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: t -= 1; return t * t * t * t * t + 1;
    case Ease::InOutQuint:
      if (t < 0.5f) return 16 * t * t * t * t * t;
      t = 2 * t - 2;
      return 0.5f * (t * t * t * t * t + 2);
    case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (2 * t - 1));
      return 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
    case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
    case Ease::OutCirc: t -= 1; return std::sqrt(1 - t * t);
    case Ease::InOutCirc:
      if (t < 0.5f) return -0.5f * (std::sqrt(1 - 4 * t * t) - 1);
      t = 2 * t - 2;
      return 0.5f * (std::sqrt(1 - t * t) + 1);
    // Negative while t < s / (s + 1), about 0.63 by default; this is the pull back before the
    // move.
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: t -= 1; return t * t * ((s + 1) * t + s) + 1;
    case Ease::InOutBack: {
      const float s2 = s * 1.525f;
      if (t < 0.5f) {
        t *= 2;
        return 0.5f * (t * t * ((s2 + 1) * t - s2));
      }
      t = 2 * t - 2;
      return 0.5f * (t * t * ((s2 + 1) * t + s2) + 2);
    }
    case Ease::InElastic: return InElastic(t, p);
    case Ease::OutElastic: return OutElastic(t, p);
    case Ease::InOutElastic: return InOutElastic(t, p);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? InBounce(t * 2) * 0.5f : OutBounce(t * 2 - 1) * 0.5f + 0.5f;
  }
  // Reached only by a value outside the enum, which then runs as linear.
  return t;
}

const char* EaseName(Ease ease) {
  // Must keep the order of the enum, since the value is the index.
  static const char* const kNames[] = {
      "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",     "InOutQuad",
      "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",  "InOutQuart",  "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",      "OutCirc",
      "InOutCirc", "InBack",     "OutBack",      "InOutBack",  "InElastic", "OutElastic",  "InOutElastic",
      "InBounce",  "OutBounce",  "InOutBounce"};
  // The cast makes a negative value huge, so one upper bound check covers both sides.
  auto i = static_cast<unsigned>(ease);
  return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "?";
}

}  // namespace engine
