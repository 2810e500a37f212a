#pragma once
// Where the running game reads its data files: the "tables" folder of the open catalogue's content, then
// those of its extra roots (the build writes the tables there).
#include "game/boot/tables/TableFolder.h"

namespace game {

/// The tables folder of the current catalogue (of "content" when none is open).
inline Table::TableFolder GameTablesFolder() { return Table::TableFolder::Packaged(); }

}  // namespace game
