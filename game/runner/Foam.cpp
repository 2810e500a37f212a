/*
 * Lifts a loose blob against gravity with a growing force and destroys it 5 seconds after Start.
 */
#include "game/runner/Foam.h"

#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/physics/Physics.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Foam)

void Foam::Start() {
  rig = GetComponent<engine::Rigidbody>();
  gameObject().world().Destroy(&gameObject(), 5);
}

void Foam::FixedUpdate() {
  // At the default speed of 4 the lift equals the weight after 0.25 s.
  force = engine::math::MoveTowards(force, forceScale, forceSpeed * engine::Time::fixedDeltaTime());
  if (rig) rig->AddForce(-engine::Physics::gravity() * rig->mass * force);
}

}  // namespace game
