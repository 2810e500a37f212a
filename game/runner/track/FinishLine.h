#pragma once
// The finish line's celebration: the runner crossing it sets off the confetti.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class FinishLine : public engine::Component {
  ENGINE_COMPONENT(FinishLine, engine::Component)
 public:
  /// Shown when the runner crosses (confetti).
  std::vector<engine::Ref<engine::GameObject>> effects;

  void OnTriggerEnter(engine::Collider* other) override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("effects", &FinishLine::effects);
  }
};

}  // namespace game
