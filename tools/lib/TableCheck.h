#pragma once
// Validation of a folder of data files: every table and fur layout decodes, and the rows hold the
// ids and cross-references the game relies on.
#include <filesystem>
#include <string>
#include <vector>

namespace Table {

struct CheckReport {
  std::vector<std::string> checked;   // file names that decoded, in name order
  std::vector<std::string> problems;  // one line each, starting with the file name
  bool ok() const { return problems.empty(); }
};

/// Checks every ".bytes" file of `dir`. A file is a table or a fur layout by its root class, whatever
/// its name. Cross-references: level ids equal their row, more than ten level rows, a level's
/// environment row exists and a backdrop has a three-value position, ad points name groups of the
/// level; environment ids equal their row and material swaps pair up; skin ids equal their row and
/// rows 0 and 5 exist; seven sign-in rows whose skin rewards name skins; story chat rows exist; chat
/// ids equal their row; skin-room (area, level) pairs are unique; at least sixty names; fur layouts
/// keep their group records first, and each skin has a "new_" layout once the folder has any layout.
CheckReport CheckTableFolder(const std::filesystem::path& dir);

}  // namespace Table
