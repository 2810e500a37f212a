#include "game/autoplay/TriggerRules.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/runner/Door.h"
#include "game/runner/Player.h"
#include "game/runner/Tape.h"

namespace game::autoplay {
namespace {

struct TagRule {
  const char* tag;
  SightKind kind;
  float units;
};

// Units as the runner's contact rules move them; a coin is worth having but is no fur.
constexpr std::array<TagRule, 9> kRules = {{
    {"Paste", SightKind::Removes, 1},
    {"Razor", SightKind::Removes, 2},
    {"ShoppingCart", SightKind::Removes, 7},
    {"Dollar", SightKind::Removes, 0.5f},
    {"FurHeap", SightKind::Grows, 2},
    {"DieArea", SightKind::Kills, 0},
    {"Obstacle", SightKind::Obstacle, 0},
    // A door half or a tape is read from its own component (RuleFor); these are their defaults.
    {"Doorway", SightKind::Removes, 7},
    {"Tape", SightKind::Removes, 5},
}};

// The runner's own units for a tag, where it has them.
float RunnerUnits(const Player& p, const std::string& tag, float fallback) {
  if (tag == "Paste") return static_cast<float>(p.pasteFurPer);
  if (tag == "Razor") return static_cast<float>(p.razorFurPer);
  if (tag == "ShoppingCart") return static_cast<float>(p.shoppingCartFurPer);
  if (tag == "FurHeap") return static_cast<float>(p.heapFurPer);
  if (tag == "Doorway") return static_cast<float>(p.doorFurPer);
  if (tag == "Tape") return static_cast<float>(p.tapeFurPer);
  return fallback;
}

}  // namespace

std::optional<Sighting> RuleForTag(const std::string& tag) {
  for (const TagRule& r : kRules) {
    if (tag == r.tag) return Sighting{.kind = r.kind, .units = r.units};
  }
  return std::nullopt;
}

std::optional<Sighting> RuleFor(engine::Collider& collider, const Player* runner) {
  engine::GameObject& go = collider.gameObject();
  const std::string& tag = go.tag();
  std::optional<Sighting> sight = RuleForTag(tag);
  if (!sight) return std::nullopt;
  if (tag == "Doorway") {
    const Door* door = go.GetComponentInParent<Door>();
    if (!door) return std::nullopt;  // a half without its door does nothing
    sight->kind = door->IsAddFur(go.transform()) ? SightKind::Grows : SightKind::Removes;
  } else if (tag == "Tape") {
    const Tape* tape = go.GetComponentInParent<Tape>();
    if (!tape) return std::nullopt;
    // A pulling tape still counts when there is nothing left to pull; a giving one always grows.
    sight->kind = tape->type == Tape::TapeType::AddFur ? SightKind::Grows : SightKind::Removes;
  }
  if (runner) sight->units = RunnerUnits(*runner, tag, sight->units);
  return sight;
}

}  // namespace game::autoplay
