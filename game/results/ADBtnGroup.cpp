/*
 * Drives a rewarded-ad offer with a moving multiplier. Start sets the thumb sweeping, and Update
 * turns its position into mult and the labels each frame. A press on the sure button asks for the
 * ad; the reward callback then freezes the thumb, reads mult a last time and calls the owner's
 * listener, so mult is settled by the time the owner runs. The cancel button calls its listener
 * directly.
 */
#include "game/results/ADBtnGroup.h"

#include "engine/core/TypeOf.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/common/Common.h"
#include "game/common/ComponentExtensions.h"
#include "game/results/SettleMath.h"
#include "game/services/GameAd.h"

namespace game {

ENGINE_DEFINE_COMPONENT(ADBtnGroup)

namespace {

engine::Text* TextBelow(engine::Transform* root, const char* name) {
  engine::Transform* t = Common::seekChildByName(root, name);
  return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

bool RewardedReady(engine::World& world) {
  GameAd* ad = GameAd::Instance(world);
  return ad && ad->isRewardedAdReady();
}

}  // namespace

void ADBtnGroup::Awake() {
  engine::Transform* sure = sureButton ? &sureButton->transform() : nullptr;
  if (!multText) multText = TextBelow(sure, "multText");
  if (!countText) countText = TextBelow(sure, "countText");
  if (sureButton) sureButton->onClick.Connect(this, [this] { OnSure(); });
  if (cancelButton) {
    cancelButton->onClick.Connect(this, [this] {
      if (cancelButtonListener) cancelButtonListener();
    });
    cancelButton->SetInteractable(false);
    cancelButton->transform().SetLocalScale(engine::Vec3(0));
    ComponentExtensions::Delay(*this, kCancelLockTime, [this] {
      // The buttons may have been disabled or destroyed during the wait; unlocking then would undo
      // DisableAllButtons.
      if (!cancelButton || isDisableAllButton) return;
      cancelButton->SetInteractable(true);
      engine::tween::Scale(cancelButton->transform(), 1, 0.1f);
    });
  }
}

void ADBtnGroup::Start() {
  if (!multThmubTf) return;
  engine::Transform& thumb = multThmubTf->transform();
  // The sweep mirrors the authored position: a thumb placed at -200 runs to 200 and back without
  // end, so it has to start off centre to move.
  float x0 = thumb.localPosition().x;
  engine::tween::NewSequence(this)
      .Append(engine::tween::LocalMoveX(thumb, -x0, multThmubMoveTime))
      .Append(engine::tween::LocalMoveX(thumb, x0, multThmubMoveTime))
      .SetLoops(-1);
}

void ADBtnGroup::OnSure() {
  if (isDisableAllButton || !RewardedReady(gameObject().world())) return;
  // The callback may arrive after this group is gone, so it holds a Ref and checks it instead of
  // using this.
  engine::Ref<ADBtnGroup> self(this);
  GameAd::Instance(gameObject().world())->OnShowRewardsAd(ptName, [self] {
    if (self) self->OnReward();
  });
}

void ADBtnGroup::OnReward() {
  // The thumb stops where the reward found it (the group's own sequences: the sweep).
  engine::tween::Kill(this);
  // The multiplier in force when the reward arrives.
  UpdateMult();
  if (sureButtonListener) sureButtonListener();
}

void ADBtnGroup::SetCountBase(int count) {
  countBase = count;
  if (engine::Text* base = TextBelow(&transform(), "countBaseText")) base->text = std::to_string(count);
  // mult is 0 until the first UpdateMult, so before that the label is left alone rather than
  // showing a product with 0.
  if (countText && mult > 0) countText->text = std::to_string(SettleMath::Multiply(countBase, mult));
}

void ADBtnGroup::DisableAllButtons() {
  isDisableAllButton = true;
  if (sureButton) sureButton->SetInteractable(false);
  if (cancelButton) cancelButton->SetInteractable(false);
}

void ADBtnGroup::Offer(const std::string& placement, std::function<void()> onSure,
                       std::function<void()> onCancel) {
  ptName = placement;
  sureButtonListener = std::move(onSure);
  cancelButtonListener = std::move(onCancel);
}

int ADBtnGroup::MultNow() const {
  return multThmubTf ? SettleMath::MultForThumb(multThmubTf->transform().localPosition().x) : 2;
}

void ADBtnGroup::Update() {
  // Skipped once disabled, because UpdateSureLook sets the sure button's interactable state each
  // frame and would switch it back on when an ad is ready.
  if (!isDisableAllButton) UpdateSureLook();
  UpdateMult();
}

void ADBtnGroup::UpdateSureLook() {
  if (!sureButton) return;
  bool ready = RewardedReady(gameObject().world());
  sureButton->SetInteractable(ready);
  if (engine::Transform* gray = sureButton->transform().Find("grayImage"))
    gray->gameObject().SetActive(!ready);
}

void ADBtnGroup::UpdateMult() {
  // Read even without labels, so a reward never multiplies by an unread 0.
  if (!multThmubTf) return;
  int now = MultNow();
  // Labels are rewritten only when the thumb crosses into another multiplier; a new count base is
  // handled by SetCountBase.
  if (now == mult) return;
  mult = now;
  if (multText) multText->text = "X" + std::to_string(mult);
  if (countText) countText->text = std::to_string(SettleMath::Multiply(countBase, mult));
}

}  // namespace game
