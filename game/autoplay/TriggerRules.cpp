#include "game/autoplay/TriggerRules.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game::autoplay {
namespace {

struct TagRule {
  const char* tag;
  SightKind kind;
  float units;
};

// Units as the runner's contact rules move them; a coin is worth having but is no fur.
constexpr std::array<TagRule, 8> kRules = {{
    {"Paste", SightKind::Removes, 1},
    {"Razor", SightKind::Removes, 2},
    {"ShoppingCart", SightKind::Removes, 7},
    {"Dollar", SightKind::Removes, 0.5f},
    {"FurHeap", SightKind::Grows, 2},
    {"DieArea", SightKind::Kills, 0},
    {"Obstacle", SightKind::Obstacle, 0},
    // A door half or a tape is read from its own component (RuleFor); by tag alone it is unknown.
    {"Doorway", SightKind::Removes, 0},
}};

}  // namespace

std::optional<Sighting> RuleForTag(const std::string& tag) {
  for (const TagRule& r : kRules) {
    if (tag == r.tag) return Sighting{.kind = r.kind, .units = r.units};
  }
  return std::nullopt;
}

std::optional<Sighting> RuleFor(engine::Collider& collider) {
  const std::string& tag = collider.gameObject().tag();
  return RuleForTag(tag);
}

}  // namespace game::autoplay
