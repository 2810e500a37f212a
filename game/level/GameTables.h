#pragma once
// Where the running game reads its data files: the "tables" folder of the open catalogue's content.
#include <filesystem>

#include "engine/assets/AssetCatalogue.h"
#include "game/boot/tables/TableFolder.h"

namespace game {

/// The tables folder of the current catalogue (of "content" when none is open).
inline Table::TableFolder GameTablesFolder() {
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Current();
  std::filesystem::path root = catalogue ? catalogue->policy().root() : std::filesystem::path("content");
  return Table::TableFolder(root / "tables");
}

}  // namespace game
