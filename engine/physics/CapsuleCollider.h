#pragma once
// A capsule collider along one local axis.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  ENGINE_COMPONENT(CapsuleCollider, Collider)
 public:
  float radius = 0.5f;
  /// End to end, caps included; below 2 × radius the capsule is a sphere.
  float height = 2;
  /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
  int direction = 1;
  Vec3 center{0, 0, 0};
  ColliderShape shape() const override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("radius", &CapsuleCollider::radius);
    f.Add("height", &CapsuleCollider::height);
    f.Add("direction", &CapsuleCollider::direction);
    f.Add("center", &CapsuleCollider::center);
  }
};

}  // namespace engine
