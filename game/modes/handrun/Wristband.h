#pragma once
// A band across the limb that knocks a pressed shaver back down.
#include "engine/core/Component.h"

namespace game {

class Wristband : public engine::Component {
  ENGINE_COMPONENT(Wristband, engine::Component)
 public:
  /// How far below the band the shaver lands.
  float distance = 10;
  /// Seconds the knock-back takes.
  float time = 1;

  /// The shaver hit it: a medium pulse.
  void OnHit();

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("distance", &Wristband::distance);
    f.Add("time", &Wristband::time);
  }
};

}  // namespace game
