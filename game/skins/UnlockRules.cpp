/*
 * Picks what is for sale and how a skin looks, from the tables and an isUnlocked callback that
 * takes row indices; it keeps no state.
 */
#include "game/skins/UnlockRules.h"

namespace game {

int UnlockRules::NextGoldSkin(const std::vector<Table::SkinInfoCfg>& skins,
                              const std::function<bool(int)>& isUnlocked) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(skins.size()); ++i) {
    const Table::SkinInfoCfg& s = skins[static_cast<std::size_t>(i)];
    // For gold skins unlockCondition is the price; in LookOf it is the level to reach.
    if (s.unlockType != kGoldSkin || isUnlocked(i)) continue;
    // Strictly cheaper only: among equal prices the earlier row stays.
    if (best == -1 || s.unlockCondition < skins[static_cast<std::size_t>(best)].unlockCondition) best = i;
  }
  return best;
}

UnlockRules::SkinLook UnlockRules::LookOf(const Table::SkinInfoCfg& skin, int index, int levelId,
                                          const std::function<bool(int)>& isUnlocked) {
  if (isUnlocked(index)) return SkinLook::Unlocked;
  // The bound is inclusive: with a condition of 10, level 10 gives TryOn and level 9 Locked.
  if (skin.unlockType == kLevelSkin && levelId >= skin.unlockCondition) return SkinLook::TryOn;
  return SkinLook::Locked;
}

int UnlockRules::NextPropForSale(const std::vector<Table::PropCfg>& props,
                                 const std::function<bool(int)>& isUnlocked) {
  for (int i = 0; i < static_cast<int>(props.size()); ++i) {
    // The first match in table order wins, whatever its price; rows costing 0 are passed over.
    if (props[static_cast<std::size_t>(i)].diamondCost > 0 && !isUnlocked(i)) return i;
  }
  return -1;
}

}  // namespace game
