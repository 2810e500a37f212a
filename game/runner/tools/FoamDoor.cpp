/*
 * Turns the first valid contact into a timed scene. The trigger spends the door, Wash walks the
 * runner in and plays the foam through a sequence, and RunOn hands control back before the delayed
 * removals. Each later step reaches the runner through runner_ and checks it again, since the
 * runner may be gone by then.
 */
#include "game/runner/tools/FoamDoor.h"

#include "engine/core/TypeOf.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/runner/tools/ToolRunner.h"

namespace game {

ENGINE_DEFINE_COMPONENT(FoamDoor)

void FoamDoor::OnTriggerEnter(engine::Collider* other) {
  Player* player = tools::RunnerOf(other);
  if (spent_ || !player || player->m_state == Actor::State::Boarding) return;
  spent_ = true;
  if (changeFurCount == 0) changeFurCount = player->foamDoorFurPer;
  for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>(true))
    c->SetEnabled(false);
  // A bare runner runs straight through and is still credited for the wash.
  if (!tools::HasFur(*player)) {
    tools::CreditUnits(*player, changeFurCount);
    return;
  }
  Wash(*player);
}

void FoamDoor::Wash(Player& player) {
  runner_ = &player;
  // The ray for the stop starts one unit above the door and 0.34 behind its centre.
  const engine::Vec3 from = transform().position() - transform().forward() * 0.34f + transform().up();
  engine::Sequence seq = tools::WalkOnto(player, *this, from);
  seq.AppendCallback([this] {
       if (!runner_) return;
       tools::RunnerTrigger(*runner_, "idleWin");
       if (runner_->furManager) runner_->furManager->PlayAddFoamEffect(0.5f);
     })
      .AppendInterval(0.5f)
      .AppendCallback([this] {
        if (runner_) RunOn(*runner_);
      });
}

void FoamDoor::RunOn(Player& player) {
  tools::EndBoarding(player);
  // Delayed calls of the door: destroying it cancels the removals not yet made.
  Invoke(
      [this] {
        if (!runner_) return;
        tools::PlaySexSound(*runner_, RunnerSound::FurPulled);
        if (runner_->furManager) runner_->furManager->PlayRemoveFoamEffect(0.522f);
        // One call per unit makes the loss gradual: a count of 3 removes units 0, 0.1 and 0.2 s
        // after the foam starts to go.
        for (int i = 0; i < changeFurCount; ++i) {
          Invoke(
              [this] {
                if (runner_) tools::RemoveUnits(*runner_, 1);
              },
              0.1f * static_cast<float>(i));
        }
      },
      1);
}

}  // namespace game
