#pragma once
// When each coin of a coin flight leaves for the counter.
#include <vector>

namespace game {

struct GoldFlightTiming {
  static constexpr float kSpreadDelay = 0.25f;  // first departure after the coins have spread out
  static constexpr float kPairGap = 0.05f;      // coins leave in pairs, this far apart
  static constexpr float kSpreadTime = 0.3f;    // spreading move and scale-up
  static constexpr float kFlightTime = 0.5f;    // move to the counter
  static constexpr float kFadeTime = 0.05f;     // fade on arrival

  /// The wait before each of `count` coins (in layout order) starts its flight: 0.25 s for the first
  /// with spreading (0 without), then 0.05 s more after every second coin.
  static std::vector<float> DepartureDelays(int count, bool spread);
};

}  // namespace game
