/*
 * Runs the failure panel and its ways back into play. Show fills in the texts, wires the next
 * button and the ad group, and starts the entrance. The ad group's sure button revives the runner
 * at a point found by a ray cast, while its cancel button reports the lost level and restarts it.
 * Each of these paths first has to win the BeginPaying latch inherited from Settle, so one tap
 * decides the outcome and a second tap does nothing.
 */
#include "game/results/Fail.h"

#include "engine/core/Layers.h"
#include "engine/core/TypeOf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/common/BigNumber.h"
#include "game/common/Common.h"
#include "game/level/GameController.h"
#include "game/level/GameUI.h"
#include "game/profile/DataManager.h"
#include "game/profile/UserModel.h"
#include "game/results/ADBtnGroup.h"
#include "game/results/SettleMath.h"
#include "game/services/GameAd.h"
#include "game/services/PlacementName.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Fail)

namespace {

void RestartLevel(engine::World& world) {
  if (GameController* c = GameController::ins(world)) c->RestartGame(false, true, false);
}

}  // namespace

void Fail::Show() {
  int levelId = UserModel::Instance(gameObject().world()).LevelId();
  if (levelText) levelText->text = GameUI::LevelCaption(levelId);
  if (goldText) goldText->text = std::to_string(DataManager::LevelGainGold());
  // Kept in cur_totalGold for the caption and the ad group's count; unlike Settle::Show, this
  // passes nothing to HoldReward or PayReward.
  cur_totalGold = SettleMath::FailTotal(DataManager::LevelGainGold(), DataManager::GoldMult());
  if (totalGoldText) totalGoldText->text = BigNumber(cur_totalGold, 0, 1000).ToString();
  if (nextButton) {
    nextButton->onClick.Connect(this, [this] {
      if (!BeginPaying()) return;
      nextButton->SetInteractable(false);
      DestroyPanel();
      RestartLevel(gameObject().world());
    });
  }
  FadeIn();
  StartFailEntrance();
  if (ADBtnGroup* group = FindAdGroup(nullptr)) {
    group->ptName = PlacementName::Level_Revive;
    group->SetCountBase(cur_totalGold);
    group->sureButtonListener = [this, group] {
      if (!BeginPaying()) return;
      group->DisableAllButtons();
      DestroyPanel();
      OnRevive();
    };
    group->cancelButtonListener = [this, group] {
      if (!BeginPaying()) return;
      group->DisableAllButtons();
      OnGiveUp();
    };
  }
}

// The title drops for 0.5 s, the flag slides for 0.15 s and a 0.4 s pause follows, so the button
// shows at 1.05 s, or 0.9 s without a flag. Unlike the win entrance, it shows even when there is
// an ad group.
void Fail::StartFailEntrance() {
  seq = engine::tween::NewSequence(this);
  if (engine::Transform* title = Common::seekChildByName(&transform(), "TitleBg")) {
    seq.Append(engine::tween::AnchorPosY(engine::RectTransform::Of(title->gameObject()), 0, 0.5f)
                   .SetEase(engine::Ease::OutBounce));
  }
  if (flagImage) seq.Append(engine::tween::LocalMoveX(flagImage->transform(), 0, 0.15f));
  seq.AppendInterval(0.4f).AppendCallback([this] { ShowNextButton(); });
}

engine::Transform* Fail::FindRevivePoint(const engine::Vec3& diePos) {
  engine::RaycastHit hit;
  int ground = engine::Layers::GetMask({"Ground"});
  // The ray starts 1 above the death point, so a runner lying exactly on the ground still hits it,
  // and it reaches 99 units below that point.
  if (!engine::Physics::Raycast(diePos + engine::Vec3(0, 1, 0), {0, -1, 0}, &hit, 100, ground))
    return nullptr;
  if (!hit.collider) return nullptr;
  engine::Transform* ancestor = hit.collider->transform().parent();
  // The nearest ancestor is searched first, so an "SP" close to the hit collider wins over one
  // further up.
  for (int up = 0; up < 3 && ancestor; ++up, ancestor = ancestor->parent()) {
    if (engine::Transform* sp = Common::seekChildByName(ancestor, "SP")) return sp;
  }
  return nullptr;
}

void Fail::OnRevive() {
  GameController* controller = GameController::ins(gameObject().world());
  LevelRunner* runner = controller ? controller->runner() : nullptr;
  if (!runner) {
    RestartLevel(gameObject().world());
    return;
  }
  engine::Transform* sp = FindRevivePoint(runner->DiePosition());
  if (!sp) {
    RestartLevel(gameObject().world());
    return;
  }
  // The runner is set 1.02 above the start point and faces along its forward axis.
  controller->Revive(sp->position() + engine::Vec3(0, 1.02f, 0), sp->forward());
}

void Fail::OnGiveUp() {
  engine::World& world = gameObject().world();
  if (GameAd* ad = GameAd::Instance(world)) {
    GameController* controller = GameController::ins(world);
    // Reported before the restart; the score counts as 0 when there is no controller.
    ad->OnGameFinished(false, UserModel::Instance(world).LevelId(),
                       controller ? controller->FinishScore() : 0);
  }
  DestroyPanel();
  RestartLevel(gameObject().world());
}

}  // namespace game
