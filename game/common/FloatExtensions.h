#pragma once
#include <string>

namespace game {

struct FloatExtensions {
  /// Money text: digits grouped by three with "," from the right ("1,234,567", "-1,234"). Values at or
  /// beyond ±2100000000 come back as plain digits. `commaPos` is accepted for callers and not used:
  /// groups are always three digits.
  static std::string FormatMoney(int n, int commaPos = 3);
};

}  // namespace game
