#pragma once
// A colour that changes over a 0..1 parameter, by keys interpolated linearly.
// Data files write a list of keys: [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": "#FFFFFF00"}].
#include <vector>

#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Math.h"

namespace engine {

struct GradientKey {
  float time = 0;
  Color color;
  template <class F>
  static void Reflect(F& f) {
    f.Add("time", &GradientKey::time);
    f.Add("color", &GradientKey::color);
  }
};

struct Gradient {
  std::vector<GradientKey> keys;  // sorted by time; empty reads as white

  /// The colour at `t` (clamped to 0..1).
  Color Evaluate(float t) const;
};

template <>
struct FieldCodec<Gradient> {
  static Status Read(Gradient& out, const Json& j, ReadContext& ctx);
  static Json Write(const Gradient& g);
};

}  // namespace engine
