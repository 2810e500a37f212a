/*
 * Turns the open catalogue's roots into a TableFolder, keeping their order, and falls back to a
 * fixed relative folder.
 */
#include "game/boot/tables/PackagedTables.h"

#include <filesystem>
#include <vector>

#include "engine/assets/AssetCatalogue.h"

namespace Table {

TableFolder PackagedTables() {
  const engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Current();
  if (!catalogue) return TableFolder("content/tables");
  std::vector<std::filesystem::path> roots = catalogue->policy().roots();
  std::vector<std::filesystem::path> more;
  // Root 0 is passed separately as the main folder, so the extras start at 1. The policy must list
  // at least one root for front() to be valid.
  for (std::size_t i = 1; i < roots.size(); ++i) more.push_back(roots[i] / "tables");
  return TableFolder(roots.front() / "tables", std::move(more));
}

}  // namespace Table
