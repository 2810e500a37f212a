/*
 * Copies the target's world y and z each physics step and keeps the object's own x.
 */
#include "game/runner/track/LookPoint.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(LookPoint)

void LookPoint::FixedUpdate() {
  if (!followTarget) return;
  engine::Vec3 target = followTarget->position();
  transform().SetPosition({transform().position().x, target.y, target.z});
}

}  // namespace game
