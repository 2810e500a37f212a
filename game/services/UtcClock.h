#pragma once
#include <cstdint>
#include <functional>

namespace game {

/// The wall clock the ad pacing reads: UTC seconds since 1970-01-01, rounded to the nearest second with
/// ties to even. Tests put their own clock in its place.
class UtcClock {
 public:
  static std::int64_t NowSeconds();
  /// Seconds (with a fraction) since 1970 from `source` instead of the system clock, for the current
  /// world only; null restores the system clock.
  static void SetSource(std::function<double()> source);
  /// The rounding rule on its own.
  static std::int64_t RoundSeconds(double seconds);
};

}  // namespace game
