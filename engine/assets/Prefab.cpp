/*
 * Destroys the template root, if it still exists, through its world.
 */
#include "engine/assets/Prefab.h"

#include "engine/core/World.h"

namespace engine {

PrefabAsset::~PrefabAsset() {
  if (GameObject* root = root_.get()) root->world().Destroy(root);
}

}  // namespace engine
