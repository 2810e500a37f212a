// The controller's side of the runner: the hooks it hands the runner, and the revive.
#include "engine/ui/Image.h"
#include "game/level/GameController.h"
#include "game/level/GameUI.h"
#include "game/level/Guide.h"
#include "game/profile/UserModel.h"
#include "game/services/GameAd.h"

namespace game {

// Connects the runner to the level flow. RunnerHooks gives the runner callbacks that reach the
// controller through a reference, and one of them, startLevel, leads to StartLevel, which begins
// play. Revive works the other way and puts the runner back into a level that is swapped in
// afresh.
void GameController::StartLevel() {
  SetState(GameState::Gaming);
  if (guideComp) guideComp->SetFingerVisiable(false);
  if (gameUI && gameUI->LevelText) gameUI->LevelText->gameObject().SetActive(true);
  SetBtnNode(false);
  engine::World& world = gameObject().world();
  if (GameAd* ad = GameAd::Instance(world)) ad->OnGameStarted(UserModel::Instance(world).LevelId());
}

RunnerLevel GameController::RunnerHooks() {
  // Every hook tests this reference first, so after the controller is gone they answer 0, false or
  // null, or do nothing.
  engine::Ref<GameController> self(this);
  RunnerLevel level;
  level.gameState = [self] { return self ? static_cast<int>(self->GetState()) : 0; };
  level.startLevel = [self] {
    if (self) self->StartLevel();
  };
  level.isGuideShown = [self] {
    Guide* guide = self ? self->guideComp.get() : nullptr;
    return guide && guide->fingerImage && guide->fingerImage->enabled();
  };
  level.hideGuide = [self] {
    if (self && self->guideComp) self->guideComp->SetFingerVisiable(false);
  };
  level.showGuide = [self] {
    if (self && self->guideComp) self->guideComp->SetFingerVisiable(true);
  };
  level.gameUI = [self]() -> GameUI* { return self ? self->gameUI.get() : nullptr; };
  level.bar = [self]() -> engine::Image* { return self ? self->bar.get() : nullptr; };
  level.winEffect = [self]() -> engine::GameObject* {
    return self ? self->levelSuccessEffect.get() : nullptr;
  };
  return level;
}

void GameController::Revive(engine::Vec3 at, engine::Vec3 forward) {
  LevelRunner* r = runner();
  if (!r) return;
  r->ReInit();
  SetState(GameState::Gaming);
  // Holds the body still while ResetLevel removes the ground beneath it.
  r->SetBodyKinematic(true);
  if (guideComp) guideComp->SetFingerVisiable(true);
  engine::Transform& rt = r->RunnerTransform();
  if (virtualCamera) {
    virtualCamera->follow = &rt;
    virtualCamera->lookAt = &rt;
  }
  ResetLevel();
  // Placed last, so that neither ReInit nor the level swap can move the runner away from the
  // requested spot.
  rt.SetPosition(at);
  rt.SetForward(forward);
}

}  // namespace game
