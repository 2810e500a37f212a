/*
 * Opens pop-up panels under the scene's canvas and pays rewards through the effect layer. Init
 * builds that layer, and the reward methods reach it through Layer, which decides whether the
 * caller's action waits for a flight or runs at once. CheckPopView relies on CheckSign, which
 * reads the sign-in record afresh until the day's claim is known to be taken.
 */
#include "game/retention/PopManager.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/PopHelper.h"
#include "game/common/Common.h"
#include "game/retention/SignRecord.h"

namespace game {

// The world is taken once, when the instance is created, and serves each later panel, so creation
// must happen while the right world is current.
void PopManager::OnSingletonInit() { world_ = engine::World::Current(); }

void PopManager::Init() {
  SignRecord::GrantPendingSkin();
  InitRewardPanel();
  engine::Prefs::SetString(kLastOnlineTimeKey, PopHelper::GetTimeStamp());
}

void PopManager::InitRewardPanel() {
  // One layer per scene: a second Init in the same scene replaces the first rather than stacking.
  if (rewardUI) world_->Destroy(&rewardUI->gameObject());
  engine::GameObject* panel = OpenPanel(kRewardPanel);
  // When no panel opened, the reference is emptied, and later rewards take the path without a
  // flight.
  rewardUI = panel ? panel->GetComponent<RewardUI>() : nullptr;
  if (panel && !rewardUI) {
    engine::Log::Error(std::string("pop-ups: '") + kRewardPanel + "' has no RewardUI; rewards will not fly");
  }
}

void PopManager::ShowSignPanel() { OpenPanel(kSignPanel); }

void PopManager::CheckPopView() {
  // The flag is tested first, so once it is set the record is no longer read.
  if (!isSign && CheckSign()) ShowSignPanel();
}

bool PopManager::CheckSign() {
  const SignRecord record = SignRecord::Read();
  // The order of the tests matters: a finished run of days is never due, a record without a stamp
  // is due at once, and only then are the two times compared.
  if (record.day >= SignRecord::kDays) return false;
  if (!record.stamp) return true;
  const std::int64_t now = SignRecord::Now();
  if (SignRecord::SameDay(*record.stamp, now)) {
    isSign = true;
    return false;
  }
  return SignRecord::AllowsClaim(*record.stamp, now);
}

void PopManager::ClosePopView() { CheckPopView(); }

void PopManager::GetGoldReward(int count, engine::Vec3 startPos, std::function<void()> action) {
  // Gold is saved before the flight starts, so a flight that is cut short or cannot start does not
  // cost the player the reward.
  PopHelper::SaveGold(count);
  if (RewardUI* layer = Layer("gold")) {
    layer->playGoldFlyEffect(startPos, true, std::move(action));
  } else if (action) {
    // Nothing will land to trigger the action, so it runs now; otherwise a caller waiting on it
    // would stall.
    action();
  }
}

void PopManager::GetGoodsReward(int /*id*/, engine::Vec3 startPos, const std::string& icon, int type,
                                int /*count*/, std::function<void()> action) {
  std::shared_ptr<engine::Sprite> sprite = type == 2 ? PopHelper::GetWeaponByPath(icon) : nullptr;
  if (RewardUI* layer = Layer("goods")) {
    layer->playGoodsFlyEffect(startPos, std::move(sprite), std::move(action));
  } else if (action) {
    action();
  }
}

RewardUI* PopManager::Layer(const char* what) {
  // A reference can still be set while its layer is being torn down, so that state counts as
  // having no layer.
  if (rewardUI && !rewardUI->isDestroying()) return rewardUI.get();
  // Without the layer the reward is still paid; only its flight is missing.
  engine::Log::Error(std::string("pop-ups: no reward layer ('") + kRewardPanel + "') for the " + what +
                     " flight; the reward is given without it");
  return nullptr;
}

engine::GameObject* PopManager::OpenPanel(const char* address) {
  engine::GameObject* canvas = world_->Find("Canvas");
  if (!canvas) {
    engine::Log::Error(std::string("pop-ups: no scene object 'Canvas' to open '") + address + "' under");
    return nullptr;
  }
  auto prefab = Common::LoadFromCatalogue<engine::PrefabAsset>(address);
  if (!prefab || !prefab->root()) return nullptr;
  engine::GameObject* panel = world_->Instantiate(*prefab->root(), &canvas->transform());
  panel->SetName(prefab->root()->name());
  panel->transform().SetLocalScale({1, 1, 1});
  engine::RectTransform& rect = engine::RectTransform::Of(*panel);
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta({2, 2});
  return panel;
}

}  // namespace game
