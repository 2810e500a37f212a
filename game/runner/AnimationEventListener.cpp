/*
 * Relays an animation event's name to the handler named in animationListenerMethodName, on this
 * object and upwards; having no receiver is allowed.
 */
#include "game/runner/AnimationEventListener.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(AnimationEventListener)

void AnimationEventListener::OnAnimationEvent(const std::string& eventName) {
  std::any arg = eventName;
  gameObject().SendMessageUpwards(animationListenerMethodName, &arg,
                                  engine::SendMessageOptions::DontRequireReceiver);
}

void AnimationEventListener::OnAnimationEventMessage(const std::any& arg) {
  // An argument that does not hold a std::string is ignored.
  if (const auto* name = std::any_cast<std::string>(&arg)) OnAnimationEvent(*name);
}

}  // namespace game
