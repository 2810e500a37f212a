#pragma once
// Which tagged triggers the autopilot steers for or away from, and how much each matters: the runner's
// own trigger table (TrackTriggers) read in the units its contact rules move.
#include <optional>

#include "game/autoplay/Sighting.h"

namespace engine {
class Collider;
}
namespace game {
class Player;
}

namespace game::autoplay {

/// The effect of this trigger on `runner`, asking its door or tape where the tag alone does not say;
/// none for triggers needing no steering.
std::optional<Sighting> RuleFor(engine::Collider& collider, const Player& runner);

}  // namespace game::autoplay
