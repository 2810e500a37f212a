#pragma once
// Whether a track group's start "SP" and end "EP" chain into a track the runner can follow: the
// next group is placed at EP, so an end on the start, behind it or above it leaves a road that
// turns back on itself or a step the runner cannot climb.
#include <cmath>
#include <string>

#include "engine/core/Math.h"

namespace game {

/// How far from its start a group must end, and how far above its start it may end.
constexpr float kGroupMinLength = 1;
constexpr float kGroupMaxRise = 0.5f;
/// Everything in a group lies within this distance of its start.
constexpr float kGroupReach = 1000;

/// Why the ends do not chain, or empty when they do. `sp` and `ep` are in the group's own frame.
/// A group may be authored along any horizontal direction (it is turned onto the track).
inline std::string TrackGroupEndsProblem(engine::Vec3 sp, engine::Vec3 ep) {
  const engine::Vec3 d = ep - sp;
  if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z))
    return "has a start \"SP\" or an end \"EP\" that is not finite";
  if (std::hypot(d.x, d.z) < kGroupMinLength) return "has its end \"EP\" on its start \"SP\"";
  if (d.y > kGroupMaxRise) return "has its end \"EP\" above its start \"SP\"";
  return {};
}

}  // namespace game
