#include "game/services/UtcClock.h"

#include <cfenv>
#include <chrono>
#include <cmath>

namespace game {

namespace {
std::function<double()>& Source() {
  static std::function<double()> source;
  return source;
}
}  // namespace

std::int64_t UtcClock::RoundSeconds(double seconds) {
  // nearbyint follows the current rounding mode, which is round-half-to-even unless someone changed it.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  double r = std::nearbyint(seconds);
  std::fesetround(mode);
  return static_cast<std::int64_t>(r);
}

std::int64_t UtcClock::NowSeconds() {
  if (Source()) return RoundSeconds(Source()());
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return RoundSeconds(std::chrono::duration<double>(now).count());
}

void UtcClock::SetSource(std::function<double()> source) { Source() = std::move(source); }

}  // namespace game
