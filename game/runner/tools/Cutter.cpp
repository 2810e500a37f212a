/*
 * Grows the blade when told its new factor: Start finds the carrying character and remembers the
 * box's first size, which OnChangeScale then needs.
 */
#include "game/runner/tools/Cutter.h"

#include "engine/core/TypeOf.h"
#include "game/level/FindSeam.h"
#include "game/runner/tools/RunSceneSeams.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Cutter)

void Cutter::Start() {
  for (engine::Transform* t = &transform(); t && !player_; t = t->parent()) {
    if (auto* runner = SeamOn<RunSceneRunner>(&t->gameObject()))
      player_ = dynamic_cast<engine::Component*>(runner);
  }
  boxCollider = GetComponent<engine::BoxCollider>();
  if (boxCollider) startSize = boxCollider->size;
}

RunSceneRunner* Cutter::player() const {
  return player_ ? dynamic_cast<RunSceneRunner*>(player_.get()) : nullptr;
}

void Cutter::OnChangeScale(float scale) {
  if (changeNode) {
    engine::Vec3 s = changeNode->localScale();
    s.y *= scale;
    changeNode->SetLocalScale(s);
  }
  // Length compounds while x and y return to their start values: z 2 after two gates of 1.5
  // becomes 4.5.
  if (boxCollider) boxCollider->size = {startSize.x, startSize.y, boxCollider->size.z * scale};
}

}  // namespace game
