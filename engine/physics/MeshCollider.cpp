/*
 * The shape points at this collider's own list, so it must not outlive the collider.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(MeshCollider)

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::ConvexMesh;
  s.points = &points;
  return s;
}

}  // namespace engine
