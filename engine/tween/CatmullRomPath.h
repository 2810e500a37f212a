#pragma once
// A Catmull-Rom curve through a list of points, walked at constant speed.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class CatmullRomPath {
 public:
  /// A curve through `points` in order (uniform Catmull-Rom; the end tangents mirror the first and
  /// last segments). `resolution` samples per segment measure its length; at least 1.
  explicit CatmullRomPath(std::vector<Vec3> points, int resolution = 10);

  const std::vector<Vec3>& points() const { return points_; }
  float length() const { return lengths_.empty() ? 0 : lengths_.back(); }
  /// The point at `fraction` (0..1) of the length along the curve.
  Vec3 PointAt(float fraction) const;
  /// The raw curve: segment floor(u) at parameter u − floor(u); u runs from 0 to points − 1.
  Vec3 Evaluate(float u) const;
  /// Fraction of the length at which the curve passes through point `index`.
  float FractionAtPoint(int index) const;

 private:
  float ParameterAtDistance(float distance) const;

  std::vector<Vec3> points_;
  int resolution_;
  std::vector<float> lengths_;  // cumulative length at each sample, samples at u = k / resolution
};

}  // namespace engine
