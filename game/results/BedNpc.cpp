/*
 * Picks which of the bed's two partner models is visible from the isMan flag of the selected
 * skin's row.
 */
#include "game/results/BedNpc.h"

#include "engine/core/TypeOf.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"

namespace game {

ENGINE_DEFINE_COMPONENT(BedNpc)

bool SelectedSkinIsMan(engine::World& world) {
  GameController* c = GameController::ins(world);
  int id = UserModel::Instance(world).SelectSkinId();
  // An id outside the table, such as 3 with three rows, counts as not a man, which shows the first
  // child.
  if (!c || id < 0 || id >= static_cast<int>(c->skinInfoCfgs.size())) return false;
  return c->skinInfoCfgs[static_cast<std::size_t>(id)].isMan;
}

void BedNpc::UpdatePose() {
  bool man = SelectedSkinIsMan(gameObject().world());
  const auto& children = transform().children();
  if (children.size() > 0) children[0]->gameObject().SetActive(!man);
  if (children.size() > 1) children[1]->gameObject().SetActive(man);
}

}  // namespace game
