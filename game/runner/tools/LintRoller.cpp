/*
 * Stops the runner and takes off the fur that its zones overlap, frame by frame. The trigger
 * starts a sequence of walk, roll and release; rolling_ opens and closes the window in which
 * Update cuts and adds to removeFurPer, and EndRolling credits that sum in one go.
 */
#include "game/runner/tools/LintRoller.h"

#include <algorithm>

#include "engine/core/TypeOf.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/runner/tools/ToolRunner.h"

namespace game {

ENGINE_DEFINE_COMPONENT(LintRoller)

void LintRoller::Awake() {
  for (engine::Animator* a : gameObject().GetComponentsInChildren<engine::Animator>(true))
    animators.emplace_back(a);
}

void LintRoller::Start() {
  const bool anyZone =
      std::any_of(boxColliders.begin(), boxColliders.end(), [](const auto& z) { return bool(z); });
  if (!anyZone) {
    inert_ = true;
    tools::ReportInert(*this, "no rolling zones (boxColliders)");
  }
}

void LintRoller::OnTriggerEnter(engine::Collider* other) {
  Player* player = tools::RunnerOf(other);
  if (inert_ || spent_ || !player || player->m_state == Actor::State::Boarding) return;
  spent_ = true;
  // It works once: none of its triggers answers again.
  for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>(true))
    c->SetEnabled(false);
  // A bare runner uses up the roller too, but is not stopped and gets no credit.
  if (!tools::HasFur(*player)) return;
  Roll(*player);
}

void LintRoller::Roll(Player& player) {
  runner_ = &player;
  const engine::Vec3 from = transform().position() + transform().forward() * 0.1f + transform().up();
  engine::Sequence seq = tools::WalkOnto(player, *this, from);
  seq.AppendCallback([this] { StartRolling(); }).AppendInterval(rollTime).AppendCallback([this] {
    if (runner_) EndRolling(*runner_);
  });
}

void LintRoller::StartRolling() {
  if (runner_) tools::RunnerTrigger(*runner_, "idleWin");
  rolling_ = true;
  for (auto& a : animators)
    if (a) a->SetTrigger("roll");
  // Particles and the furry material wait 0.3 s, while Update may already cut from the moment
  // rolling_ is set.
  Invoke(
      [this] {
        for (engine::ParticleSystem* p : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
          p->Play(false);
        if (!furMat) return;
        for (auto& zone : boxColliders) {
          if (!zone) continue;
          if (auto* r = zone->gameObject().GetComponent<engine::Renderer>())
            r->SetSharedMaterial(furMat.shared());
        }
      },
      0.3f);
}

void LintRoller::EndRolling(Player& player) {
  rolling_ = false;
  // Rounding up happens once, on the sum: with a base of 100, two frames of 0.004 make 0.8 and
  // count as 1 unit, where rounding each frame would give 2.
  if (removeFurPer > 0) {
    player.ShowTips(-tools::UnitsUp(player, removeFurPer));
    player.PlaySexSound(RunnerSound::FurPulled);
  }
  tools::EndBoarding(player);
}

void LintRoller::Update() {
  if (!rolling_ || !runner_ || !runner_->furManager) return;
  // Bounds are read anew each frame, so the cut follows the zones as they move.
  for (auto& zone : boxColliders)
    if (zone) removeFurPer += runner_->furManager->RemoveFur(zone->bounds(), nullptr);
}

}  // namespace game
