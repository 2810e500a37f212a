#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/boot/tables/TableFolder.h"

namespace Table {

/// A display name for the ranking board.
struct Name {
  std::string name;

  /// Reads and decodes "Name.bytes".
  static engine::Result<std::vector<Name>> LoadBytes(const TableFolder& folder);

  bool operator==(const Name&) const = default;
};

struct AllName {
  std::vector<Name> Names;
};

}  // namespace Table
