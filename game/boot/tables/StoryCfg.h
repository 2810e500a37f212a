#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/boot/tables/ListWrappers.h"
#include "game/boot/tables/TableFolder.h"

namespace Table {

/// A story episode: when it plays, its NPC and scene, and its chat rows in order.
struct StoryCfg {
  int id = 0;
  int whenToShow = 0;
  std::string model;
  std::string scene;
  std::optional<intArray> _group;
  std::string specialScene;
  float actionIndex = 0;
  std::string actionBtn;

  /// Ids of the episode's chat rows in play order, or null.
  const std::vector<int>* group() const { return WrappedList(_group); }

  /// Reads and decodes "StoryCfg.bytes".
  static engine::Result<std::vector<StoryCfg>> LoadBytes(const TableFolder& folder);

  bool operator==(const StoryCfg&) const = default;
};

struct AllStoryCfg {
  std::vector<StoryCfg> StoryCfgs;
};

}  // namespace Table
