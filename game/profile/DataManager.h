#pragma once
// The current level's gold counters: picked up, earned and waiting to be paid, and the reward multiplier.
#include "engine/core/Component.h"

namespace game {

/// Static access only (it is also a component type with no behaviour). The counters belong to the
/// current world, so a new run starts at 1, 0, 0. Not saved.
class DataManager : public engine::Component {
  ENGINE_COMPONENT(DataManager, engine::Component)
 public:
  struct Counters {
    /// Reward multiplier chosen by the finale.
    int goldMult = 1;
    /// Gold picked up during the level (one per pay-out on the HUD).
    int levelGainGold = 0;
    /// Gold earned by the level's result and not yet paid.
    int levelWaitToGainGold = 0;
  };
  /// The current world's counters.
  static Counters& counters();

  static int GoldMult() { return counters().goldMult; }
  static void SetGoldMult(int value) { counters().goldMult = value; }
  static int LevelGainGold() { return counters().levelGainGold; }
  static void SetLevelGainGold(int value) { counters().levelGainGold = value; }
  static int LevelWaitToGainGold() { return counters().levelWaitToGainGold; }
  static void SetLevelWaitToGainGold(int value) { counters().levelWaitToGainGold = value; }

  /// Back to 1, 0, 0: done when a main level enters play and when a vacuum-cleaner level starts.
  static void ResetLevelCounters() { counters() = Counters{}; }
};

}  // namespace game
