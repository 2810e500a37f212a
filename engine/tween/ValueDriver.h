#pragma once
// Internal to engine/tween: drivers that tween one value through a getter and a setter.
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween_detail {

// Arithmetic used by the value drivers: start + change × k, rounded to whole units when snapping.
inline float Step(float start, float change, float k, bool snap) {
  float v = start + change * k;
  return snap ? std::round(v) : v;
}
inline int Step(int start, int change, float k, bool /*snap*/) {
  return static_cast<int>(std::lround(static_cast<double>(start) + static_cast<double>(change) * k));
}
template <int N>
glm::vec<N, float> Step(const glm::vec<N, float>& start, const glm::vec<N, float>& change, float k, bool snap) {
  glm::vec<N, float> v = start + change * k;
  return snap ? glm::round(v) : v;
}
inline Color Step(const Color& s, const Color& c, float k, bool /*snap*/) {
  return {s.r + c.r * k, s.g + c.g * k, s.b + c.b * k, s.a + c.a * k};
}
inline float Plus(float a, float b) { return a + b; }
inline int Plus(int a, int b) { return a + b; }
template <int N>
glm::vec<N, float> Plus(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
  return a + b;
}
inline Color Plus(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float Minus(float a, float b) { return a - b; }
inline int Minus(int a, int b) { return a - b; }
template <int N>
glm::vec<N, float> Minus(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
  return a - b;
}
inline Color Minus(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

/// Tweens a number, vector or colour in a straight line from its start to its end.
template <class T>
class ValueDriver final : public TweenDriver {
 public:
  ValueDriver(std::function<T()> get, std::function<void(T)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), endInput_(end) {}

  void Capture(bool relative, bool from) override {
    T current = get_ ? get_() : T{};
    T end = relative ? Plus(current, endInput_) : endInput_;
    start_ = from ? end : current;
    change_ = Minus(from ? current : end, start_);
  }
  void Apply(float eased, int increments, bool snapping) override {
    if (set_) set_(Step(start_, change_, eased + static_cast<float>(increments), snapping));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T endInput_;
  T start_{};
  T change_{};
};

/// Tweens a rotation along the shortest arc. `end` turns the start rotation into the end one, so
/// relative and look-at ends can depend on where the tween starts.
class QuatDriver final : public TweenDriver {
 public:
  using EndFor = std::function<Quat(const Quat& start, bool relative)>;
  QuatDriver(std::function<Quat()> get, std::function<void(Quat)> set, EndFor end)
      : get_(std::move(get)), set_(std::move(set)), endFor_(std::move(end)) {}

  void Capture(bool relative, bool from) override {
    Quat current = get_();
    Quat end = endFor_(current, relative);
    start_ = from ? end : current;
    end_ = from ? current : end;
  }
  void Apply(float eased, int /*increments*/, bool /*snapping*/) override {
    // Eases that overshoot (back, elastic) extrapolate along the same arc.
    set_(math::Normalize(glm::slerp(start_, end_, eased)));
  }

 private:
  std::function<Quat()> get_;
  std::function<void(Quat)> set_;
  EndFor endFor_;
  Quat start_{1, 0, 0, 0};
  Quat end_{1, 0, 0, 0};
};

}  // namespace engine::tween_detail

namespace engine::tween_detail {
/// Starts a tween with `driver` in the current world (inactive handle, with a message, without one).
Tween StartTween(std::unique_ptr<TweenDriver> driver, float duration, const Object* target = nullptr);
}  // namespace engine::tween_detail
