/*
 * Remembers the last trigger so that a repeated request is dropped, and resets it before setting
 * the next so no stale one stays pending.
 */
#include "game/runner/ActorAnimation.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(ActorAnimation)

void ActorAnimation::Awake() {
  if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>();
}

void ActorAnimation::SetTrigger(const std::string& name) {
  if (name == trigger) return;
  if (animator && !trigger.empty()) animator->ResetTrigger(trigger);
  trigger = name;
  if (animator) animator->SetTrigger(name);
}

}  // namespace game
