#pragma once
// The autopilot in the vacuum-cleaner mode: it taps to start, then keeps its finger down and drags the
// cleaner towards the nearest hairy NPC ahead, around pits, and at the end taps through the settlement
// the way the main pilot does.
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"

namespace game {
class VCPlayer;
}

namespace game::autoplay {

/// One vacuum run as the pilot saw it.
struct VacuumRecord {
  bool won = false;
  int npcGold = 0;      // the NPCs' pending gold when the run ended
  int settleTotal = 0;  // the settlement's total when it was tapped
};

class VacuumPilot {
 public:
  /// Plays one frame when the world holds the vacuum mode; false (and nothing done) otherwise.
  bool Poll(std::vector<engine::RawTouch>& out);
  /// The runs finished so far.
  const std::vector<VacuumRecord>& Runs() const { return runs_; }

  /// The lateral offset (runner's right, units) the pilot heads for: the nearest NPC still hairy
  /// ahead within `range`, kept off pits; 0 with none.
  static float ChooseOffset(const VCPlayer& runner, float range);

 private:
  void Touch(engine::RawTouch::Phase phase, std::vector<engine::RawTouch>& out);
  void Steer(VCPlayer& runner, std::vector<engine::RawTouch>& out);
  void AtSettlement(std::vector<engine::RawTouch>& out);

  bool fingerDown_ = false;
  bool tapping_ = false;
  bool inRun_ = false;  // a run of the mode is under way (from its scene's first frame to the return)
  engine::Vec2 finger_{0.0f};
  int waitFrames_ = 0;
  VacuumRecord run_;
  std::vector<VacuumRecord> runs_;
};

}  // namespace game::autoplay
