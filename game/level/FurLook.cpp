/*
 * Holds one world's fur materials and effect templates, and fills the templates from a skin row;
 * readers get whatever was stored last, or null.
 */
#include "game/level/FurLook.h"

#include "game/boot/tables/SkinInfoCfg.h"
#include "game/common/Common.h"

namespace game {

FurLook& FurLook::Of(engine::World& world) { return world.services().Get<FurLook>(); }

// The source is asked on each call, so its choice may change over time; if it answers null, the
// default material is used.
std::shared_ptr<engine::Material> FurLook::GetFurMaterial() const {
  if (furMaterialSource) {
    if (auto m = furMaterialSource()) return m;
  }
  return defaultMaterial;
}

engine::GameObject* FurLook::Effect(FurEffectKind kind, bool add) const {
  // Growing fur at a foot reads effects_[1][1], removing it effects_[1][0]. The returned object
  // belongs to the stored prefab.
  const auto& prefab = effects_[static_cast<int>(kind)][add ? 1 : 0];
  return prefab ? prefab->root() : nullptr;
}

void FurLook::SetEffect(FurEffectKind kind, bool add, std::shared_ptr<engine::PrefabAsset> prefab) {
  effects_[static_cast<int>(kind)][add ? 1 : 0] = std::move(prefab);
}

// All six slots are overwritten, so no effect of the previous skin lingers when the new row's one
// is missing.
void FurLook::LoadSkinEffects(const Table::SkinInfoCfg& row) {
  auto load = [](const std::string& name) {
    return Common::LoadFromCatalogue<engine::PrefabAsset>("Effects/game/" + name);
  };
  SetEffect(FurEffectKind::Hand, false, load(row.handFurRemoveEffectPrefab));
  SetEffect(FurEffectKind::Foot, false, load(row.footFurRemoveEffectPrefab));
  SetEffect(FurEffectKind::Back, false, load(row.backFurRemoveEffectPrefab));
  SetEffect(FurEffectKind::Hand, true, load(row.handFurAddEffectPrefab));
  SetEffect(FurEffectKind::Foot, true, load(row.footFurAddEffectPrefab));
  SetEffect(FurEffectKind::Back, true, load(row.backFurAddEffectPrefab));
}

}  // namespace game
