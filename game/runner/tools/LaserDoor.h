#pragma once
// A laser gate: the runner runs through its beams and loses the fur inside the gate's box; half of
// the cut hair falls to the ground.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace game {

class LaserDoor : public engine::Component {
  ENGINE_COMPONENT(LaserDoor, engine::Component)
 public:
  /// Authored look of the beams (the code leaves it alone).
  engine::Ref<engine::GameObject> effectObj;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

  /// The fur-cutting box: the first box collider from the laser's parent upwards (null when none).
  engine::BoxCollider* CutBox() const;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("effectObj", &LaserDoor::effectObj);
  }

 private:
  bool inert_ = false;
};

}  // namespace game
