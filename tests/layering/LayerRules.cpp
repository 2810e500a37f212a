/*
 * Reads the sources under engine, sdk and game line by line and reports each #include that goes
 * against the folder layering. CheckLayers gathers and sorts the files, IncludedHeader takes the
 * header out of a line, and Broken decides whether that file may include it. For two game folders
 * the decision rests on Rank, which turns the order in kGameFolderOrder into numbers: a folder may
 * include those of lower rank. Paths are compared as text relative to the root, so headers have to
 * be written from the root, as in "game/level/X.h", to be judged.
 */
#include "tests/layering/LayerRules.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>

namespace layering {
namespace {

namespace fs = std::filesystem;

// The header named by an #include line, or none for any other line.
std::optional<std::string> IncludedHeader(std::string_view line) {
  // Blanks are allowed before and after the '#', so "  #  include <x>" counts. A line starting
  // with "//" does not, and neither does an include that names a macro, as it has no quote or
  // bracket.
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string_view::npos || line[at] != '#') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string_view::npos || line.substr(at, 7) != "include") return std::nullopt;
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string_view::npos || (line[at] != '"' && line[at] != '<')) return std::nullopt;
  const char close = line[at] == '"' ? '"' : '>';
  std::size_t end = line.find(close, at + 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(at + 1, end - at - 1));
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The game folder of a path below game/ ("level", "modes/race"); empty for files directly in game/.
std::string GameFolder(std::string_view path) {
  // The path must begin with "game/", which callers check first. "game/modes/race/A.h" gives
  // "modes/race", while a file lying directly in modes gives just "modes".
  std::string_view rest = path.substr(5);  // after "game/"
  std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return "";
  std::string_view folder = rest.substr(0, slash);
  if (folder == "modes") {
    std::size_t next = rest.find('/', slash + 1);
    if (next != std::string_view::npos) return std::string(rest.substr(0, next));
  }
  return std::string(folder);
}

constexpr std::string_view kModesCommon = "modes/common";

// Position of a folder in the order (modes/common after every listed folder, then the modes); none
// when it is not in it.
std::optional<std::size_t> Rank(const std::string& folder) {
  // With n listed folders the ranks are 0 to n - 1, then n for modes/common and n + 1 for every
  // mode. The modes share one rank so that none comes before another.
  auto it = std::find(kGameFolderOrder.begin(), kGameFolderOrder.end(), folder);
  if (it != kGameFolderOrder.end()) return static_cast<std::size_t>(it - kGameFolderOrder.begin());
  if (folder == kModesCommon) return kGameFolderOrder.size();
  if (StartsWith(folder, "modes/")) return kGameFolderOrder.size() + 1;
  return std::nullopt;
}

std::string OrderText() {
  std::string text;
  for (const auto& f : kGameFolderOrder) text += f + ", ";
  return text + std::string(kModesCommon) + ", modes/<mode>";
}

// The rule an include of `header` from `file` breaks, or none.
std::optional<std::string> Broken(const std::string& file, const std::string& header) {
  const bool fromGame = StartsWith(file, "game/");
  if (StartsWith(file, "engine/") && StartsWith(header, "game/")) {
    return "includes " + header + ": the engine never includes the game";
  }
  if (!fromGame) return std::nullopt;
  const std::string from = GameFolder(file);
  if (StartsWith(header, "sdk/") && from != "services" && file != "game/GameTypes.cpp") {
    return "includes " + header + ": only game/services includes sdk/";
  }
  // Code in autoplay may include any game folder, but the sdk rule above still holds for it.
  if (!StartsWith(header, "game/") || from == "autoplay") return std::nullopt;
  const std::string to = GameFolder(header);
  if (to == "autoplay") {
    return "includes " + header + ": game/autoplay is development code the shipped game never includes";
  }
  // Files directly in game/ stand outside the order, both as includer and as included.
  if (from.empty() || to.empty() || from == to) return std::nullopt;
  const auto fromRank = Rank(from);
  const auto toRank = Rank(to);
  if (!fromRank || !toRank) {
    // Names the folder that has no rank. If neither has one, it is the including folder that is
    // named.
    return "includes " + header + ": game/" + (fromRank ? to : from) + " is not in the folder order (" +
           OrderText() + ") written in tests/layering/LayerRules.h";
  }
  // Has to come before the general order check, which would also catch this include but give the
  // less helpful message.
  if (from == kModesCommon && *toRank > *fromRank) {
    return "includes " + header + ": game/modes/common is shared by every mode and includes none";
  }
  // Equal folders have already returned, so two equal ranks here mean two different modes.
  if (*toRank == *fromRank) return "includes " + header + ": game/" + from + " includes no other mode";
  if (*toRank > *fromRank) {
    return "includes " + header + ": game/" + from + " may include only folders before it (" + OrderText() +
           "); reach game/" + to + " through a seam game/" + from + " declares and game/" + to +
           " implements";
  }
  return std::nullopt;
}

}  // namespace

std::vector<Problem> CheckLayers(const fs::path& root) {
  if (!fs::is_directory(root / "game")) return {{root.generic_string(), 0, "no game/ folder to check here"}};
  std::vector<fs::path> files;
  for (const char* top : {"engine", "sdk", "game"}) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".inl"))
        files.push_back(entry.path());
    }
  }
  // Directory iteration has no fixed order, so sorting keeps the report the same from one machine
  // to the next.
  std::sort(files.begin(), files.end());
  std::vector<Problem> problems;
  for (const fs::path& path : files) {
    // The generic form uses forward slashes on every platform, which the prefix checks rely on.
    const std::string file = path.lexically_relative(root).generic_string();
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      auto header = IncludedHeader(line);
      if (!header) continue;
      if (auto rule = Broken(file, *header)) problems.push_back({file, number, *rule});
    }
  }
  return problems;
}

}  // namespace layering
