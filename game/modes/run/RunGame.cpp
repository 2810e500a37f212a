/*
 * Runs one round of the track mode, from choosing the track to opening the settlement. Awake
 * builds the track and the character, and Start goes on only if that worked: it stores the level
 * and publishes the instance through which the character finds this controller. From then on
 * control comes from outside, as cut strands arrive through ShowTips and the character's finish
 * calls OnEnd. The gold total is held here and copied to DataManager at each credit.
 */
#include "game/modes/run/RunGame.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/common/CatalogueLoad.h"
#include "game/common/ComponentExtensions.h"
#include "game/common/WorldInstance.h"
#include "game/level/RoomVariant.h"
#include "game/modes/common/SettleRun.h"
#include "game/modes/common/SideModeFlow.h"
#include "game/modes/run/RunGameUI.h"
#include "game/modes/run/RunPlayer.h"
#include "game/profile/DataManager.h"
#include "game/profile/UserModel.h"
#include "game/services/GameAd.h"
#include "game/services/GameHaptics.h"
#include "game/services/SdkHelper.h"

namespace game {

ENGINE_DEFINE_COMPONENT(RunGame)

RunGame* RunGame::ins() { return WorldInstance<RunGame>::Current(); }
RunGame* RunGame::ins(engine::World& world) { return WorldInstance<RunGame>::Of(world); }

// With three tracks, a stored 2 gives 3 and a stored 3 gives 1. A `maxLevel` below one is taken as
// a single track.
int RunGame::NextLevel(int stored, int maxLevel) {
  // The store holds the track played last (1-based); the track after it is the next index of the rotation.
  return SideModeFlow::LevelIndex(stored, std::max(1, maxLevel)) + 1;
}

void RunGame::Awake() {
  engine::Time::SetTargetFrameRate(60);
  curLevel = NextLevel(engine::Prefs::GetInt(kLevelKey, 0), maxLevel);
  if (engine::GameObject* rig = gameObject().world().Find("CM vcam1"))
    virtualCamera = rig->GetComponent<engine::VirtualCamera>();
  // The main level's counters are still set: this run starts from nothing.
  DataManager::SetLevelWaitToGainGold(0);
  built_ = BuildTrack();
  // Replaces the authored gold per strand in this room variant.
  if (RoomVariant::SkinRoom()) rewardCount = 1;
}

bool RunGame::BuildTrack() {
  const std::string trackAddress = kTrackAddress + std::to_string(curLevel);
  auto track = CatalogueLoad::LoadFromCatalogue<engine::PrefabAsset>(trackAddress);
  auto runner = CatalogueLoad::LoadFromCatalogue<engine::PrefabAsset>(kPlayerAddress);
  const bool haveTrack = track && track->root(), haveRunner = runner && runner->root();
  if (!haveTrack || !haveRunner) {
    SideModeFlow::GiveUpMissing(gameObject().world(), "RunGame on '" + gameObject().name() + "'",
                                haveTrack ? "no character '" + kPlayerAddress + "' to run"
                                          : "no track '" + trackAddress + "' to run");
    return false;
  }
  engine::World& world = gameObject().world();
  engine::GameObject* level = world.Instantiate(*track->root(), &transform());
  level->SetName(track->root()->name());
  // Set in world space after parenting, so the controller's own position and rotation do not shift
  // the track.
  level->transform().SetPosition({0, 0, 0});
  level->transform().SetRotation(engine::math::Identity());
  engine::Transform* start = level->transform().Find("start");
  engine::GameObject* made = world.Instantiate(*runner->root(), &level->transform());
  made->SetName(runner->root()->name());
  // A track without a "start" child puts the character at its origin.
  made->transform().SetPosition(start ? start->position() : level->transform().position());
  made->transform().SetLocalRotation(engine::math::Identity());
  player = made->GetComponent<RunPlayer>();
  if (!player) {
    SideModeFlow::GiveUpMissing(gameObject().world(), "RunGame on '" + gameObject().name() + "'",
                                "the character '" + kPlayerAddress + "' has no RunPlayer");
    return false;
  }
  if (virtualCamera) virtualCamera->follow = &made->transform();
  return true;
}

void RunGame::Start() {
  if (!built_) return;
  // Stored only once the build has succeeded, so a missing track does not use up its turn.
  engine::Prefs::SetInt(kLevelKey, curLevel);
  if (guideComp) guideComp->SetFingerVisiable(true);
  WorldInstance<RunGame>::Set(*this);
  SdkHelper::OnMiniGameStarted(kSceneName, SideModeFlow::MainLevelText(), 0);
}

void RunGame::Update() {
  if (curTime > 0) curTime -= engine::Time::deltaTime();
}

// The total grows by strands times gold per strand, while the tip is given the bare strand count:
// 3 strands at 2 gold each raise a total of 10 to 16. Update runs `curTime` down, which spaces the
// pulses by at least `vibrateTime`.
void RunGame::ShowTips(int furCount) {
  totalCount += furCount * rewardCount;
  if (labelCount) labelCount->text = std::to_string(totalCount);
  DataManager::SetLevelWaitToGainGold(totalCount);
  if (gameUI) SideModeFlow::ShowGainTip(*gameUI, furCount);
  if (curTime <= 0) {
    curTime = vibrateTime;
    GameHaptics::LightImpact();
  }
}

void RunGame::OnEnd() {
  if (virtualCamera) {
    virtualCamera->follow.reset();
    virtualCamera->lookAt.reset();
  }
  // Both delays start together, so the ad is asked for half a second before the panel opens.
  ComponentExtensions::Delay(*this, 0.5f, [this] {
    if (!RoomVariant::WinInterstitial()) return;
    if (GameAd* ad = GameAd::Instance(gameObject().world()))
      ad->OnShowInterstitialAd(UserModel::Instance(gameObject().world()).LevelId() + 1);
  });
  ComponentExtensions::Delay(*this, 1, [this] {
    if (settle) settle->gameObject().SetActive(true);
  });
}

void RunGame::OnDestroy() { WorldInstance<RunGame>::Forget(*this); }

}  // namespace game
