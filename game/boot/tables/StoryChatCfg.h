#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/boot/tables/ListWrappers.h"
#include "game/boot/tables/TableFolder.h"

namespace Table {

/// One chat step of a story episode: who speaks and the lines.
struct StoryChatCfg {
  int id = 0;
  std::string talker;
  std::optional<stringArray> _text;

  /// The lines, or null.
  const std::vector<std::string>* text() const { return WrappedList(_text); }

  /// Reads and decodes "StoryChatCfg.bytes".
  static engine::Result<std::vector<StoryChatCfg>> LoadBytes(const TableFolder& folder);

  bool operator==(const StoryChatCfg&) const = default;
};

struct AllStoryChatCfg {
  std::vector<StoryChatCfg> StoryChatCfgs;
};

}  // namespace Table
