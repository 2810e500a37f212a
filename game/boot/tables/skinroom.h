#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/boot/tables/TableFolder.h"

namespace Table {

/// One level of one skin-room area.
struct skinroom {
  int id = 0;
  int lv = 0;
  std::string propName;
  int price = 0;
  std::string tipsIcon;
  std::string tipsText;
  int roomId = 0;

  /// Reads and decodes "skinroom.bytes".
  static engine::Result<std::vector<skinroom>> LoadBytes(const TableFolder& folder);

  bool operator==(const skinroom&) const = default;
};

struct Allskinroom {
  std::vector<skinroom> skinrooms;
};

}  // namespace Table
