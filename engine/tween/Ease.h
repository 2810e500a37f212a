#pragma once
// Easing curves: the standard Penner equations on a normalised time 0..1.
#include <limits>

namespace engine {

/// How a tween's progress maps onto its value. Tweens without an explicit ease use OutQuad.
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// Overshoot of the back eases.
inline constexpr float kBackOvershoot = 1.70158f;

/// Optional shape parameters: the back overshoot, or the elastic amplitude and period (fractions of
/// the duration). NaN means the usual value (1.70158; amplitude 1, period 0.3, or 0.45 for in-out).
struct EaseParams {
  float overshootOrAmplitude = std::numeric_limits<float>::quiet_NaN();
  float period = std::numeric_limits<float>::quiet_NaN();
};

/// Eased progress for `t` in 0..1 (0 at 0 and 1 at 1; back and elastic leave 0..1 in between).
float EvaluateEase(Ease ease, float t, const EaseParams& params = {});

/// Name of an ease as written in code ("OutQuad"), for messages.
const char* EaseName(Ease ease);

}  // namespace engine
