#pragma once
// The physics service of a world. Each fixed step (after the fixed updates): bring the simulation up to
// date with the scene (colliders and bodies enabled, disabled, moved, re-layered or reshaped since the
// last step), advance it by the step, write dynamic bodies' poses back to their transforms, then
// deliver the step's contacts. Contact order: exits, then enters, then stays; within each, triggers
// before collisions, pairs in the order their colliders were first enabled. A collider destroyed during
// the dispatch (or earlier in the frame) begins and continues nothing more; a collider disabled,
// deactivated or moved to an ignored layer ends its contacts at the next step, and one destroyed while
// touching ends them when it is freed at the end of the frame, still named.
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;
namespace physics_detail {
class Simulation;
}

class PhysicsSystem final : public WorldSystem {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;

  void OnFixedStep(float dt) override;

  /// The system of `world`, or null when it has none.
  static PhysicsSystem* Of(World& world);

  physics_detail::Simulation& simulation() { return *sim_; }

  // Called by the components.
  void Track(Collider& c);
  void Untrack(Collider& c);
  void Track(Rigidbody& b);
  void Untrack(Rigidbody& b);
  /// A collider or body was enabled or disabled: its change applies at the next step (or query).
  void MarkDirty();

 private:
  World& world_;
  std::unique_ptr<physics_detail::Simulation> sim_;
};

}  // namespace engine
