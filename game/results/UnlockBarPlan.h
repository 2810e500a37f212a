#pragma once
// What the settlement's unlock progress bar shows after a win, by the "UnlockType" value: the prop
// list's next unlock, the next level skin's ten-level stretch, or the first two props of the game.
#include <optional>
#include <string>
#include <vector>

#include "game/boot/tables/SkinInfoCfg.h"

namespace game {

struct UnlockBarPlan {
  /// One entry of the prop unlock list.
  struct PropStep {
    int unlockLevel = 0;
    std::string logo;
  };
  struct Inputs {
    /// "Prop", "Skin" or anything else (the first two props).
    std::string unlockType;
    /// The profile's level id after the advance.
    int levelId = 0;
    std::vector<PropStep> props;
    /// The next level skin, when there is one.
    std::optional<Table::SkinInfoCfg> nextSkin;
    /// The "FirstUnlockP" value ("Wax" puts the wax strip first).
    std::string firstUnlockP;
  };

  bool show = false;
  float start = 0;
  float end = 0;
  std::string icon;
  /// The prop screen opens at the next level load.
  bool openPropUI = false;
  /// A skin (0-based) that is unlocked now; the skin screen opens on it at the next level load.
  int unlockSkinId = -1;

  /// The plan for a settlement.
  static UnlockBarPlan For(const Inputs& in);
};

}  // namespace game
