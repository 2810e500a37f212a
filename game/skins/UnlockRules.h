#pragma once
// Which skin and prop the shop screens offer, and how a skin's toggle looks: the unlock rules of the
// skin and prop tables against the profile, kept apart from the screens so they read on their own.
#include <functional>
#include <vector>

#include "game/boot/tables/PropCfg.h"
#include "game/boot/tables/SkinInfoCfg.h"

namespace game {

struct UnlockRules {
  /// unlockType values of the skin table.
  static constexpr int kLevelSkin = 1;
  static constexpr int kGoldSkin = 2;

  /// How a skin's toggle looks on the skin screen.
  enum class SkinLook {
    Unlocked,  // selectable, icon shown
    TryOn,     // a locked level skin whose level is reached: selectable, with the ad flag
    Locked,    // not selectable: the lock shown, the icon hidden
  };

  /// The cheapest locked gold skin (the earliest row among equal prices), as a row index; -1 when none.
  static int NextGoldSkin(const std::vector<Table::SkinInfoCfg>& skins,
                          const std::function<bool(int)>& isUnlocked);
  /// The look of skin row `index` at profile level id `levelId`.
  static SkinLook LookOf(const Table::SkinInfoCfg& skin, int index, int levelId,
                         const std::function<bool(int)>& isUnlocked);
  /// The first locked prop in list order with a price above 0, as a row index; -1 when none.
  static int NextPropForSale(const std::vector<Table::PropCfg>& props,
                             const std::function<bool(int)>& isUnlocked);
};

}  // namespace game
