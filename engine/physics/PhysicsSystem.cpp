/*
 * Ties a world to its physics: the system owns one Simulation, steps it on each fixed step and
 * passes the components' tracking calls on to it.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/detail/Simulation.h"

namespace engine {

PhysicsSystem::PhysicsSystem(World& world)
    : world_(world), sim_(std::make_unique<physics_detail::Simulation>(world)) {}

// Defined here because unique_ptr needs the complete Simulation type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::OnFixedStep(float dt) { sim_->Step(dt); }

PhysicsSystem* PhysicsSystem::Of(World& world) { return world.GetSystem<PhysicsSystem>(); }

void PhysicsSystem::Track(Collider& c) { sim_->Track(c); }
void PhysicsSystem::Untrack(Collider& c) { sim_->Untrack(c); }
void PhysicsSystem::Track(Rigidbody& b) { sim_->Track(b); }
void PhysicsSystem::Untrack(Rigidbody& b) { sim_->Untrack(b); }
void PhysicsSystem::MarkDirty() { sim_->MarkDirty(); }

}  // namespace engine
