#pragma once
// Checks the vacuum-cleaner mode's content in every scene that carries its controller: the
// controller's references, each level of its rotation (a finish, hairy NPCs whose fur layouts are
// built), and the runner with its cleaner.
#include <filesystem>
#include <string>
#include <vector>

namespace furtables {

/// One line per missing or broken part, naming the file and what is wrong; nothing when no scene of
/// the folder holds the mode. Fur layouts are looked for in `tablesDir`.
std::vector<std::string> CheckVacuumMode(const std::filesystem::path& contentDir,
                                         const std::filesystem::path& tablesDir);

}  // namespace furtables
