#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/boot/tables/TableFolder.h"

namespace Table {

/// A prop of the prop screen.
struct PropCfg {
  int id = 0;
  bool development = false;
  int diamondCost = 0;
  std::string icon;
  std::string logo;
  std::string tips;

  /// Reads and decodes "PropCfg.bytes".
  static engine::Result<std::vector<PropCfg>> LoadBytes(const TableFolder& folder);

  bool operator==(const PropCfg&) const = default;
};

struct AllPropCfg {
  std::vector<PropCfg> PropCfgs;
};

}  // namespace Table
