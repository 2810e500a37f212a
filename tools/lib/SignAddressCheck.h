#pragma once
// Checks what the daily sign-in loads: the panel and reward-layer templates with every part the code
// looks up, and the pictures the sign-in table names.
#include <filesystem>
#include <string>
#include <vector>

namespace Table {

/// One line per missing or broken address, naming the file and what is wrong. Pictures ("Textures/" +
/// icon) are looked for in the content folder and in `generatedDir` (where the build draws them);
/// the sign-in table is read from `tablesDir`.
std::vector<std::string> CheckSignAddresses(const std::filesystem::path& contentDir,
                                            const std::filesystem::path& tablesDir,
                                            const std::filesystem::path& generatedDir);

}  // namespace Table
