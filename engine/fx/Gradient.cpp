/*
 * Blends a colour from time-sorted keys and converts those keys from and to JSON; Read enforces
 * the order and range that Evaluate relies on without checking.
 */
#include "engine/fx/Gradient.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"

namespace engine {

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color{};
  t = math::Clamp01(t);
  if (t <= keys.front().time) return keys.front().color;
  if (t >= keys.back().time) return keys.back().color;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const GradientKey& a = keys[i];
    const GradientKey& b = keys[i + 1];
    if (t > b.time) continue;
    // Keys at 0.2 and 0.6 with t = 0.3 give u = 0.25. Two keys at the same time make a hard step:
    // t equal to that time takes the earlier key.
    float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
    return Color{a.color.r + (b.color.r - a.color.r) * u, a.color.g + (b.color.g - a.color.g) * u,
                 a.color.b + (b.color.b - a.color.b) * u, a.color.a + (b.color.a - a.color.a) * u};
  }
  return keys.back().color;
}

Status FieldCodec<Gradient>::Read(Gradient& out, const Json& j, ReadContext& ctx) {
  std::vector<GradientKey> keys;
  if (auto s = FieldCodec<std::vector<GradientKey>>::Read(keys, j, ctx); !s) return s;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Written as a negation so that NaN is rejected too.
    if (!(keys[i].time >= 0 && keys[i].time <= 1)) {
      return Status::Fail("key " + std::to_string(i) + ": time must be between 0 and 1");
    }
    if (i > 0 && keys[i].time < keys[i - 1].time)
      return Status::Fail("key " + std::to_string(i) + ": times must not decrease");
  }
  // Assigned after all checks, so a failed read leaves the old keys untouched.
  out.keys = std::move(keys);
  return {};
}

Json FieldCodec<Gradient>::Write(const Gradient& g) {
  return FieldCodec<std::vector<GradientKey>>::Write(g.keys);
}

}  // namespace engine
