#pragma once
// The fur look of the selected skin, shared by every fur component of one world: the fur material,
// the six fur effect templates, the material of flying foam and of the track's fur heaps. The game
// controller fills it when it applies a skin; the runner's fur components and the track only read it.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace Table {
struct SkinInfoCfg;
}

namespace game {

/// Which effect a fur change plays at an anchor.
enum class FurEffectKind { Hand, Foot, Back };

class FurLook {
 public:
  /// The world's fur look (a world service), created empty on first use.
  static FurLook& Of(engine::World& world);

  /// Picks the fur material (the controller's `GetFurMaterial`); when unset, `defaultMaterial` is used.
  std::function<std::shared_ptr<engine::Material>()> furMaterialSource;
  std::shared_ptr<engine::Material> defaultMaterial;
  /// Material of foam copies that float away.
  std::shared_ptr<engine::Material> foamInSkyMat;
  /// Material of the track's fur heaps (props tagged "FurHeap").
  std::shared_ptr<engine::Material> furHeapMat;

  /// The current fur material (may be null when nothing is set).
  std::shared_ptr<engine::Material> GetFurMaterial() const;

  /// The effect template for growing (`add`) or removing fur at a hand, foot or back anchor; null
  /// when none is loaded.
  engine::GameObject* Effect(FurEffectKind kind, bool add) const;
  void SetEffect(FurEffectKind kind, bool add, std::shared_ptr<engine::PrefabAsset> prefab);
  /// Loads the six templates of a skin row from "Effects/game/" + its names; a missing one is logged
  /// and left empty.
  void LoadSkinEffects(const Table::SkinInfoCfg& row);

 private:
  std::shared_ptr<engine::PrefabAsset> effects_[3][2];  // [kind][add]
};

}  // namespace game
