#pragma once
// The autopilot's eyes: the tagged triggers on the track ahead of the runner and the width of the
// road under it, read from the physics scene as a player reads them from the screen.
#include <optional>
#include <vector>

#include "engine/core/Transform.h"
#include "game/autoplay/Sighting.h"

namespace engine {
class Collider;
}
namespace game {
class Player;
}

namespace game::autoplay {

/// The sighting of one collider in the runner's frame, or none when it does not matter; `player`
/// supplies the fur units of its contact rules.
std::optional<Sighting> SightOf(engine::Collider& collider, const engine::Transform& runner,
                                const Player& player);

/// Every trigger that matters between the runner and `range` ahead, nearest first. Without `player`
/// the contact rules' units are a runner's authored defaults.
std::vector<Sighting> LookAhead(const engine::Transform& runner, float range, const Player* player = nullptr);

/// Lateral extent of the road a little ahead of the runner (runner frame). None when there is no
/// ground there (airborne, or off the road).
struct RoadSpan {
  float left = 0, right = 0;
};
std::optional<RoadSpan> RoadAround(const engine::Transform& runner);

}  // namespace game::autoplay
