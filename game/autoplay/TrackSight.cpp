#include "game/autoplay/TrackSight.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/autoplay/TriggerRules.h"
#include "game/runner/Player.h"

namespace game::autoplay {
namespace {

constexpr float kHalfWidth = 5;  // wider than any road, so both halves of a door are seen
constexpr float kScanStep = 1;   // road edge probes this far apart, then halved near the edge
constexpr float kScanPrecision = 0.125f;
constexpr float kScanReach = 5;
constexpr float kProbeAhead = 1.2f;

int GroundMask() { return engine::Layers::GetMask({"Ground"}); }

bool GroundBelow(const engine::Vec3& point) {
  return engine::Physics::Raycast(point + engine::math::kUp, -engine::math::kUp, 1.5f, GroundMask(),
                                  engine::QueryTriggerInteraction::Ignore);
}

// How far the ground reaches from the runner's line towards `side` (+1 right, -1 left): coarse steps
// out to the first miss, then halving the last step, so a probe costs a handful of rays.
template <class Probe>
float Edge(const Probe& at, float side) {
  float inside = 0;
  while (inside < kScanReach && at(side * (inside + kScanStep))) inside += kScanStep;
  if (inside >= kScanReach) return kScanReach;
  for (float step = kScanStep * 0.5f; step >= kScanPrecision; step *= 0.5f) {
    if (at(side * (inside + step))) inside += step;
  }
  return inside;
}

}  // namespace

std::optional<Sighting> SightOf(engine::Collider& collider, const engine::Transform& runner,
                                const Player& player) {
  std::optional<Sighting> sight = RuleFor(collider, player);
  if (!sight) return std::nullopt;
  // The world box's corners in the runner's frame give its lateral and forward extent.
  engine::Bounds b = collider.bounds();
  float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
  for (int i = 0; i < 8; ++i) {
    engine::Vec3 corner =
        b.center + engine::Vec3(i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                                i & 4 ? b.extents.z : -b.extents.z);
    engine::Vec3 local = runner.InverseTransformPoint(corner);
    lo[0] = std::min(lo[0], local.x), hi[0] = std::max(hi[0], local.x);
    lo[1] = std::min(lo[1], local.z), hi[1] = std::max(hi[1], local.z);
  }
  if (hi[1] < 0) return std::nullopt;  // already passed
  sight->left = lo[0], sight->right = hi[0], sight->near = lo[1], sight->far = hi[1];
  return sight;
}

std::vector<Sighting> LookAhead(const engine::Transform& runner, float range, const Player* player) {
  const engine::Vec3 centre = runner.TransformPoint(engine::Vec3(0, 1, range * 0.5f));
  auto found =
      engine::Physics::OverlapBox(centre, engine::Vec3(kHalfWidth, 2, range * 0.5f + 0.5f), runner.rotation(),
                                  engine::Physics::kAllLayers, engine::QueryTriggerInteraction::Only);
  std::optional<Player> defaults;
  if (!player) player = &defaults.emplace();
  std::vector<Sighting> seen;
  for (engine::Collider* c : found) {
    if (!c || !c->isTrigger) continue;
    if (auto s = SightOf(*c, runner, *player)) seen.push_back(*s);
  }
  std::sort(seen.begin(), seen.end(), [](const Sighting& a, const Sighting& b) {
    if (a.near != b.near) return a.near < b.near;
    if (a.left != b.left) return a.left < b.left;
    return static_cast<int>(a.kind) < static_cast<int>(b.kind);
  });
  return seen;
}

std::optional<RoadSpan> RoadAround(const engine::Transform& runner) {
  // Probed a little ahead, where the body will be by the time a drag takes effect.
  auto at = [&](float x) { return GroundBelow(runner.TransformPoint(engine::Vec3(x, 0, kProbeAhead))); };
  if (!at(0)) return std::nullopt;
  return RoadSpan{-Edge(at, -1), Edge(at, 1)};
}

}  // namespace game::autoplay
