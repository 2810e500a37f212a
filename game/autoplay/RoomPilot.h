#pragma once
// What the autopilot does in the skin room: walks the runner by the joystick through the doorway to a
// pad it can pay at, stands there while the gold drains, then leaves by the "DoneButton".
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"

namespace game {
class GameController;
class Landmask;
class Player;
}  // namespace game

namespace game::autoplay {

/// One visit to the room.
struct RoomVisit {
  int levelId = 0;
  std::string pad;  // the pad paid at (its parent's name), empty when none was worth walking to
  int goldBefore = 0, goldAfter = 0;
  float seconds = 0;
};

class RoomPilot {
 public:
  /// Whether the runner is walking the skin room (the pilot then plays it).
  static bool InRoom(const GameController& gc, const Player& runner);
  /// Whether the pilot plays this frame: in the room, and after leaving it while the curtain into a
  /// side mode runs (the level stays ready then, and a touch would be held into the side mode).
  bool Active(const GameController& gc, const Player& runner);
  /// One frame in the room; touches go to `out`.
  void Poll(GameController& gc, Player& runner, std::vector<engine::RawTouch>& out);
  const std::vector<RoomVisit>& Visits() const { return visits_; }

 private:
  enum class Step { Enter, Walk, Pay, Leave, Gone };
  void Begin(GameController& gc, Player& runner);
  /// Drives the joystick towards `to`; true once the runner stands within `near` of it.
  bool WalkTo(Player& runner, engine::Vec3 to, float near, std::vector<engine::RawTouch>& out);
  void Lift(std::vector<engine::RawTouch>& out);
  void Leave(GameController& gc, std::vector<engine::RawTouch>& out);
  Landmask* ChoosePad(const Player& runner) const;

  Step step_ = Step::Gone;
  std::vector<engine::Vec3> route_;
  engine::Vec2 start_{0.0f};
  bool down_ = false;
  bool tapping_ = false;
  bool left_ =
      false;  // has just left by the DoneButton  // the DoneButton is pressed and is released next frame
  engine::Vec2 tapAt_{0.0f};
  int frames_ = 0;
  int payFrames_ = 0;
  RoomVisit visit_;
  std::vector<RoomVisit> visits_;
};

}  // namespace game::autoplay
