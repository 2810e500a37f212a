/*
 * Hands the marker's board visibility and speed factor to the runner that enters its trigger, then
 * switches the marker off.
 */
#include "game/runner/track/SlidingRoad.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/runner/Player.h"

namespace game {

ENGINE_DEFINE_COMPONENT(SlidingRoad)

void SlidingRoad::Start() {
  for (auto* c : gameObject().GetComponents<engine::Collider>()) {
    if (c->isTrigger) return;
  }
  engine::Log::Error("SlidingRoad '" + engine::ObjectPath(gameObject()) +
                     "': no trigger collider on the marker, so the runner never passes it");
}

void SlidingRoad::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject().CompareTag("Player")) return;
  Player* runner = other->gameObject().GetComponentInParent<Player>();
  if (!runner) return;
  // A missing board is only reported: the speed factor below still applies.
  if (isShowSlidingPlate && !runner->slidingPlate) {
    engine::Log::Error("SlidingRoad '" + engine::ObjectPath(gameObject()) + "': the runner '" +
                       runner->gameObject().name() + "' has no sliding plate to show");
  }
  runner->SetSlidingPlateVisible(isShowSlidingPlate);
  runner->onSlidingPlateSpeedScale = speedScale;
  // Makes the marker act once. Colliders that are not the runner's return earlier and leave it
  // active for the runner.
  gameObject().SetActive(false);
}

}  // namespace game
