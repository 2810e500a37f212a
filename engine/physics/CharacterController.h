#pragma once
// An upright capsule moved by explicit calls instead of by the simulation: each Move sweeps it through
// the scene, stopping at solid colliders and sliding along them. It is a collider in its own right:
// bodies bump into it and it meets triggers (OnTrigger* on its object) like a kinematic body.
#include "engine/physics/Collider.h"

namespace engine {

/// Which sides of the capsule touched something during the last Move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags f) {
  return (static_cast<int>(set) & static_cast<int>(f)) != 0;
}

class CharacterController final : public Collider {
  ENGINE_COMPONENT(CharacterController, Collider)
 public:
  float radius = 0.5f;
  float height = 2;
  Vec3 center{0, 0, 0};
  /// Gap kept between the capsule and what it stops at.
  float skinWidth = 0.08f;
  /// Surfaces steeper than this (degrees from flat) count as walls, not ground.
  float slopeLimit = 45;

  ColliderShape shape() const override;

  /// Moves by `motion` (world units), sliding along what it meets. Returns the sides that touched.
  CollisionFlags Move(const Vec3& motion);
  /// Touched ground during the last Move.
  bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("radius", &CharacterController::radius);
    f.Add("height", &CharacterController::height);
    f.Add("center", &CharacterController::center);
    f.Add("skinWidth", &CharacterController::skinWidth);
    f.Add("slopeLimit", &CharacterController::slopeLimit);
  }

 private:
  CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace engine
