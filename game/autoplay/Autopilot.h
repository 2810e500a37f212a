#pragma once
// A bot that plays the runner through the same finger input a person uses: it taps to start, then
// keeps one finger down and drags it sideways towards the line `ChooseOffset` picks from what it sees
// ahead. The sloppy variant (seeded) reacts late, misjudges and wanders.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"
#include "game/autoplay/HandRunPilot.h"
#include "game/autoplay/PanelTapper.h"
#include "game/autoplay/RoomPilot.h"
#include "game/autoplay/RunScenePilot.h"
#include "game/autoplay/SignPilot.h"
#include "game/autoplay/SkinPilot.h"
#include "game/autoplay/StoryPilot.h"
#include "game/autoplay/VacuumPilot.h"

namespace engine {
class World;
}

namespace game {
class Player;
}

namespace game::autoplay {

struct AutopilotStyle {
  bool sloppy = false;
  std::uint32_t seed = 0;  ///< the sloppy player's own generator; the game's random stays untouched
  /// Levels to play on through the result panels; 0 stops at the end of the first.
  int levels = 0;
};

/// One level played: its id, how it went, and the profile's gold around it.
struct LevelRecord {
  int levelId = 0;
  bool won = false, died = false, revived = false, gaveUp = false;
  bool watchedAd = false;                              // took the settlement's multiplied path
  int settleTotal = 0;                                 // the settlement's plain total
  int goldBefore = 0, goldAtPanel = 0, goldAfter = 0;  // pickups pay as they land; the panel after
  std::string sideMode;                                // the side mode's scene the win led into, if any
  int sideModeGold = 0;                                // what that mode paid, back in the main scene
};

/// How the run the pilot played ended.
enum class Outcome { Playing, Won, Died };

class Autopilot final : public engine::InputSource {
 public:
  explicit Autopilot(AutopilotStyle style = {});

  void Poll(int frame, double unscaledTime, std::vector<engine::RawTouch>& out) override;

  Outcome outcome() const { return outcome_; }
  /// True once the run has ended and the pilot has let go; a player loop may stop then.
  bool Done() const { return done_; }
  /// Whether the runner has been inside the "Finish" trigger at some point.
  bool ReachedFinish() const { return reachedFinish_; }
  /// Frames with the finger down while steering.
  int SteeringFrames() const { return steeringFrames_; }
  /// The levels finished so far (with `AutopilotStyle::levels` set).
  const std::vector<LevelRecord>& Levels() const { return levels_; }
  /// What it did on the shop screens.
  const SkinPilot& shops() const { return shops_; }
  /// The finale action picked at the bed (1 dance, 2 kiss, 3 photo), or 0 before the bed.
  int ChosenAction() const { return chosenAction_; }
  /// The vacuum-mode runs played between levels.
  const VacuumPilot& Vacuum() const { return vacuum_; }

 private:
  void StartRun(std::vector<engine::RawTouch>& out);
  void Steer(Player& runner, std::vector<engine::RawTouch>& out);
  void Decide(Player& runner);
  /// Sitting at the bed, waiting for a finale action: picks one after a moment's thought.
  bool ChooseAtBed(Player& runner, std::vector<engine::RawTouch>& out);
  /// Presses the chooser's stop button once its pointer is over `wanted` (and `ready`); true while
  /// the finger is busy with it.
  bool TapChooser(engine::World& world, bool ready, int wanted, std::vector<engine::RawTouch>& out);
  /// Presses the story screen's button that is up, if any.
  bool TapStory(engine::World& world, std::vector<engine::RawTouch>& out);
  /// While a story screen is up between levels: lifts the finger, then presses its buttons; false when
  /// none is up.
  bool AtStory(engine::World& world, std::vector<engine::RawTouch>& out);
  void LetGo(std::vector<engine::RawTouch>& out);
  /// After the end of a run: taps through the result panel that is up, then notes how it went.
  void AtPanels(Player& runner, std::vector<engine::RawTouch>& out);
  void BeginLevel();
  void EndLevel();
  /// The main scene has been left for a side mode after the level's settlement.
  void LeftForSideMode();
  /// Back to playing the same level (after a revive): the run's own state starts over.
  void ResumeRun();
  void Touch(engine::RawTouch::Phase phase, std::vector<engine::RawTouch>& out);
  float Chance();
  bool MayLift() const;
  /// The fastest sideways speed (units/s) this player drags for.
  float MaxLateral() const;

  AutopilotStyle style_;
  RunScenePilot runScene_;
  std::mt19937 rng_;
  RoomPilot room_;
  bool fingerDown_ = false;
  engine::Vec2 finger_{0.0f};
  int waitFrames_ = 0;  // frames the level has stood ready before the first tap
  int decideIn_ = 0;    // frames until the next look ahead
  bool haveTarget_ = false;
  engine::Vec3 target_{0};  // world point whose lateral offset the runner heads for
  Outcome outcome_ = Outcome::Playing;
  int afterEnd_ = 0;
  bool done_ = false;
  bool reachedFinish_ = false;
  int steeringFrames_ = 0;
  int bedFrames_ = 0;
  int chosenAction_ = 0;
  std::vector<LevelRecord> levels_;
  SkinPilot shops_;
  LevelRecord level_;
  bool levelBegun_ = false;
  bool panelSeen_ = false;  // the current panel has been looked at (and rolled for)
  PanelKind panelKind_ = PanelKind::Settle;
  float panelRoll_ = 0;
  int panelFrames_ = 0;
  bool tapping_ = false;  // the finger is down on a panel button; it lifts next frame
  bool reviving_ = false;
  VacuumPilot vacuum_;
  bool inSideMode_ = false;
  HandRunPilot handRun_;
  SignPilot signPilot_;  // the menu's pop-ups, before a level starts
  StoryPilot story_;
  float storyRoll_ = 0;  // which reply the pilot takes in the chat
};

}  // namespace game::autoplay
