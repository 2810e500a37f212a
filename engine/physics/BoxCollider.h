#pragma once
// A box collider: size and centre in its object's local space.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider, Collider)
 public:
  /// Full size on each local axis; negative values are used as positive, with an error logged.
  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};
  ColliderShape shape() const override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("size", &BoxCollider::size);
    f.Add("center", &BoxCollider::center);
  }
};

}  // namespace engine
