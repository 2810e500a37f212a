/*
 * Copies the local centre and size unchanged; Collider::bounds() applies the scale and drops
 * signs.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(BoxCollider)

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

}  // namespace engine
