#pragma once
// The autopilot's hands in the hand run: it holds the finger down to shave, lifts it before a wristband
// and presses again once past it, then taps through the settlement. Inactive outside the hand run.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"

namespace game {
class HandRunGame;
}

namespace game::autoplay {

/// How one hand run went, as the pilot saw it.
struct HandRunRecord {
  int level = 0;
  int strands = 0;
  int gold = 0;
  int knockBacks = 0;
};

class HandRunPilot {
 public:
  /// A sloppy player (seeded) lifts at a random height before a wristband, sometimes too late, and
  /// learns once knocked back.
  explicit HandRunPilot(bool sloppy = false, std::uint32_t seed = 0) : sloppy_(sloppy), rng_(seed) {}

  /// Plays the hand run open in the current world; false (and nothing sent) when there is none.
  bool Poll(std::vector<engine::RawTouch>& out);
  /// The hand runs finished so far.
  const std::vector<HandRunRecord>& Runs() const { return runs_; }

 private:
  void Play(HandRunGame& game, std::vector<engine::RawTouch>& out);
  void AtSettlement(HandRunGame& game, std::vector<engine::RawTouch>& out);
  /// Whether the finger should be down now: everywhere but just before and over a wristband.
  bool WantsPress(const HandRunGame& game) const;
  void Touch(engine::RawTouch::Phase phase, std::vector<engine::RawTouch>& out);
  /// A new hand run: everything but the finished runs starts over.
  void Begin(const HandRunGame& game);

  bool sloppy_;
  std::mt19937 rng_;
  float liftBefore_ = 0;  // units below the next wristband where the thumb comes up
  bool active_ = false;
  bool recorded_ = false;
  bool fingerDown_ = false;
  bool tapping_ = false;
  bool falling_ = false;
  int frames_ = 0;  // frames in the current stage (waiting, at the panel)
  engine::Vec2 finger_{0};
  HandRunRecord run_;
  std::vector<HandRunRecord> runs_;
};

}  // namespace game::autoplay
