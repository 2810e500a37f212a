#include "game/services/UtcClock.h"

#include <cfenv>
#include <chrono>
#include <cmath>

#include "game/common/WorldState.h"

namespace game {

namespace {
// A clock set for one world (tests); the system clock otherwise.
struct ClockSource {
  std::function<double()> source;
};
const std::function<double()>* Source() {
  auto* clock = FindWorldState<ClockSource>();
  return clock && clock->source ? &clock->source : nullptr;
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
  if (auto* source = Source()) return RoundSeconds((*source)());
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return RoundSeconds(std::chrono::duration<double>(now).count());
}

void UtcClock::SetSource(std::function<double()> source) {
  CurrentWorldState<ClockSource>().source = std::move(source);
}

}  // namespace game
