#pragma once
// Destroys its object after a delay, or as soon as it leaves a box of world positions.
#include <limits>

#include "engine/core/World.h"

namespace game {

class AutoDestroy : public engine::Component {
  ENGINE_COMPONENT(AutoDestroy, engine::Component)
 public:
  static constexpr float kNoLimit = std::numeric_limits<float>::quiet_NaN();

  /// Seconds of game time before the object goes; 0 (or less) for none.
  float delay = 0;
  /// World-position limits; an object below a minimum or above a maximum on any axis is destroyed.
  /// Not-a-number means no limit on that side.
  float minX = kNoLimit, minY = kNoLimit, minZ = kNoLimit;
  float maxX = kNoLimit, maxY = kNoLimit, maxZ = kNoLimit;

  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("delay", &AutoDestroy::delay);
    f.Add("minX", &AutoDestroy::minX);
    f.Add("minY", &AutoDestroy::minY);
    f.Add("minZ", &AutoDestroy::minZ);
    f.Add("maxX", &AutoDestroy::maxX);
    f.Add("maxY", &AutoDestroy::maxY);
    f.Add("maxZ", &AutoDestroy::maxZ);
  }
};

}  // namespace game
