#include "game/autoplay/TriggerRules.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/runner/Door.h"
#include "game/runner/Player.h"
#include "game/runner/Tape.h"
#include "game/runner/TrackTriggers.h"

namespace game::autoplay {
namespace {

// A coin is worth having but is no fur: half a unit's pull.
constexpr float kCoinWorth = 0.5f;

// What the autopilot makes of a trigger's effect; none for one that needs no steering.
std::optional<Sighting> SightFor(const TrackTriggerRule& rule, const Player& runner) {
  const float units = rule.units ? static_cast<float>(runner.*rule.units) : 0;
  switch (rule.effect) {
    case FurEffect::Removes:
    case FurEffect::ByObject:  // the door or tape says which way (RuleFor)
      return Sighting{.kind = SightKind::Removes, .units = units};
    case FurEffect::Grows:
      return Sighting{.kind = SightKind::Grows, .units = units};
    case FurEffect::Pays:
      return Sighting{.kind = SightKind::Removes, .units = kCoinWorth};
    case FurEffect::Kills:
      return Sighting{.kind = SightKind::Kills};
    case FurEffect::Pushes:
      return Sighting{.kind = SightKind::Obstacle};
    case FurEffect::None:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Sighting> RuleFor(engine::Collider& collider, const Player& runner) {
  engine::GameObject& go = collider.gameObject();
  const TrackTriggerRule* rule = FindTrackTrigger(go.tag());
  if (!rule) return std::nullopt;
  std::optional<Sighting> sight = SightFor(*rule, runner);
  if (!sight) return std::nullopt;
  if (rule->trigger == TrackTrigger::Doorway) {
    const Door* door = go.GetComponentInParent<Door>();
    if (!door) return std::nullopt;  // a half without its door does nothing
    sight->kind = door->IsAddFur(go.transform()) ? SightKind::Grows : SightKind::Removes;
  } else if (rule->trigger == TrackTrigger::Tape) {
    const Tape* tape = go.GetComponentInParent<Tape>();
    if (!tape) return std::nullopt;
    // A pulling tape still counts when there is nothing left to pull; a giving one always grows.
    sight->kind = tape->type == Tape::TapeType::AddFur ? SightKind::Grows : SightKind::Removes;
  }
  return sight;
}

}  // namespace game::autoplay
