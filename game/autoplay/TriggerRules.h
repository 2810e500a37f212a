#pragma once
// Which tagged triggers the autopilot steers for or away from, and how much each matters (the fur
// units the runner's contact rules move for it).
#include <optional>
#include <string>

#include "game/autoplay/Sighting.h"

namespace engine {
class Collider;
}
namespace game {
class Player;
}

namespace game::autoplay {

/// The effect of a trigger by tag alone (extent left empty); none for tags needing no steering.
std::optional<Sighting> RuleForTag(const std::string& tag);

/// The effect of this trigger, asking its door or tape where the tag alone does not say; with a
/// runner, in the units its own contact rules move (and a pulling tape counts only while it has fur).
std::optional<Sighting> RuleFor(engine::Collider& collider, const Player* runner = nullptr);

}  // namespace game::autoplay
