#pragma once
// What the autopilot sees of one trigger ahead, in the runner's own frame: x to its right, z ahead.

namespace game::autoplay {

/// How a trigger changes the run when the runner passes through it.
enum class SightKind {
  Removes,   ///< takes fur off (removing door half, paste, razor, cart, pulling tape) or pays (coin)
  Grows,     ///< puts fur on (fur heap, growing door half, giving tape)
  Kills,     ///< a death area
  Obstacle,  ///< pushes the model aside
};

struct Sighting {
  SightKind kind = SightKind::Removes;
  float left = 0;  ///< lateral extent, runner frame
  float right = 0;
  float near = 0;   ///< distance ahead where it starts
  float far = 0;    ///< distance ahead where it ends
  float units = 0;  ///< fur units it moves (how much it matters)
};

}  // namespace game::autoplay
