#pragma once
// Gives every particle system below an object one uniform size, scaled in their own space.
#include "engine/core/Component.h"

namespace game {

class ParticleScale : public engine::Component {
  ENGINE_COMPONENT(ParticleScale, engine::Component)
 public:
  float psScaleFloat = 0.5f;

  void Update() override;
  /// Applies the scale now.
  void Reset();

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("psScaleFloat", &ParticleScale::psScaleFloat);
  }
};

}  // namespace game
