// How the runner meets the main scene's game controller: the hooks it calls and what the controller
// hands it.
#include "engine/ui/Image.h"
#include "game/level/GameController.h"
#include "game/level/GameUI.h"
#include "game/level/Guide.h"
#include "game/profile/UserModel.h"
#include "game/runner/Player.h"
#include "game/services/GameAd.h"

namespace game {

namespace {

Guide* CurrentGuide() {
  GameController* c = GameController::ins();
  return c && c->guideComp ? c->guideComp.get() : nullptr;
}

void StartLevel() {
  GameController* c = GameController::ins();
  if (!c) return;
  c->SetState(GameController::GameState::Gaming);
  if (Guide* guide = CurrentGuide()) guide->SetFingerVisiable(false);
  if (c->gameUI && c->gameUI->LevelText) c->gameUI->LevelText->gameObject().SetActive(true);
  c->SetBtnNode(false);
  if (GameAd* ad = GameAd::Instance()) ad->OnGameStarted(UserModel::Instance().LevelId());
}

}  // namespace

RunnerLevel ControllerLevel() {
  RunnerLevel level;
  level.gameState = [] {
    GameController* c = GameController::ins();
    return c ? static_cast<int>(c->GetState()) : Player::kGameNone;
  };
  level.startLevel = StartLevel;
  level.isGuideShown = [] {
    Guide* guide = CurrentGuide();
    return guide && guide->fingerImage && guide->fingerImage->enabled();
  };
  level.hideGuide = [] {
    if (Guide* guide = CurrentGuide()) guide->SetFingerVisiable(false);
  };
  level.showGuide = [] {
    if (Guide* guide = CurrentGuide()) guide->SetFingerVisiable(true);
  };
  level.gameUI = []() -> GameUI* {
    GameController* c = GameController::ins();
    return c && c->gameUI ? c->gameUI.get() : nullptr;
  };
  level.bar = []() -> engine::Image* {
    GameController* c = GameController::ins();
    return c && c->bar ? c->bar.get() : nullptr;
  };
  level.winEffect = []() -> engine::GameObject* {
    GameController* c = GameController::ins();
    return c && c->levelSuccessEffect ? c->levelSuccessEffect.get() : nullptr;
  };
  return level;
}

void Player::SetCamera(engine::Camera* /*camera*/, engine::VirtualCamera* followCamera) {
  virtualCamera = followCamera;
}

float Player::GetFurPer() const { return furManager ? furManager->GetFurPer() : 0.0f; }

}  // namespace game
