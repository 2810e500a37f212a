#pragma once
// The shipped level row with the most track groups: the heaviest level to build or play.
#include <algorithm>
#include <cstddef>
#include <string>

#include "game/level/Level.h"

namespace bench {

inline int LongestRow() {
  int best = 1;
  std::size_t most = 0;
  for (int id = 1; id <= game::Level::GetLevelCfgCount(); ++id) {
    const std::string& groups = game::Level::GetLevelCfg(id).level;
    std::size_t n = static_cast<std::size_t>(std::count(groups.begin(), groups.end(), ',')) + 1;
    if (n > most) {
      most = n;
      best = id;
    }
  }
  return best;
}

}  // namespace bench
