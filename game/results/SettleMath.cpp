/*
 * Computes settlement amounts and the ad multiplier. Inputs are clamped to the int range before
 * each 64-bit multiplication, and results are clamped again, so oversized values stop at the limit
 * instead of wrapping.
 */
#include "game/results/SettleMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<int>::min();
constexpr std::int64_t kMax = std::numeric_limits<int>::max();

// Products of two saturated ints fit in 64 bits; the clamp keeps sums of them there too.
std::int64_t Wide(std::int64_t v) { return std::clamp(v, kMin, kMax); }

}  // namespace

int SettleMath::Saturate(std::int64_t value) { return static_cast<int>(Wide(value)); }

int SettleMath::WinTotal(std::int64_t levelGainGold, std::int64_t levelWaitToGainGold,
                         std::int64_t goldMult) {
  std::int64_t gain = Wide(levelGainGold), wait = Wide(levelWaitToGainGold), mult = Wide(goldMult);
  // With 100 credited, 20 pending and a multiplier of 3, this gives 100 × 2 + 20 × 3 = 260; the
  // first 100 is already paid.
  return Saturate(Wide(gain * (mult - 1)) + Wide(wait * mult));
}

int SettleMath::FailTotal(std::int64_t levelGainGold, std::int64_t goldMult) {
  return Saturate(Wide(levelGainGold) * Wide(goldMult));
}

int SettleMath::Multiply(std::int64_t total, std::int64_t mult) { return Saturate(Wide(total) * Wide(mult)); }

int SettleMath::MultForThumb(float x) {
  // The sign is dropped, so both sides of the scale pay alike; exactly 55 still gives 5 and
  // exactly 155 gives 3.
  float d = std::fabs(x);
  if (d > 155) return 2;
  if (d > 55) return 3;
  return 5;
}

}  // namespace game
