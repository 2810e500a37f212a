#pragma once
// The arithmetic of a settlement: totals and the ad multiplier read from the thumb, kept within the
// 32-bit range the profile stores.
#include <cstdint>

namespace game {

struct SettleMath {
  /// Win: the coins already credited count `goldMult` times in all, the pending gold `goldMult`
  /// times; saturates at the int range.
  static int WinTotal(std::int64_t levelGainGold, std::int64_t levelWaitToGainGold, std::int64_t goldMult);
  /// Failure: shown and offered to the revive ad, never credited.
  static int FailTotal(std::int64_t levelGainGold, std::int64_t goldMult);
  /// `total` × `mult`, saturating.
  static int Multiply(std::int64_t total, std::int64_t mult);
  /// The ad multiplier for a thumb `x` from the scale's centre: 5 within 55, 3 within 155, else 2.
  static int MultForThumb(float x);
  /// Clamps a wide value into the int range.
  static int Saturate(std::int64_t value);
};

}  // namespace game
