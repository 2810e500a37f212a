/*
 * Takes control of the runner for one scripted visit to the room. The trigger sets the Boarding
 * state and makes the body kinematic, then one sequence moves it in, waits, changes its fur and
 * moves it out. The last step gives physics back and sets the runner going again if it is still
 * alive.
 */
#include "game/results/ChangingRoom.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/TypeOf.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/runner/Player.h"

namespace game {

ENGINE_DEFINE_COMPONENT(ChangingRoom)

void ChangingRoom::Awake() {
  if (!m_animator) m_animator = GetComponent<engine::Animator>();
}

void ChangingRoom::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject().CompareTag("Player")) return;
  Player* player = other->gameObject().GetComponentInParent<Player>();
  // Boarding also marks a visit in progress, so a second collider of the same runner does not
  // start another sequence.
  if (!player || player->GetState() == Actor::State::Boarding) return;
  if (changeFurCount == 0) changeFurCount = player->changeRoomFurPer;
  player->SetState(Actor::State::Boarding);
  if (player->rig) {
    player->rig->SetVelocity(engine::Vec3(0));
    player->rig->SetKinematic(true);
  }
  player->SetSheildTouch(true);
  engine::Vec3 inside = transform().position();
  inside.y = player->transform().position().y;
  // The exit lies one unit along the room's up axis, so the room's rotation decides where the
  // runner leaves.
  engine::Vec3 exit = inside + transform().up();
  if (m_animator) m_animator->SetTrigger("open");

  engine::Ref<Player> runner(player);
  engine::Transform& rt = player->transform();
  // The way out is covered at running speed: one unit at speed 5 takes 0.2 s. Speed 0 gives a
  // zero-length move and avoids the division.
  float outTime = player->speed > 0 ? glm::length(exit - inside) / player->speed : 0;
  engine::tween::NewSequence(this)
      .Append(engine::tween::Move(rt, inside, toRoomTime))
      .AppendCallback([runner] {
        if (runner && runner->m_animation && runner->m_animation->animator)
          runner->m_animation->animator->SetTrigger("idleWin");
      })
      .AppendInterval(waitTime)
      .AppendCallback([this, runner] {
        if (runner) ChangeFur(*runner);
      })
      .Append(engine::tween::Move(rt, exit, outTime))
      .AppendCallback([runner] {
        if (!runner) return;
        runner->SetSheildTouch(false);
        if (runner->rig) runner->rig->SetKinematic(false);
        // A gain that filled the body has killed the runner: it stays dead.
        if (runner->GetState() == Actor::State::Dead) return;
        runner->SetState(Actor::State::Running);
        if (runner->m_animation) runner->m_animation->SetTrigger("run");
      });
}

void ChangingRoom::ChangeFur(Player& player) {
  float r = engine::Random::value();
  // With the default 0.6, a draw of 0.3 removes fur and 0.8 grows it. RemoveFur is given a share,
  // AddFur the plain units: 10 units with a furPerBase of 50 is 0.2.
  if (r < removeFurProbability) {
    if (player.furManager)
      player.furManager->RemoveFur(static_cast<float>(changeFurCount) / player.furPerBase, false, false);
    player.ShowTips(-changeFurCount);
    player.PlaySexSound(RunnerSound::FurPulled);
    player.PlayParticleEffect(2);
  } else {
    player.AddFur(changeFurCount, true);
    player.ShowTips(changeFurCount);
    player.PlaySexSound(RunnerSound::FurPicked);
    player.PlayParticleEffect(3);
  }
}

}  // namespace game
