/*
 * Keeps a character's body state and upper-body state and drives the animator from both. SetState
 * drops repeats and passes on to EnterState, which stores the state and then fires a trigger
 * through ActorAnimation. Events from the model come back by name to mark the cut window and to
 * end an attack.
 */
#include "game/runner/Actor.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Actor)

void Actor::Start() {
  if (!m_animation) m_animation = GetComponent<ActorAnimation>();
  SetState(State::Idle);
  hp = hpMax;
  if (hp <= 0) SetState(State::Dead);
  rig = GetComponent<engine::Rigidbody>();
  if (!weaponTrailTf) weaponTrailTf = transform().FindInDescendants("Trail");
}

void Actor::SetUpperBodyState(UpperBodyState state) {
  upperBodyState = state;
  engine::Animator* animator = m_animation ? m_animation->animator.get() : nullptr;
  const bool attack = state == UpperBodyState::Attack;
  if (animator) animator->Play(attack ? "attack" : "idle", 1);
  // Leaving the attack closes the cut window here too, so a swing broken off before "cutEffectEnd"
  // doesn't leave it open.
  if (!attack) isCutEffect = false;
  if (weaponTrailTf) weaponTrailTf->gameObject().SetActive(attack);
}

void Actor::OnAnimationEventListener(const std::string& eventName) {
  if (eventName == "cutFinish") {
    if (m_state != State::Dead) Invoke([this] { SetUpperBodyState(UpperBodyState::Idle); }, 0);
  } else if (eventName == "cutEffectStart") {
    isCutEffect = true;
  } else if (eventName == "cutEffectEnd") {
    isCutEffect = false;
  }
}

void Actor::OnAnimationEventMessage(const std::any& arg) {
  if (const auto* name = std::any_cast<std::string>(&arg)) OnAnimationEventListener(*name);
}

void Actor::SetState(State state) {
  if (state == m_state) return;
  EnterState(state);
}

void Actor::EnterState(State state) {
  m_state = state;
  ActorAnimation* a = m_animation.get();
  // The state is already stored, so an actor without an ActorAnimation still changes state, just
  // without a trigger.
  if (!a) return;
  switch (state) {
    case State::Running:
      a->Run();
      break;
    case State::Idle:
      a->Idle();
      break;
    case State::JumpUp:
      a->Jump();
      break;
    case State::Gliding:
      a->Glide();
      break;
    case State::Dead:
      a->Die();
      break;
    case State::Win:
      a->Win();
      break;
    case State::Attack:
      a->Attack();
      break;
    case State::Behit:
    case State::Boarding:
    case State::None:
      break;
  }
}

}  // namespace game
