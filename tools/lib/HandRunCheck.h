#pragma once
// Checks the hand run's content: the scene a level row leads into, its controller and follow rig, the
// levels of its rotation (each with a shaver, bands whose strands carry their pieces, and a finish),
// the spots' sounds and the splat they show.
#include <filesystem>
#include <string>
#include <vector>

namespace furtables {

/// One line per problem, naming the file (and the row that leads there). Nothing is checked when no
/// level row of the built tables in `tablesDir` names the hand run and its scene is absent.
std::vector<std::string> CheckHandRunContent(const std::filesystem::path& contentDir,
                                             const std::filesystem::path& tablesDir);

}  // namespace furtables
