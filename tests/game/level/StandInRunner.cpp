/*
 * Waits for a touch, then moves the object forward each frame until the set distance is covered.
 * Awake connects the touch listener, which puts both this runner and the GameController into play;
 * Update does the moving. Both act on the shared `state`, so after ReInit has put it back to None
 * a touch can start a run again.
 */
#include "tests/game/level/StandInRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/input/InputSystem.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"
#include "game/services/GameAd.h"

namespace leveltest {

ENGINE_DEFINE_COMPONENT(StandInRunner)

void StandInRunner::Awake() {
  engine::FingerInput* fingers = engine::InputSystem::Of(gameObject().world());
  if (!fingers) return;
  engine::Ref<StandInRunner> self(this);
  fingers->onFingerDown.Connect(this, [self](const engine::Finger& f) {
    if (!self || !self->gameObject().activeInHierarchy() || f.isOverGui) return;
    game::GameController* controller = game::GameController::ins();
    // Both must still be None, so a second touch in mid-run changes nothing.
    if (self->state != State::None || !controller ||
        controller->GetState() != game::GameController::GameState::None) {
      return;
    }
    self->state = State::Running;
    controller->SetState(game::GameController::GameState::Gaming);
    if (game::GameAd* ad = game::GameAd::Instance()) ad->OnGameStarted(game::UserModel::Instance().LevelId());
  });
}

void StandInRunner::Update() {
  if (state != State::Running) return;
  float step = speed * engine::Time::deltaTime();
  transform().SetPosition(transform().position() + transform().forward() * step);
  run += step;
  if (run >= finishDistance) state = State::Win;
}

}  // namespace leveltest
