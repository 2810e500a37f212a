#pragma once
// The autopilot's choice of where to run: a lateral offset that passes through the fur-removing
// things ahead and around the growing and deadly ones, given how fast the runner can move sideways.
#include <vector>

#include "game/autoplay/Sighting.h"

namespace game::autoplay {

struct SteeringInput {
  std::vector<Sighting> seen;
  /// Walkable road beside the runner, as lateral offsets (the runner is at 0).
  float roadLeft = -3;
  float roadRight = 3;
  float forwardSpeed = 6;  ///< units per second ahead
  float lateralSpeed = 4;  ///< the fastest sideways movement the pilot drags for
  float bodyRadius = 0.3f;
};

/// The lateral offset (runner frame) the runner should head for; 0 keeps its line.
float ChooseOffset(const SteeringInput& in);

/// How good heading for `offset` is: fur removed, grown and death areas met on the way, nearer things
/// counting more. Exposed for tests and tuning.
float ScoreOffset(const SteeringInput& in, float offset);

}  // namespace game::autoplay
