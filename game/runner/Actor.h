#pragma once
// Base of characters: the state they are in.
#include "engine/core/World.h"

namespace game {

class Actor : public engine::Component {
  ENGINE_COMPONENT(Actor, engine::Component)
 public:
  enum class State {
    None = 0,
    Running = 1,
    Idle = 2,
    JumpUp = 3,
    Gliding = 4,
    Dead = 5,
    Win = 6,
    Behit = 7,
    Attack = 8,
    Boarding = 9
  };

  State m_state = State::None;
  /// Forward speed, units per second.
  float speed = 1;
  /// Upward impulse of a spring.
  float upSpeed = 4;

  /// Enters `state` (nothing when it is the current one).
  virtual void SetState(State state);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("speed", &Actor::speed);
    f.Add("upSpeed", &Actor::upSpeed);
  }
};

}  // namespace game
