#pragma once
// The autopilot in the vacuum-cleaner mode: it taps to start, then keeps its finger down and drags the
// cleaner towards the nearest hairy NPC ahead, around pits, and at the end taps through the settlement
// the way the main pilot does.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputSource.h"

namespace engine {
class BoxCollider;
}

namespace game {
class VCNpc;
class VCPlayer;
}  // namespace game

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

  /// The lateral offset (runner's right, units) the pilot heads for: the nearest NPC of `npcs` still
  /// hairy ahead within `range`, kept off the pits (boxes tagged "DieArea") of `pits`; 0 with none.
  static float ChooseOffset(const VCPlayer& runner, float range, const std::vector<engine::Ref<VCNpc>>& npcs,
                            const std::vector<engine::Ref<engine::BoxCollider>>& pits);

 private:
  void Touch(engine::RawTouch::Phase phase, std::vector<engine::RawTouch>& out);
  void Steer(VCPlayer& runner, std::vector<engine::RawTouch>& out);
  void AtSettlement(std::vector<engine::RawTouch>& out);
  /// Looks the level over once it stands: its NPCs and its pits.
  void ReadLevel(VCPlayer& runner);

  bool fingerDown_ = false;
  bool tapping_ = false;
  bool inRun_ = false;
  bool levelRead_ = false;  // a run of the mode is under way (from its scene's first frame to the return)
  engine::Vec2 finger_{0.0f};
  int waitFrames_ = 0;
  std::vector<engine::Ref<VCNpc>> npcs_;
  std::vector<engine::Ref<engine::BoxCollider>> pits_;
  VacuumRecord run_;
  std::vector<VacuumRecord> runs_;
};

}  // namespace game::autoplay
