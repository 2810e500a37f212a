/*
 * Finds the contact rule for a trigger's tag by scanning a constant table from top to bottom.
 */
#include "game/runner/TrackTriggers.h"

#include <array>

#include "game/runner/Player.h"

namespace game {
namespace {

// The size must match the rows: a missing row would leave an empty tag that matches an empty
// string, and an extra one does not compile. The units are member pointers, so the amount is read
// from whichever Player they are applied to.
constexpr std::array<TrackTriggerRule, 15> kRules = {{
    {"MainCamera", TrackTrigger::MainCamera, FurEffect::None, nullptr},
    {"Spring", TrackTrigger::Spring, FurEffect::None, nullptr},
    {"Point", TrackTrigger::Point, FurEffect::None, nullptr},
    {"Tape", TrackTrigger::Tape, FurEffect::ByObject, &Player::tapeFurPer},
    {"Paste", TrackTrigger::Paste, FurEffect::Removes, &Player::pasteFurPer},
    {"Razor", TrackTrigger::Razor, FurEffect::Removes, &Player::razorFurPer},
    {"FurHeap", TrackTrigger::FurHeap, FurEffect::Grows, &Player::heapFurPer},
    {"ShoppingCart", TrackTrigger::ShoppingCart, FurEffect::Removes, &Player::shoppingCartFurPer},
    {"Doorway", TrackTrigger::Doorway, FurEffect::ByObject, &Player::doorFurPer},
    {"RewardDoor", TrackTrigger::RewardDoor, FurEffect::None, nullptr},
    {"Bed", TrackTrigger::Bed, FurEffect::None, nullptr},
    {"Dollar", TrackTrigger::Dollar, FurEffect::Pays, nullptr},
    {"DieArea", TrackTrigger::DieArea, FurEffect::Kills, nullptr},
    {"Finish", TrackTrigger::Finish, FurEffect::None, nullptr},
    {"Obstacle", TrackTrigger::Obstacle, FurEffect::Pushes, nullptr},
}};

}  // namespace

// The result points into the constant table and stays valid for the whole run; the match is exact,
// including case.
const TrackTriggerRule* FindTrackTrigger(std::string_view tag) {
  for (const TrackTriggerRule& r : kRules) {
    if (r.tag == tag) return &r;
  }
  return nullptr;
}

}  // namespace game
