#pragma once
// Checks the run scene's content when a content folder has it: the scene's controller and camera rig,
// every track of its rotation (a start, strands to cut, a finish, size gates that change the blade),
// the character with its blade, and the hair strand.
#include <filesystem>
#include <string>
#include <vector>

namespace furtables {

/// One line per missing or broken part, naming the file and what is wrong; nothing when the folder
/// has no run scene.
std::vector<std::string> CheckRunSceneAddresses(const std::filesystem::path& contentDir);

}  // namespace furtables
