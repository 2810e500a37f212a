/*
 * Cuts the runner's fur against a box found above the laser on each trigger entry, with no
 * once-only flag. Start marks the laser inert when that box is missing, so later contacts end
 * early.
 */
#include "game/runner/tools/LaserDoor.h"

#include "engine/core/TypeOf.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/AutoDestroy.h"
#include "game/runner/tools/ToolRunner.h"

namespace game {

ENGINE_DEFINE_COMPONENT(LaserDoor)

engine::BoxCollider* LaserDoor::CutBox() const {
  engine::Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponentInParent<engine::BoxCollider>() : nullptr;
}

void LaserDoor::Start() {
  if (!CutBox()) {
    inert_ = true;
    tools::ReportInert(*this, "no box collider above the laser to cut the fur with");
  }
}

void LaserDoor::OnTriggerEnter(engine::Collider* other) {
  Player* player = tools::RunnerOf(other);
  engine::BoxCollider* box = inert_ ? nullptr : CutBox();
  if (!player || !box || !player->furManager) return;
  const float removed = player->furManager->RemoveFur(box->bounds(), [](engine::Transform* loose) {
    // The loose hair drops and goes once it is well below the track.
    loose->gameObject().AddComponent<engine::Rigidbody>();
    loose->gameObject().AddComponent<AutoDestroy>([](AutoDestroy& d) { d.minY = -10; });
  });
  // A pass that takes no fur gives neither tip nor sound.
  if (removed <= 0) return;
  // With a base of 100, a removed share of 0.031 is 3.1 units and is credited as 4.
  player->ShowTips(-tools::UnitsUp(*player, removed));
  player->PlaySexSound(RunnerSound::FurPulled);
}

}  // namespace game
