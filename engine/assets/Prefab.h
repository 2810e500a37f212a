#pragma once
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"

namespace engine {

/// A loaded prefab: an object tree kept in the world's template store, copied by World::Instantiate.
class PrefabAsset : public Asset {
 public:
  explicit PrefabAsset(GameObject* root) : root_(root) {}
  /// An unloaded prefab takes its template objects with it (at the end of the frame).
  ~PrefabAsset() override;
  /// The template root (never active); null once its world is gone.
  GameObject* root() const { return root_.get(); }

 private:
  Ref<GameObject> root_;
};

}  // namespace engine
