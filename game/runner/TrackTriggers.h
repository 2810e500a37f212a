#pragma once
// The tags of the triggers the runner reacts to on the track, what each does to its fur and the runner's
// field with the fur units it moves: the runner's contact rules dispatch on this table, and the autopilot
// reads it to know what lies ahead.
#include <string_view>

namespace game {

class Player;

/// The contact rule a trigger's tag selects.
enum class TrackTrigger {
  MainCamera,  // hides the model while the camera is inside it
  Spring,
  Point,  // a corner marker
  Tape,
  Paste,
  Razor,
  FurHeap,
  ShoppingCart,
  Doorway,  // one half of a two-way door
  RewardDoor,
  Bed,
  Dollar,
  DieArea,
  Finish,    // the skin room's finish block
  Obstacle,  // while touching, not on entering
};

/// What touching the trigger does to the run.
enum class FurEffect {
  None,      // no fur moves (camera, spring, corner, finale objects)
  Removes,   // takes the rule's units off
  Grows,     // puts the rule's units on
  ByObject,  // a door half or a tape: its own component says which way
  Pays,      // a coin
  Kills,     // ends the run
  Pushes,    // pushes the model aside
};

struct TrackTriggerRule {
  std::string_view tag;
  TrackTrigger trigger;
  FurEffect effect;
  int Player::*units;  // the runner's fur units for it; null when it moves none
};

/// The rule of a trigger tagged `tag`, or null for a tag the runner ignores.
const TrackTriggerRule* FindTrackTrigger(std::string_view tag);

}  // namespace game
