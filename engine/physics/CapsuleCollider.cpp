/*
 * Copies the capsule's fields unchecked; Collider::bounds() treats a direction outside 0 to 2 as
 * y.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(CapsuleCollider)

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

}  // namespace engine
