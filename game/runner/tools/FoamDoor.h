#pragma once
// A foam arch: the runner stops inside, foam covers the body, the runner runs on and a second later
// the foam washes off and takes fur units with it, one every 0.1 s.

#include "engine/core/World.h"

namespace game {

class Player;

class FoamDoor : public engine::Component {
  ENGINE_COMPONENT(FoamDoor, engine::Component)
 public:
  /// Units washed off; 0 = the runner's `foamDoorFurPer`.
  int changeFurCount = 0;

  void OnTriggerEnter(engine::Collider* other) override;

  /// Whether the first contact has been used.
  bool IsSpent() const { return spent_; }

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("changeFurCount", &FoamDoor::changeFurCount);
  }

 private:
  void Wash(Player& player);
  void RunOn(Player& player);

  engine::Ref<Player> runner_;
  bool spent_ = false;  // it acts on the first contact only
};

}  // namespace game
