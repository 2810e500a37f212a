#include "app/demo/DemoRankRoll.h"

#include "engine/core/TypeOf.h"
#include "engine/prefs/Prefs.h"

namespace demo {

ENGINE_DEFINE_COMPONENT(DemoRankRoll)

void DemoRankRoll::Awake() {
  // Before the board starts, so it opens at these numbers.
  if (startPlace >= 0) engine::Prefs::SetInt(game::RankUI::kRankLevelKey, startPlace);
  if (startTotal >= 0) engine::Prefs::SetInt(game::RankUI::kTotalRewardKey, startTotal);
}

void DemoRankRoll::Start() {
  if (board) board->StartRoll(reward);
}

}  // namespace demo
