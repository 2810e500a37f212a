#pragma once
// A foam blob that floats up and away: a lift that grows towards `forceScale` times its weight.
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class Foam : public engine::Component {
  ENGINE_COMPONENT(Foam, engine::Component)
 public:
  /// Lift as a multiple of the body's weight, reached over time.
  float forceScale = 1;
  /// How fast the lift factor moves towards `forceScale`, per second.
  float forceSpeed = 4;
  /// The lift factor now (starts at 0).
  float force = 0;
  engine::Ref<engine::Rigidbody> rig;

  void Start() override;
  void FixedUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("forceScale", &Foam::forceScale);
    f.Add("forceSpeed", &Foam::forceSpeed);
  }
};

}  // namespace game
