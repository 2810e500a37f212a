/*
 * Builds the money text backwards from the last digit, then reverses it.
 */
#include "game/common/FloatExtensions.h"

#include <algorithm>

namespace game {

std::string FloatExtensions::FormatMoney(int n, int /*commaPos*/) {
  std::string plain = std::to_string(n);
  if (n >= 2100000000 || n <= -2100000000) return plain;
  std::string out;
  int digits = 0;
  for (std::size_t i = plain.size(); i-- > 0;) {
    out += plain[i];
    // No comma goes before the leading digit or after a minus: -123456 gives "-123,456".
    if (plain[i] != '-' && ++digits % 3 == 0 && i > 0 && plain[i - 1] != '-') out += ',';
  }
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace game
