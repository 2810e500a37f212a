#pragma once
// Where the running game reads its data files.
#include "game/boot/tables/TableFolder.h"

namespace Table {

/// "tables" under the open catalogue's content root, then under its extra roots (the build writes the
/// tables there); "content/tables" when no catalogue is open.
TableFolder PackagedTables();

}  // namespace Table
