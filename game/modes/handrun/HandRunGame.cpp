#include "game/modes/handrun/HandRunGame.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/common/Common.h"
#include "game/common/WorldInstance.h"
#include "game/level/GameUI.h"
#include "game/level/Guide.h"
#include "game/level/RoomVariant.h"
#include "game/modes/common/SettleRun.h"
#include "game/modes/common/SideModeFlow.h"
#include "game/modes/handrun/HandAcne.h"
#include "game/modes/handrun/HandHair.h"
#include "game/modes/handrun/HandPlayer.h"
#include "game/profile/DataManager.h"
#include "game/profile/SavedInt.h"
#include "game/profile/UserModel.h"
#include "game/services/GameAd.h"
#include "game/services/GameHaptics.h"
#include "game/services/SdkHelper.h"

namespace game {

ENGINE_DEFINE_COMPONENT(HandRunGame)

HandRunGame* HandRunGame::ins() { return WorldInstance<HandRunGame>::Current(); }
HandRunGame* HandRunGame::ins(engine::World& world) { return WorldInstance<HandRunGame>::Of(world); }

int HandRunGame::ShownGold(float rewardCount, int totalCount) {
  // In float: 0.35f × 10 is exactly 3.5 there and rounds to the even 4 (in double it is 3.4999...).
  const float gold = rewardCount * static_cast<float>(totalCount);
  return static_cast<int>(std::nearbyint(gold));
}

int HandRunGame::NextLevel(int stored, int maxLevel) {
  if (stored < 0 || stored >= maxLevel) return 1;
  return stored + 1;
}

engine::Vec3 HandRunGame::playerPos() const {
  return player ? player->transform().position() : engine::Vec3(0);
}

void HandRunGame::Awake() {
  WorldInstance<HandRunGame>::Set(*this);
  engine::Time::SetTargetFrameRate(60);
  const int stored = ReadSavedInt(kLevelKey, 0, {0, std::numeric_limits<int>::max() - 1});
  curLevel = NextLevel(stored, maxLevel);
  // The main level's counters may still hold its reward: a run that cuts nothing must pay nothing.
  DataManager::ResetLevelCounters();
  if (engine::GameObject* rig = gameObject().world().Find("CM vcam1"))
    virtualCamera = rig->GetComponent<engine::VirtualCamera>();
  if (!BuildLevel()) return;
  if (RoomVariant::IsOn(2)) rewardCount = kRoomRewardCount;
}

bool HandRunGame::BuildLevel() {
  const std::string address = kLevelAddress + std::to_string(curLevel);
  auto prefab = Common::LoadFromCatalogue<engine::PrefabAsset>(address);
  if (!prefab || !prefab->root()) {
    GiveUp("level '" + address + "' cannot be played");
    return false;
  }
  engine::GameObject* level = gameObject().world().Instantiate(*prefab->root(), &transform());
  level->SetName(prefab->root()->name());
  level->transform().SetPositionAndRotation(engine::Vec3(0), engine::Quat(1, 0, 0, 0));
  player = level->GetComponentInChildren<HandPlayer>(true);
  for (HandHair* band : level->GetComponentsInChildren<HandHair>(true)) hairList.emplace_back(band);
  for (HandAcne* spot : level->GetComponentsInChildren<HandAcne>(true)) acneList.emplace_back(spot);
  if (!player) {
    GiveUp("level '" + address + "' has no shaver (HandPlayer)");
    return false;
  }
  if (virtualCamera) virtualCamera->follow = &player->transform();
  return true;
}

void HandRunGame::GiveUp(const std::string& what) {
  ended_ = true;
  SideModeFlow::GiveUpMissing(gameObject().world(), "HandRunGame on '" + gameObject().name() + "'", what);
}

void HandRunGame::Start() {
  engine::Prefs::SetInt(kLevelKey, curLevel);
  if (ended_) return;
  if (guideComp) guideComp->SetFingerVisiable(true);
  if (settle) settle->SetName(kSceneName);
  SdkHelper::OnMiniGameStarted(kSceneName, SideModeFlow::MainLevelText(), 0);
}

void HandRunGame::OnEnable() {
  fingers_.Listen(
      gameObject().world(), this, [this](const engine::Finger& f) { OnFingerDown(f); }, nullptr,
      [this](const engine::Finger& f) { OnFingerUp(f); });
}

void HandRunGame::OnDisable() { fingers_.Stop(); }

void HandRunGame::OnDestroy() { WorldInstance<HandRunGame>::Forget(*this); }

void HandRunGame::OnFingerDown(const engine::Finger& /*finger*/) {
  if (!player) return;
  isPress = true;
  if (!isStart) {
    isStart = true;
    if (guideComp) guideComp->SetFingerVisiable(false);
    player->OnStart();
  }
  player->OnPress();
  startPos = playerPos();
}

void HandRunGame::OnFingerUp(const engine::Finger& /*finger*/) {
  if (!player) return;
  isPress = false;
  player->OnUnPress();
}

void HandRunGame::Update() {
  if (!isStart) return;
  TrackBands();
  if (curTime > 0) curTime -= engine::Time::deltaTime();
}

void HandRunGame::TrackBands() {
  // A band whose strands and pieces are all gone has destroyed itself, maybe before the shaver left it.
  for (int i = static_cast<int>(hairList.size()) - 1; i >= 0; --i) {
    if (hairList[static_cast<std::size_t>(i)]) continue;
    hairList.erase(hairList.begin() + i);
    if (curIdx == i) curIdx = -1;
    if (curIdx > i) --curIdx;
  }
  const engine::Vec3 p = playerPos();
  int found = -1;
  for (std::size_t i = 0; i < hairList.size(); ++i) {
    const float y = hairList[i]->transform().position().y;
    if (y <= p.y && p.y <= y + hairList[i]->height) {
      found = static_cast<int>(i);
      break;
    }
  }
  if (found != curIdx) {
    if (curIdx != -1) {
      FinishBand(curIdx);
      if (found > curIdx) --found;
    }
    curIdx = found;
  }
  if (curIdx == -1) return;
  HandHair& band = *hairList[static_cast<std::size_t>(curIdx)];
  if (isPress) {
    band.CheckFall(p);
  } else {
    band.CheckPass(p);
  }
}

void HandRunGame::FinishBand(int index) {
  hairList[static_cast<std::size_t>(index)]->RemoveAll(startPos, isPress);
  hairList.erase(hairList.begin() + index);
}

void HandRunGame::ShowTips(int furCount) {
  totalCount += furCount;
  const int gold = ShownGold(rewardCount, totalCount);
  if (labelCount) labelCount->text = std::to_string(gold);
  DataManager::SetLevelWaitToGainGold(gold);
  if (gameUI) SideModeFlow::ShowGainTip(*gameUI, furCount);
  if (curTime <= 0) {
    curTime = vibrateTime;
    GameHaptics::LightImpact();
  }
}

void HandRunGame::OnEnd() {
  if (ended_) return;
  ended_ = true;
  if (virtualCamera) {
    virtualCamera->follow.reset();
    virtualCamera->lookAt.reset();
  }
  if (effect) effect->SetActive(true);
  engine::World& world = gameObject().world();
  engine::tween::NewSequence(this)
      .AppendInterval(0.5f)
      .AppendCallback([&world] {
        if (!RoomVariant::WinInterstitial()) return;
        if (GameAd* ad = GameAd::Instance(world))
          ad->OnShowInterstitialAd(UserModel::Instance(world).LevelId() + 1);
      })
      .AppendInterval(0.5f)
      .AppendCallback([this] {
        if (settle) settle->gameObject().SetActive(true);
      });
}

}  // namespace game
