/*
 * Turns the selected prop's id into a look and leaves only that child active.
 */
#include "game/runner/track/PropModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "game/boot/LoadManager.h"
#include "game/profile/UserModel.h"

namespace game {

ENGINE_DEFINE_COMPONENT(PropModel)

int PropModel::LookOf(int propIndex, bool waxFirst) {
  // Swaps 1 and 2 (3 - 1 = 2, 3 - 2 = 1); other indices pass through unchanged.
  if (!waxFirst && (propIndex == 1 || propIndex == 2)) return 3 - propIndex;
  return propIndex;
}

int PropModel::LookOf(int propIndex) {
  return LookOf(propIndex, LoadManager::GetABTestValueByKey("FirstUnlockP", "Default") == "Wax");
}

void PropModel::Start() { UpdateSelect(); }

void PropModel::UpdateSelect() {
  int look = LookOf(UserModel::Instance(gameObject().world()).SelectPropId());
  const auto& children = transform().children();
  // Falling back to the first child keeps the pickup visible when a look has no model.
  if (look < 0 || look >= static_cast<int>(children.size())) look = 0;
  for (int i = 0; i < static_cast<int>(children.size()); ++i) {
    children[static_cast<std::size_t>(i)]->gameObject().SetActive(i == look);
  }
}

}  // namespace game
