#include "game/autoplay/TrackSight.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/autoplay/TriggerRules.h"

namespace game::autoplay {
namespace {

constexpr float kHalfWidth = 5;     // wider than any road, so both halves of a door are seen
constexpr float kScanStep = 0.25f;  // road edge probes this far apart
constexpr float kScanReach = 5;

int GroundMask() { return engine::Layers::GetMask({"Ground"}); }

bool GroundBelow(const engine::Vec3& point) {
  return engine::Physics::Raycast(point + engine::math::kUp, -engine::math::kUp, 1.5f, GroundMask(),
                                  engine::QueryTriggerInteraction::Ignore);
}

}  // namespace

std::optional<Sighting> SightOf(engine::Collider& collider, const engine::Transform& runner,
                                const Player* player) {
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
                                  engine::Physics::kAllLayers, engine::QueryTriggerInteraction::Collide);
  std::vector<Sighting> seen;
  for (engine::Collider* c : found) {
    if (!c || !c->isTrigger) continue;
    if (auto s = SightOf(*c, runner, player)) seen.push_back(*s);
  }
  std::sort(seen.begin(), seen.end(), [](const Sighting& a, const Sighting& b) {
    if (a.near != b.near) return a.near < b.near;
    if (a.left != b.left) return a.left < b.left;
    return static_cast<int>(a.kind) < static_cast<int>(b.kind);
  });
  return seen;
}

std::optional<RoadSpan> RoadAround(const engine::Transform& runner) {
  // Probed at the runner and a body length ahead; the narrower of the two counts.
  std::optional<RoadSpan> span;
  for (float ahead : {0.3f, 2.0f}) {
    auto at = [&](float x) { return GroundBelow(runner.TransformPoint(engine::Vec3(x, 0, ahead))); };
    if (!at(0)) continue;
    float left = 0, right = 0;
    while (left > -kScanReach && at(left - kScanStep)) left -= kScanStep;
    while (right < kScanReach && at(right + kScanStep)) right += kScanStep;
    if (!span) {
      span = RoadSpan{left, right};
    } else {
      span->left = std::max(span->left, left), span->right = std::min(span->right, right);
    }
  }
  return span;
}

}  // namespace game::autoplay
