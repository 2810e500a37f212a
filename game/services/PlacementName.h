#pragma once

namespace game {

/// Rewarded-video placements, as the ad service knows them.
struct PlacementName {
  static constexpr const char* Level_Win = "End_Level_Winnings";
  static constexpr const char* Level_Revive = "Level_Revive";
  static constexpr const char* Unlock_Skin = "Unlock_Skin";
};

}  // namespace game
