#pragma once
#include <string>
#include <vector>

namespace game {

/// The gold label format. Every label is built with uints 0 and maxNumber 1000 and shows the number as
/// money text; the unit suffixes are kept for the data but never shown.
class BigNumber {
 public:
  BigNumber(int number, int uints = 0, int maxNumber = 1000)
      : number(number), uints(uints), maxNumber(maxNumber) {}

  /// FormatMoney(number, 3).
  std::string ToString() const;

  std::vector<std::string> uintList{"", "K", "M", "B", "T"};
  int number;
  int uints;
  int maxNumber;
};

}  // namespace game
