#pragma once
// A collider made from a list of points (the convex hull).
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A convex hull of a point list (local space). Concave meshes are not simulated: a non-convex
/// collider uses the hull as well and says so in the log.
class MeshCollider final : public Collider {
  ENGINE_COMPONENT(MeshCollider, Collider)
 public:
  bool convex = true;
  std::vector<Vec3> points;
  ColliderShape shape() const override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("convex", &MeshCollider::convex);
    f.Add("points", &MeshCollider::points);
  }
};

}  // namespace engine
