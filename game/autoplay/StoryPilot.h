#pragma once
// What the autopilot does with the story's screens and the finale's action chooser, as a player
// would: it stops the chooser's pointer over the action it wants, picks a reply in a chat, presses
// the continue and action buttons, and continues past the love-story path.
#include <optional>
#include <random>

#include "engine/core/Math.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace game::autoplay {

class StoryPilot {
 public:
  /// Frames a player looks at a new button before pressing it.
  static constexpr int kReadFrames = 20;

  /// The screen point to tap now to stop the chooser's pointer over `wanted` (1 dance, 2 kiss,
  /// 3 photo; 0 takes whatever is under it), or nothing while the chooser is hidden or the pointer is
  /// elsewhere. The press lands when the finger lifts, a frame or two later, so the pointer must be
  /// well inside its band.
  static std::optional<engine::Vec2> ChooserTap(engine::World& world, int wanted);
  /// The action band the chooser's pointer is over now, or 0 when no chooser is shown.
  static int ChooserBand(engine::World& world);

  /// The button of a story screen to tap now (a reply, continue, the action button, the path's
  /// continue), after a moment's reading; `roll` (0..1) picks between two replies.
  std::optional<engine::Vec2> StoryTap(engine::World& world, float roll);
  /// Whether a story screen is up or an episode is between its steps (the level is not over yet).
  static bool StoryUp(engine::World& world);

 private:
  const engine::Button* seen_ = nullptr;
  int seenFrames_ = 0;
};

}  // namespace game::autoplay
