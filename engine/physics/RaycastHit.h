#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Where a ray met a collider.
struct RaycastHit {
  Vec3 point{0, 0, 0};
  /// Unit surface normal at the hit, facing the ray's origin side.
  Vec3 normal{0, 0, 0};
  /// Distance from the ray's origin along its direction.
  float distance = 0;
  Collider* collider = nullptr;
  /// The hit collider's rigid body, or null for a static collider.
  Rigidbody* rigidbody() const;
  /// The rigid body's transform, or the collider's when it has none.
  Transform* transform() const;
};

}  // namespace engine
