/*
 * Copies the component's reflected fields into DataManager's static setters and two Prefs entries,
 * once, on Awake.
 */
#include "app/demo/DemoSettle.h"

#include "engine/core/TypeOf.h"
#include "engine/prefs/Prefs.h"
#include "game/profile/DataManager.h"
#include "game/retention/RankUI.h"

namespace demo {

ENGINE_DEFINE_COMPONENT(DemoSettle)

void DemoSettle::Awake() {
  game::DataManager::SetLevelGainGold(levelGainGold);
  game::DataManager::SetLevelWaitToGainGold(levelWaitToGainGold);
  game::DataManager::SetGoldMult(goldMult);
  // Zero is written as a real value; any negative number, not just -1, skips the write.
  if (startPlace >= 0) engine::Prefs::SetInt(game::RankUI::kRankLevelKey, startPlace);
  if (startTotal >= 0) engine::Prefs::SetInt(game::RankUI::kTotalRewardKey, startTotal);
}

}  // namespace demo
