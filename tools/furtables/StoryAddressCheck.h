#pragma once
// Checks that the story rows of a content folder name assets that exist and hold what the episode
// looks up: the NPC (an animator that knows "npc stand"), the staged scene ("mainstart", "mainend",
// "otherstart", "Camera1", "Camera2"), the special scene ("mainstart", "otherstart", "Camera") with
// its second NPC and its action button picture; and that every runner model's animator knows the
// story states.
#include <filesystem>
#include <string>
#include <vector>

namespace furtables {

/// One line per missing or broken address, naming the table, the row and what is wrong.
std::vector<std::string> CheckStoryAddresses(const std::filesystem::path& contentDir,
                                             const std::filesystem::path& tablesDir);

}  // namespace furtables
