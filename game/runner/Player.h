#pragma once
// The runner the player steers. Its body fur lives on the active character model below "model".
#include "game/runner/Actor.h"

namespace game {

class Player : public Actor {
  ENGINE_COMPONENT(Player, Actor)
 public:
  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
  }
};

}  // namespace game
