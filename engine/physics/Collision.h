#pragma once
// What a collision callback receives. Pointers are valid during the call only; keep Refs to hold on.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  /// World position of the contact.
  Vec3 point{0, 0, 0};
  /// Unit normal pointing from the other collider towards this one.
  Vec3 normal{0, 0, 0};
  /// Signed gap along the normal; negative while the surfaces overlap.
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// A collision as seen from one side: everything names the other side.
struct Collision {
  Collider* collider = nullptr;
  /// The other collider's rigid body, or null for a static collider.
  Rigidbody* rigidbody = nullptr;
  /// The other collider's object.
  GameObject* gameObject = nullptr;
  /// The other rigid body's transform, or the other collider's when it has none.
  Transform* transform = nullptr;
  /// Velocity of this side relative to the other at the end of the step (empty for an exit).
  Vec3 relativeVelocity{0, 0, 0};
  /// Contact points of the step (empty for an exit).
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
