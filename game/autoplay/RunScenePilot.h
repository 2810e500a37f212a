#pragma once
// The autopilot's part for the run scene: it touches to start, drags the character sideways onto the
// line through the most standing hairs ahead (through the gate that widens the blade, never the one
// that narrows it), lets go at the finish and taps the settlement's plain way out.
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"

namespace game {
class RunGame;
class RunPlayer;
}  // namespace game

namespace game::autoplay {

/// What the pilot sees ahead of the character, relative to it (x sideways, z ahead).
struct RunSceneSight {
  std::vector<engine::Vec2> hairs;  ///< standing strands
  struct Gate {
    float x = 0, z = 0, halfWidth = 1.5f, scale = 1;
  };
  std::vector<Gate> gates;  ///< gates not yet crossed
  float halfBlade = 0.8f;   ///< half the blade's cutting length
  float x = 0;              ///< the character's own sideways position
  float roadHalfWidth = 2.6f;
};

/// The sideways position to head for: the most strands within the blade's reach (the nearer, the
/// more they count) through the widest gate ahead, close to where the character already is.
float ChooseRunSceneLine(const RunSceneSight& sight);

class RunScenePilot {
 public:
  /// Plays the frame when the run scene is up and returns true; false (and does nothing) elsewhere.
  bool Poll(std::vector<engine::RawTouch>& out);
  /// Runs of the scene played to their settlement.
  int RunsFinished() const { return runsFinished_; }

 private:
  void Steer(RunGame& game, RunPlayer& player, std::vector<engine::RawTouch>& out);
  void AtSettlement(std::vector<engine::RawTouch>& out);
  void Touch(engine::RawTouch::Phase phase, std::vector<engine::RawTouch>& out);
  void Reset();

  bool inScene_ = false;
  bool fingerDown_ = false;
  bool tapping_ = false;
  bool settled_ = false;
  engine::Vec2 finger_{0.0f};
  int waitFrames_ = 0;
  int decideIn_ = 0;
  int panelFrames_ = 0;
  float targetX_ = 0;
  int goldBefore_ = 0;
  int runsFinished_ = 0;
};

}  // namespace game::autoplay
