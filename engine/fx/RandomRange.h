#pragma once
// A value that is either a constant or picked uniformly between two constants each time it is used.
// Data files write a number (constant) or [min, max].
#include "engine/core/FieldCodecFwd.h"

namespace engine {

struct RandomRange {
  float min = 0;
  float max = 0;

  RandomRange() = default;
  RandomRange(float constant) : min(constant), max(constant) {}
  RandomRange(float lo, float hi) : min(lo), max(hi) {}

  /// A value from min to max (the engine's generator; no draw for a constant).
  float Pick() const;
  /// The largest value it can take.
  float Max() const { return max > min ? max : min; }
  bool operator==(const RandomRange&) const = default;
};

template <>
struct FieldCodec<RandomRange> {
  static Status Read(RandomRange& out, const Json& j, ReadContext&);
  static Json Write(const RandomRange& v);
};

}  // namespace engine
