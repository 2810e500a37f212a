#pragma once
// A band across the limb that knocks a pressed shaver back down.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

class Wristband : public engine::Component {
  ENGINE_COMPONENT(Wristband, engine::Component)
 public:
  /// How far below the band the shaver lands.
  float distance = 10;
  /// Seconds the knock-back takes.
  float time = 1;
  /// Plays when the shaver hits it (optional).
  engine::Ref<engine::AudioSource> audioSource;

  /// The shaver hit it: a medium pulse, its sound, and the band bulges for a moment.
  void OnHit();

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("distance", &Wristband::distance);
    f.Add("time", &Wristband::time);
    f.Add("audioSource", &Wristband::audioSource);
  }
};

}  // namespace game
