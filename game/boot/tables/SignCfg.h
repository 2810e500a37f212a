#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/boot/tables/TableFolder.h"

namespace Table {

/// The reward of one sign-in day (rows by position).
struct SignCfg {
  int day = 0;
  int thing = 0;  // 1 gold, 2 skin
  std::string icon;
  int id = 0;  // 1-based skin number
  int amount = 0;

  /// Reads and decodes "SignCfg.bytes".
  static engine::Result<std::vector<SignCfg>> LoadBytes(const TableFolder& folder);

  bool operator==(const SignCfg&) const = default;
};

struct AllSignCfg {
  std::vector<SignCfg> SignCfgs;
};

}  // namespace Table
