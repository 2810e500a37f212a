#pragma once
// The include rules of the source tree, checked from the #include lines alone:
// - nothing in engine/ includes a game/ header;
// - only game/services (and the game's type registration, game/GameTypes.cpp) include sdk/;
// - game's folders depend one way, in kGameFolderOrder: a folder includes only itself and folders
//   before it (modes/common, the pieces the side modes share, then modes/<mode> last: a mode includes
//   modes/common and no other mode, modes/common includes no mode), so no two folders can include
//   each other, directly or round a longer loop;
// - game/autoplay is development code: it may include anything, and nothing else in game/ includes it.
#include <filesystem>
#include <string>
#include <vector>

namespace layering {

/// game/'s folders, earliest first; game/modes/common and then every mode below game/modes/ come after
/// them.
inline const std::vector<std::string> kGameFolderOrder = {"common",  "services", "profile",  "boot",
                                                          "effects", "level",    "runner",   "skins",
                                                          "results", "story",    "retention"};

struct Problem {
  std::string file;  // relative to the root, with '/'
  int line = 0;
  std::string rule;

  std::string Text() const { return file + ":" + std::to_string(line) + ": " + rule; }
};

/// Every include below `root` (its engine/, sdk/ and game/ folders) that breaks a rule, in file and
/// line order.
std::vector<Problem> CheckLayers(const std::filesystem::path& root);

}  // namespace layering
