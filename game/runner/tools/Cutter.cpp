/*
 * Stretches the blade's visual node and its cutting box together whenever a new size factor
 * arrives.
 */
#include "game/runner/tools/Cutter.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Cutter)

void Cutter::Start() {
  boxCollider = GetComponent<engine::BoxCollider>();
  if (boxCollider) startSize = boxCollider->size;
}

void Cutter::OnChangeScale(float scale) {
  if (changeNode) {
    engine::Vec3 s = changeNode->localScale();
    s.y *= scale;
    changeNode->SetLocalScale(s);
  }
  // Factors compound: a length of 2 taken by 1.5 and then by 2 becomes 6, while x and y return to
  // their start values.
  if (boxCollider) boxCollider->size = {startSize.x, startSize.y, boxCollider->size.z * scale};
}

}  // namespace game
