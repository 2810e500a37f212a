/*
 * Places the object at its target plus the offset each physics step; without a target it stays
 * put.
 */
#include "game/runner/track/Follow.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Follow)

void Follow::SetTarget(engine::Transform* value) {
  target = value;
  if (value) targetPos = value->position();
}

void Follow::Awake() {
  if (target) targetPos = target->position();
}

void Follow::FixedUpdate() {
  if (target) transform().SetPosition(target->position() + offset);
}

}  // namespace game
