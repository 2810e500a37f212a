#pragma once
// The current level's gold counters: picked up, earned and waiting to be paid, and the reward multiplier.
#include "engine/core/Component.h"

namespace game {

/// Static state only (it is also a component type with no behaviour). Not saved.
class DataManager : public engine::Component {
  ENGINE_COMPONENT(DataManager, engine::Component)
 public:
  /// Reward multiplier chosen by the finale.
  static inline int goldMult = 1;
  /// Gold picked up during the level (one per pay-out on the HUD).
  static inline int levelGainGold = 0;
  /// Gold earned by the level's result and not yet paid.
  static inline int levelWaitToGainGold = 0;

  static int LevelGainGold() { return levelGainGold; }
  static void SetLevelGainGold(int value) { levelGainGold = value; }
  static int LevelWaitToGainGold() { return levelWaitToGainGold; }
  static void SetLevelWaitToGainGold(int value) { levelWaitToGainGold = value; }

  /// Back to 1, 0, 0: done when a main level enters play and when a vacuum-cleaner level starts.
  static void ResetLevelCounters() {
    goldMult = 1;
    levelGainGold = 0;
    levelWaitToGainGold = 0;
  }
};

}  // namespace game
