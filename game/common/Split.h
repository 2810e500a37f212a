#pragma once
// Splitting the table's list fields ("a,b,c", "x|y"): one rule for the game and the content checks, so
// the checker counts pieces exactly as the level assembly does.
#include <sstream>
#include <string>
#include <vector>

namespace game {

/// The pieces of `s` between `sep`s; an empty text gives none and a trailing separator adds nothing.
inline std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

}  // namespace game
