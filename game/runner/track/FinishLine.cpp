/*
 * Switches on the effects when a collider on the "Player" layer enters, unless its runner has
 * already won.
 */
#include "game/runner/track/FinishLine.h"

#include "engine/core/Layers.h"
#include "engine/core/TypeOf.h"
#include "engine/physics/Collider.h"
#include "game/runner/Player.h"

namespace game {

ENGINE_DEFINE_COMPONENT(FinishLine)

void FinishLine::OnTriggerEnter(engine::Collider* other) {
  if (!other || other->gameObject().layer() != engine::Layers::NameToLayer("Player")) return;
  // A runner that has already won crossed it before.
  Player* runner = other->gameObject().GetComponentInParent<Player>();
  // A collider outside the runner's own hierarchy falls back to the world's runner.
  if (!runner) runner = Player::ins(gameObject().world());
  if (runner && runner->IsWin()) return;
  for (auto& effect : effects) {
    if (effect) effect->SetActive(true);
  }
}

}  // namespace game
