#pragma once
// Checks that the skin and prop rows of a content folder name assets that exist: each skin's model
// (its prefab, its place on the runner, its animator, its wax sheets, both fur layouts), its fur and
// fur-heap materials, its six fur effects, its icons in the icon atlas and its logo in the UI atlas;
// each prop's icon and logo.
#include <filesystem>
#include <string>
#include <vector>

namespace furtables {

/// One line per missing address, naming the table, the row and what is missing. `tablesDir` holds the
/// built tables and fur layouts.
std::vector<std::string> CheckSkinAddresses(const std::filesystem::path& contentDir,
                                            const std::filesystem::path& tablesDir);

}  // namespace furtables
