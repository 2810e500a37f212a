#pragma once
// An axis-aligned box in world space (collider and renderer bounds, fur removal areas).
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vec3 center{0, 0, 0};
  /// Half the size on each axis.
  Vec3 extents{0, 0, 0};

  Bounds() = default;
  /// A box of full `size` around `center`.
  Bounds(const Vec3& centre, const Vec3& size) : center(centre), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }

  /// Inside or on the surface.
  bool Contains(const Vec3& p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  /// Overlapping or touching.
  bool Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
  }
  /// Grows the box to include `p`.
  void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
  }
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
