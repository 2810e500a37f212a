/*
 * Works out staggered waits, two coins at a time.
 */
#include "game/effects/GoldFlightTiming.h"

namespace game {

std::vector<float> GoldFlightTiming::DepartureDelays(int count, bool spread) {
  std::vector<float> delays;
  float d = spread ? kSpreadDelay : 0.0f;
  for (int i = 0; i < count; ++i) {
    delays.push_back(d);
    // With spreading, four coins wait 0.25, 0.25, 0.3 and 0.3 s.
    if (i % 2 == 1) d += kPairGap;
  }
  return delays;
}

}  // namespace game
