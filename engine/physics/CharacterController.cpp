/*
 * Describes the controller as a capsule fixed to the y axis and moves it by sweeping that capsule
 * through the simulation. Move replaces the touch flags that isGrounded reads.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/detail/Simulation.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(CharacterController)

ColliderShape CharacterController::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = 1;
  return s;
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
  flags_ = CollisionFlags::None;
  // Without an active controller and a physics system, the full motion is applied with no
  // collision test and the flags stay None.
  PhysicsSystem* system = isActiveAndEnabled() ? PhysicsSystem::Of(gameObject().world()) : nullptr;
  if (!system) {
    transform().SetPosition(transform().position() + motion);
    return flags_;
  }
  Vec3 moved = system->simulation().Sweep(*this, motion, &flags_);
  transform().SetPosition(transform().position() + moved);
  return flags_;
}

}  // namespace engine
