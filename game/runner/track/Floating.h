#pragma once
// Bobs an object about where it started: x on a cosine, y and z on a sine of one phase.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Floating : public engine::Component {
  ENGINE_COMPONENT(Floating, engine::Component)
 public:
  /// Reach of the motion along each local axis.
  engine::Vec3 offset{0};
  /// Seconds per cycle (0 means 1).
  float frequency = 1;
  bool playAwake = false;
  engine::Vec3 origin{0};
  /// Phase, radians.
  float tick = 0;
  /// Phase speed, radians per second.
  float amplitude = 0;
  bool animate = false;

  void Awake() override;
  void FixedUpdate() override;
  /// Back to the origin, then moving.
  void Play();
  /// Back to the origin, then still.
  void Stop();

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("offset", &Floating::offset);
    f.Add("frequency", &Floating::frequency);
    f.Add("playAwake", &Floating::playAwake);
  }
};

}  // namespace game
