#pragma once
// Destroys an effect object once its particle system is done.
#include "engine/core/World.h"

namespace game {

/// A looping system is given `duration` seconds; a one-shot system is destroyed when it reports its stop.
class ParticleAutoDestroy : public engine::Component {
  ENGINE_COMPONENT(ParticleAutoDestroy, engine::Component)
 public:
  /// Seconds a looping system lives.
  float duration = 1;

  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("duration", &ParticleAutoDestroy::duration);
  }
};

}  // namespace game
