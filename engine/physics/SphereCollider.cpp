/*
 * Describes the sphere as a ColliderShape, passing on centre and radius as authored, with no scale
 * applied.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(SphereCollider)

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

}  // namespace engine
