/*
 * Evaluates a smooth curve through its points and lets callers move along it at even speed. The
 * constructor samples the curve and stores running lengths in lengths_; PointAt() looks a distance
 * up there to find the parameter for Evaluate().
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int resolution)
    : points_(std::move(points)), resolution_(std::max(1, resolution)) {
  if (points_.size() < 2) return;
  int samples = static_cast<int>(points_.size() - 1) * resolution_;
  lengths_.reserve(samples + 1);
  lengths_.push_back(0);
  Vec3 prev = points_.front();
  for (int k = 1; k <= samples; ++k) {
    Vec3 p = Evaluate(static_cast<float>(k) / resolution_);
    lengths_.push_back(lengths_.back() + glm::length(p - prev));
    prev = p;
  }
}

Vec3 CatmullRomPath::Evaluate(float u) const {
  if (points_.empty()) return Vec3(0);
  if (points_.size() == 1) return points_.front();
  const int last = static_cast<int>(points_.size()) - 1;
  u = std::clamp(u, 0.0f, static_cast<float>(last));
  // At the end u equals last; the cap keeps the final segment, with t = 1.
  int i = std::min(static_cast<int>(std::floor(u)), last - 1);
  float t = u - static_cast<float>(i);
  const Vec3& p1 = points_[i];
  const Vec3& p2 = points_[i + 1];
  // Past either end a neighbour is made by mirroring, so the first and last segments have four
  // points too.
  Vec3 p0 = i > 0 ? points_[i - 1] : p1 * 2.0f - p2;
  Vec3 p3 = i + 2 <= last ? points_[i + 2] : p2 * 2.0f - p1;
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

float CatmullRomPath::ParameterAtDistance(float distance) const {
  if (lengths_.size() < 2) return 0;
  distance = std::clamp(distance, 0.0f, lengths_.back());
  auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
  if (it == lengths_.end()) return static_cast<float>(lengths_.size() - 1) / resolution_;
  std::size_t k = static_cast<std::size_t>(it - lengths_.begin());  // lengths_[k-1] <= d < lengths_[k]
  float a = lengths_[k - 1], b = lengths_[k];
  // The parameter is interpolated between two samples: with resolution 10, a distance halfway
  // between entries 4 and 5 gives (4 + 0.5) / 10 = 0.45.
  float within = b > a ? (distance - a) / (b - a) : 0;
  return (static_cast<float>(k - 1) + within) / resolution_;
}

Vec3 CatmullRomPath::PointAt(float fraction) const {
  if (points_.size() < 2) return points_.empty() ? Vec3(0) : points_.front();
  if (fraction >= 1) return points_.back();
  return Evaluate(ParameterAtDistance(std::max(fraction, 0.0f) * length()));
}

float CatmullRomPath::FractionAtPoint(int index) const {
  if (lengths_.size() < 2 || length() <= 0) return 0;
  index = std::clamp(index, 0, static_cast<int>(points_.size()) - 1);
  // Each point falls on a sample: with resolution 10, point 2 is entry 20.
  return lengths_[static_cast<std::size_t>(index) * resolution_] / length();
}

}  // namespace engine
