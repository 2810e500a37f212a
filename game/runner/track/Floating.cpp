/*
 * Moves the object around the local position it had at Awake, advancing one phase each physics
 * step. Play and Stop return it to that origin but keep the phase, so motion resumes mid-cycle.
 */
#include "game/runner/track/Floating.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Floating)

void Floating::Awake() {
  // Zero would divide by zero below.
  if (frequency == 0) frequency = 1;
  origin = transform().localPosition();
  // Random phases keep a row of floating things from moving in step.
  tick = engine::Random::Range(0.0f, 2 * engine::math::kPi);
  // A frequency of 2 gives about 3.14 radians per second, one full cycle in two seconds.
  amplitude = 2 * engine::math::kPi / frequency;
  animate = playAwake;
}

void Floating::FixedUpdate() {
  if (!animate) return;
  tick += engine::Time::fixedDeltaTime() * amplitude;
  float c = std::cos(tick), s = std::sin(tick);
  transform().SetLocalPosition(origin + engine::Vec3(c * offset.x, s * offset.y, s * offset.z));
}

void Floating::Play() {
  transform().SetLocalPosition(origin);
  animate = true;
}

void Floating::Stop() {
  transform().SetLocalPosition(origin);
  animate = false;
}

}  // namespace game
