#pragma once
// A sphere collider; the object's largest scale axis scales its radius.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
  ENGINE_COMPONENT(SphereCollider, Collider)
 public:
  float radius = 0.5f;
  Vec3 center{0, 0, 0};
  ColliderShape shape() const override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("radius", &SphereCollider::radius);
    f.Add("center", &SphereCollider::center);
  }
};

}  // namespace engine
