/*
 * Converts id lists to and from their saved text. Reading never fails as a whole: each piece
 * between commas lands either in ids or in skipped.
 */
#include "game/profile/IdListText.h"

#include <charconv>

namespace game {
namespace {

bool ParseInt(std::string_view piece, int& out) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!piece.empty() && isSpace(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && isSpace(piece.back())) piece.remove_suffix(1);
  // std::from_chars accepts a minus but no plus, so the plus is removed here; "+-5" is refused.
  if (!piece.empty() && piece.front() == '+') {
    piece.remove_prefix(1);
    if (!piece.empty() && piece.front() == '-') return false;
  }
  if (piece.empty()) return false;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
  // Both checks matter: "12x" stops early and a number too big for int sets an error.
  return ec == std::errc() && end == piece.data() + piece.size();
}

}  // namespace

IdListParse ParseIdList(std::string_view text) {
  IdListParse result;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    int id = 0;
    if (ParseInt(piece, id)) {
      result.ids.push_back(id);
    } else {
      result.skipped.emplace_back(piece);
    }
    // The piece after the last comma counts too: "0,,3," gives ids 0 and 3 and two empty skipped
    // pieces.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return result;
}

std::string FormatIdList(const std::vector<int>& ids) {
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    text += std::to_string(ids[i]);
    if (i + 1 < ids.size()) text += ',';
  }
  return text;
}

}  // namespace game
