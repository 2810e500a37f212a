#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/boot/tables/AbValues.h"
#include "game/boot/tables/ListWrappers.h"
#include "game/boot/tables/TableFolder.h"

namespace Table {

/// One level: how it is assembled, its environment row and where its backdrop stands.
struct LevelCfg {
  int id = 0;
  int isauto = 0;
  int environment = 0;
  std::string floor;
  std::string level;
  std::string decoration;
  std::optional<floatArray> _scenepos;
  std::string rewardScene;
  std::optional<intArray> _adPoints;

  /// x, y, z of the backdrop, or null.
  const std::vector<float>* scenepos() const { return WrappedList(_scenepos); }
  /// 1-based positions of the groups with an ad gate, or null.
  const std::vector<int>* adPoints() const { return WrappedList(_adPoints); }

  /// Reads and decodes the level table chosen by the A/B values (every call reads the file again).
  static engine::Result<std::vector<LevelCfg>> LoadBytes(const TableFolder& folder, const AbValues& ab);

  bool operator==(const LevelCfg&) const = default;
};

struct AllLevelCfg {
  std::vector<LevelCfg> LevelCfgs;
};

}  // namespace Table
