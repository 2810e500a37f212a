#pragma once
// What the autopilot does with the shop screens while a level waits for its first touch: it opens the
// skin screen when it can pay for the next gold skin, buys it, tries on a level skin it may wear, and
// leaves by the exit; a prop screen that opened by itself gets the next prop bought when there is gold,
// then is left too. Buttons are found by their names and tapped where a finger would hit them.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"

namespace engine {
class World;
}

namespace game::autoplay {

class SkinPilot {
 public:
  /// One frame at the level's start; true while it is busy (a screen is up or a tap is under way), when
  /// the runner must not be touched.
  bool Poll(engine::World& world, std::vector<engine::RawTouch>& out);
  /// Gold skins bought and level skins tried so far.
  int bought() const { return bought_; }
  int triedOn() const { return triedOn_; }
  /// A new level: the skin button may be used once more.
  void NewLevel() { visitedThisLevel_ = false; }

 private:
  /// The point to tap on the screen that is up, or nothing when there is no screen (or nothing to do yet).
  std::optional<engine::Vec2> NextTap(engine::World& world, bool& screenUp);

  bool tapping_ = false;
  engine::Vec2 finger_{0};
  int readFrames_ = 0;
  bool visitedThisLevel_ = false;
  bool triedThisVisit_ = false;
  int bought_ = 0, triedOn_ = 0;
};

}  // namespace game::autoplay
