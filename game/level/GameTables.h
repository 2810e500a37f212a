#pragma once
// Where the running game reads its data files: the "tables" folder of the open catalogue's content, then
// those of its extra roots (the build writes the tables there).
#include <filesystem>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "game/boot/tables/TableFolder.h"

namespace game {

/// The tables folder of the current catalogue (of "content" when none is open).
inline Table::TableFolder GameTablesFolder() {
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Current();
  if (!catalogue) return Table::TableFolder("content/tables");
  std::vector<std::filesystem::path> roots = catalogue->policy().roots();
  std::vector<std::filesystem::path> more;
  for (std::size_t i = 1; i < roots.size(); ++i) more.push_back(roots[i] / "tables");
  return Table::TableFolder(roots.front() / "tables", std::move(more));
}

}  // namespace game
