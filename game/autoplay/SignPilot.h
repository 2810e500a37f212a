#pragma once
// What the autopilot does with the menu's pop-ups: it reads the daily sign-in panel a moment, claims
// the day when the panel offers it, closes the panel when it does not, and waits while a reward flies.
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"

namespace engine {
class World;
}

namespace game::autoplay {

class SignPilot {
 public:
  /// True while a pop-up is up, so the level must not be started; a tap's touches go to `out` (the
  /// finger lifts on the next call).
  bool Poll(engine::World& world, std::vector<engine::RawTouch>& out);
  int Claims() const { return claims_; }
  int Closes() const { return closes_; }

 private:
  void Tap(engine::Vec2 at, std::vector<engine::RawTouch>& out);

  int readFrames_ = 0;
  bool down_ = false;
  engine::Vec2 at_{0};
  int claims_ = 0;
  int closes_ = 0;
};

}  // namespace game::autoplay
