#pragma once
// Checks that the level and environment rows of a content folder name assets that exist: track
// groups (with their "SP" and "EP"), whole-level templates, floor, skybox and swap materials, and
// backdrops.
#include <filesystem>
#include <string>
#include <vector>

namespace furtables {

/// One line per missing or broken address, naming the table, the row and the address.
/// `tablesDir` holds the built tables (the build writes them outside the content folder).
std::vector<std::string> CheckLevelAddresses(const std::filesystem::path& contentDir,
                                             const std::filesystem::path& tablesDir);

}  // namespace furtables
