/*
 * Takes fur off the runner that enters the station's trigger, using the bounds of a box collider
 * found above the station; without such a box Start marks the station inert.
 */
#include "game/modes/vacuum/VacuumCleaner.h"

#include "engine/core/TypeOf.h"
#include "game/runner/tools/ToolRunner.h"

namespace game {

ENGINE_DEFINE_COMPONENT(VacuumCleaner)

engine::BoxCollider* VacuumCleaner::SuctionBox() const {
  // The search begins at the parent, so a box on the station itself is not used.
  engine::Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponentInParent<engine::BoxCollider>() : nullptr;
}

void VacuumCleaner::Start() {
  if (!SuctionBox()) {
    inert_ = true;
    tools::ReportInert(*this, "no box collider above the station to take the fur in");
  }
}

void VacuumCleaner::OnTriggerEnter(engine::Collider* other) {
  Player* player = tools::RunnerOf(other);
  engine::BoxCollider* box = inert_ ? nullptr : SuctionBox();
  if (!player || !box || !player->furManager) return;
  const float removed = player->furManager->RemoveFur(box->bounds(), nullptr);
  // A pass that removes nothing gives no tip, sound or effect.
  if (removed <= 0) return;
  player->ShowTips(-tools::UnitsUp(*player, removed));
  player->PlaySexSound(RunnerSound::FurPulled);
  if (effectObj) effectObj->SetActive(true);
}

}  // namespace game
