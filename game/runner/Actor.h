#pragma once
// Base of characters: the state they are in and the animation it plays.
#include <any>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/ActorAnimation.h"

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

  enum class UpperBodyState { Attack = 0, Idle = 1 };

  State m_state = State::None;
  UpperBodyState upperBodyState = UpperBodyState::Idle;
  /// Between the animation events "cutEffectStart" and "cutEffectEnd".
  bool isCutEffect = false;
  /// The descendant "Trail", shown while attacking.
  engine::Ref<engine::Transform> weaponTrailTf;
  engine::Ref<ActorAnimation> m_animation;
  engine::Ref<engine::Rigidbody> rig;
  /// Forward speed, units per second.
  float speed = 1;
  /// Upward impulse of a spring.
  float upSpeed = 4;
  int hpMax = 1;
  int hp = 0;

  void Start() override;

  /// Enters `state` (nothing when it is the current one) and fires its trigger.
  virtual void SetState(State state);
  /// Plays "attack" or "idle" on the upper-body animation layer.
  void SetUpperBodyState(UpperBodyState state);
  /// Animation events passed up from the model ("cutFinish", "cutEffectStart", "cutEffectEnd").
  virtual void OnAnimationEventListener(const std::string& eventName);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("speed", &Actor::speed);
    f.Add("upSpeed", &Actor::upSpeed);
    f.Add("hpMax", &Actor::hpMax);
    f.Message("OnAnimationEventListener", &Actor::OnAnimationEventMessage);
  }

 protected:
  /// The base state entry: store the state and fire its trigger.
  void EnterState(State state);

 private:
  void OnAnimationEventMessage(const std::any& arg);
};

}  // namespace game
