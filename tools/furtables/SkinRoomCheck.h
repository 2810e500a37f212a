#pragma once
// Checks the skin room's content when a content folder has it: the room's own references, every
// skin-room table row's area, build level node, decoration, pad and tip icon, and every display NPC's
// skin row, model and "new_" fur layout.
#include <filesystem>
#include <string>
#include <vector>

namespace furtables {

/// One line per missing or broken part, naming the file, the row or object and what is wrong; nothing
/// when the folder has no skin room. `tablesDir` holds the built tables.
std::vector<std::string> CheckSkinRoomAddresses(const std::filesystem::path& contentDir,
                                                const std::filesystem::path& tablesDir);

}  // namespace furtables
