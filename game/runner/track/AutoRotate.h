#pragma once
// Spins an object about its own axes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class AutoRotate : public engine::Component {
  ENGINE_COMPONENT(AutoRotate, engine::Component)
 public:
  /// Degrees per second about the local x, y and z axes.
  engine::Vec3 rotataSpeed{0};

  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("rotataSpeed", &AutoRotate::rotataSpeed);
  }
};

}  // namespace game
