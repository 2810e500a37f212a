#pragma once
// The ad gate on the track: when the runner passes, its two flag leaves swing open and an
// interstitial may show; when one does, the runner stops and waits for the next touch.
#include "engine/core/Component.h"

namespace game {

class AdFlag : public engine::Component {
  ENGINE_COMPONENT(AdFlag, engine::Component)
 public:
  engine::Ref<engine::Transform> flagTfLeft;
  engine::Ref<engine::Transform> flagTfRight;

  void OnTriggerEnter(engine::Collider* other) override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("flagTfLeft", &AdFlag::flagTfLeft);
    f.Add("flagTfRight", &AdFlag::flagTfRight);
  }

 private:
  void AskForInterstitial();
};

}  // namespace game
