/*
 * Picks values from a range and converts it to and from JSON, where equal ends stand for a
 * constant and are stored as a plain number.
 */
#include "engine/fx/RandomRange.h"

#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/Random.h"

namespace engine {

float RandomRange::Pick() const { return min == max ? min : Random::Range(min, max); }

Status FieldCodec<RandomRange>::Read(RandomRange& out, const Json& j, ReadContext&) {
  float v[2];
  if (j.is_number()) {
    v[0] = v[1] = j.get<float>();
  } else if (auto s = detail::ReadFloats(j, v, 2, "range [min, max]"); !s) {
    return Status::Fail("expected a number or [min, max]: " + s.error());
  }
  // Checked before out is assigned, so a failed read leaves the old range in place.
  if (!std::isfinite(v[0]) || !std::isfinite(v[1])) return Status::Fail("range values must be finite");
  out = RandomRange(v[0], v[1]);
  return {};
}

Json FieldCodec<RandomRange>::Write(const RandomRange& v) {
  if (v.min == v.max) return v.min;
  return Json::array({v.min, v.max});
}

}  // namespace engine
