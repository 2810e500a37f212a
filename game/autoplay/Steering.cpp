#include "game/autoplay/Steering.h"

#include <algorithm>
#include <cmath>

namespace game::autoplay {
namespace {

constexpr float kStep = 0.25f;        // candidate offsets this far apart
constexpr float kEdgeMargin = 0.45f;  // keep the body this far inside the road's edge
constexpr float kMoveCost = 0.02f;    // per unit of sideways travel: a still hand when nothing matters
constexpr float kNearScale = 4;       // units ahead over which a thing's weight falls by e
constexpr float kSafety = 0.15f;      // extra room kept from anything harmful (trigger margins, drift)

float Value(const Sighting& s) {
  switch (s.kind) {
    case SightKind::Removes:
      return s.units;
    case SightKind::Grows:
      return -s.units;
    case SightKind::Kills:
      return -1000;
    case SightKind::Obstacle:
      return -3;
  }
  return 0;
}

// Where the runner is sideways `ahead` units on, heading for `offset` as fast as it may.
float OffsetAt(const SteeringInput& in, float ahead, float offset) {
  float t = std::max(0.0f, ahead) / std::max(0.1f, in.forwardSpeed);
  float reach = in.lateralSpeed * t;
  return std::clamp(offset, -reach, reach);
}

}  // namespace

float ScoreOffset(const SteeringInput& in, float offset) {
  float score = -kMoveCost * std::abs(offset);
  for (const Sighting& s : in.seen) {
    // The sideways stretch the body sweeps while it is level with the thing, front to back.
    float r = in.bodyRadius + (s.kind == SightKind::Removes ? 0.0f : kSafety);
    float a = OffsetAt(in, s.near - r, offset);
    float b = OffsetAt(in, std::max(s.far, s.near) + r, offset);
    bool meets = std::max(a, b) + r > s.left && std::min(a, b) - r < s.right;
    if (!meets) continue;
    // A thing close by decides now; one far off can still be reached later.
    float weight = std::exp(-std::max(0.0f, s.near) / kNearScale);
    score += Value(s) * weight;
  }
  return score;
}

float ChooseOffset(const SteeringInput& in) {
  float lo = in.roadLeft + kEdgeMargin, hi = in.roadRight - kEdgeMargin;
  if (lo > hi) return std::clamp(0.0f, in.roadLeft, in.roadRight);
  // Candidates on a grid through the runner's own line, so "stay" is always one of them.
  int first = static_cast<int>(std::ceil(lo / kStep)), last = static_cast<int>(std::floor(hi / kStep));
  float best = std::clamp(0.0f, lo, hi);
  float bestScore = ScoreOffset(in, best);
  for (int i = first; i <= last; ++i) {
    float c = static_cast<float>(i) * kStep;
    float score = ScoreOffset(in, c);
    // Ties go to the shorter move, then to the left, so the choice never depends on the order seen.
    bool better = score > bestScore + 1e-4f ||
                  (std::abs(score - bestScore) <= 1e-4f &&
                   (std::abs(c) < std::abs(best) || (std::abs(c) == std::abs(best) && c < best)));
    if (better) best = c, bestScore = score;
  }
  return best;
}

}  // namespace game::autoplay
