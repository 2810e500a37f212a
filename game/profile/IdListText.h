#pragma once
// The saved text form of an id list: decimal ids joined by "," ("0,3,1"), no spaces, no trailing ",".
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct IdListParse {
  std::vector<int> ids;
  /// Pieces that are not decimal integers (empty ones included), in text order.
  std::vector<std::string> skipped;
};

/// Splits `text` at "," and reads each piece as a decimal integer (surrounding spaces and a leading
/// sign allowed). Unreadable pieces are skipped and reported; the readable ones keep their order.
IdListParse ParseIdList(std::string_view text);

/// The ids in order, joined by ",", exactly as held (duplicates included).
std::string FormatIdList(const std::vector<int>& ids);

}  // namespace game
