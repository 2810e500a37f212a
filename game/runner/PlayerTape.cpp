// Rolling through a tape: the runner is taken to the tape's start, rolls along it while the tape
// moves fur, and gets back on its feet when it leaves the tape.
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "game/runner/Player.h"
#include "game/runner/Tape.h"

namespace game {

void Player::StartTapeRoll(engine::Collider& tapeCollider) {
  Tape* tape = tapeCollider.gameObject().GetComponentInParent<Tape>();
  if (!tape) return;
  const bool pulls = tape->type == Tape::TapeType::RemoveFur;
  if (pulls && !(furManager && furManager->IsHaveFur())) {
    // Nothing left to pull: the runner passes and the tape still counts.
    ShowTips(-tapeFurPer);
    tapeCollider.SetEnabled(false);
    return;
  }
  isRoll = true;
  isSheildTouch = true;
  SetAnimatorTrigger("rollStart");
  SetState(State::Boarding);
  SetVelocity(engine::Vec3(0));
  if (tape->startRollPosTf) {
    engine::Vec3 start = tape->startRollPosTf->position();
    start.y = transform().position().y;
    engine::tween::Move(transform(), start, 0.5f);
  }
  if (modelTf) engine::tween::LocalMoveX(*modelTf, -1.27f, 0.5f);
  tape->SetTransferOn(true);
  Invoke(
      [this, pulls] {
        if (m_state == State::Dead || m_state == State::Win) return;
        SetAnimatorTrigger("roll");
        SetState(State::Running);
        if (pulls && furManager && furManager->IsHaveFur()) PlaySexSound(RunnerSound::FurPulled);
        if (!pulls) PlaySexSound(RunnerSound::FurPicked);
      },
      0.8f);
}

void Player::EndTapeRoll() {
  isRoll = false;
  SetAnimatorTrigger("rollEnd");
  SetState(State::Boarding);
  SetVelocity(engine::Vec3(0));
  if (modelTf) engine::tween::LocalMoveX(*modelTf, 0, 0.5f);
  Invoke(
      [this] {
        if (m_state == State::Dead || m_state == State::Win) return;
        SetState(State::Running);
        isSheildTouch = false;
        SetAnimatorTrigger("run");
      },
      0.8f);
}

void Player::OnTriggerExit(engine::Collider* other) {
  if (!other || !other->gameObject().CompareTag("Tape") || !isRoll) return;
  if (m_state == State::Dead || m_state == State::Win) return;
  EndTapeRoll();
}

}  // namespace game
