#pragma once
// Fires the character model's animator triggers, never the same one twice in a row.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace game {

class ActorAnimation : public engine::Component {
  ENGINE_COMPONENT(ActorAnimation, engine::Component)
 public:
  engine::Ref<engine::Animator> animator;
  /// The last trigger set (empty: none yet).
  std::string trigger;

  void Awake() override;

  /// Sets `name` unless it was the last trigger; the last one is reset first.
  void SetTrigger(const std::string& name);
  void Run() { SetTrigger("run"); }
  void Idle() { SetTrigger("idle"); }
  void Jump() { SetTrigger("jump"); }
  void Glide() { SetTrigger("drop"); }
  void Win() { SetTrigger("win"); }
  void Die() { SetTrigger("die"); }
  void Attack() { SetTrigger("attack"); }
  void Behit() { SetTrigger("behit"); }

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("animator", &ActorAnimation::animator);
  }
};

}  // namespace game
