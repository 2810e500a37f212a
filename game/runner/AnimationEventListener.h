#pragma once
// Sits on an animated model and passes its animation events up to the character above it.
#include <any>
#include <string>

#include "engine/core/World.h"

namespace game {

class AnimationEventListener : public engine::Component {
  ENGINE_COMPONENT(AnimationEventListener, engine::Component)
 public:
  /// The handler that receives the events above this object.
  std::string animationListenerMethodName = "OnAnimationEventListener";

  /// Sends `eventName` to every component on this object and its parents with the handler.
  void OnAnimationEvent(const std::string& eventName);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("animationListenerMethodName", &AnimationEventListener::animationListenerMethodName);
    f.Message("OnAnimationEvent", &AnimationEventListener::OnAnimationEventMessage);
  }

 private:
  void OnAnimationEventMessage(const std::any& arg);
};

}  // namespace game
