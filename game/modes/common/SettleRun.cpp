#include "game/modes/common/SettleRun.h"

#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "game/level/FindSeam.h"
#include "game/level/GameUI.h"
#include "game/profile/DataManager.h"
#include "game/profile/UserModel.h"
#include "game/results/ResultsSeams.h"
#include "game/services/SdkHelper.h"

namespace game {

ENGINE_DEFINE_COMPONENT(SettleRun)

void SettleRun::Show() {
  UserModel& user = UserModel::Instance(gameObject().world());
  cur_totalGold = DataManager::LevelWaitToGainGold();
  // Saved as pending at once, so a game stopped before the coins land still pays it on its next start.
  user.HoldReward(cur_totalGold);
  if (!nextButtonListener)
    nextButtonListener = [this] { SideModeFlow::ReturnToMainScene(gameObject().world()); };
  if (levelText) levelText->text = GameUI::LevelCaption(user.LevelId());
  if (goldText) goldText->text = std::to_string(cur_totalGold);
  bool hasAdGroup = ShowWaysOut();
  FadeIn();
  StartEntrance(SeamBelow<RankBoard>(&gameObject()), 0, hasAdGroup);
  SdkHelper::OnMiniGameFinished(sceneName, true, cur_totalGold, SideModeFlow::MainLevelText());
}

}  // namespace game
