#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/boot/tables/AbValues.h"
#include "game/boot/tables/TableFolder.h"

namespace Table {

/// One skin: its model, fur material and effects, and how it unlocks.
struct SkinInfoCfg {
  int id = 0;
  std::string model;
  bool isMan = false;
  int furMaterialIndex = 0;
  std::string furHeap;
  std::string icon;
  std::string selectIcon;
  std::string logo;
  std::string handFurRemoveEffectPrefab;
  std::string footFurRemoveEffectPrefab;
  std::string backFurRemoveEffectPrefab;
  std::string handFurAddEffectPrefab;
  std::string footFurAddEffectPrefab;
  std::string backFurAddEffectPrefab;
  int unlockType = 0;  // 1 by level, 2 by gold
  int unlockCondition = 0;

  /// Reads and decodes the skin table chosen by the A/B values.
  static engine::Result<std::vector<SkinInfoCfg>> LoadBytes(const TableFolder& folder, const AbValues& ab);

  bool operator==(const SkinInfoCfg&) const = default;
};

struct AllSkinInfoCfg {
  std::vector<SkinInfoCfg> SkinInfoCfgs;
};

}  // namespace Table
