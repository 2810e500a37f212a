// The autopilot at the story's screens and the finale's chooser: its finger presses what StoryPilot
// says a player would press now.
#include "engine/core/World.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/StoryPilot.h"

namespace game::autoplay {

bool Autopilot::TapChooser(engine::World& world, bool ready, int wanted, std::vector<engine::RawTouch>& out) {
  if (tapping_) {
    // The press lands as the finger lifts: the band under the pointer now is the one played.
    chosenAction_ = StoryPilot::ChooserBand(world);
    tapping_ = false;
    Touch(engine::RawTouch::Up, out);
    return true;
  }
  if (fingerDown_) {
    LetGo(out);
    return true;
  }
  if (!ready || (style_.sloppy && Chance() > 0.05f)) return false;
  std::optional<engine::Vec2> at = StoryPilot::ChooserTap(world, wanted);
  if (!at) return false;
  finger_ = *at;
  Touch(engine::RawTouch::Down, out);
  tapping_ = true;
  return true;
}

bool Autopilot::TapStory(engine::World& world, std::vector<engine::RawTouch>& out) {
  std::optional<engine::Vec2> at = story_.StoryTap(world, storyRoll_);
  if (!at) return false;
  storyRoll_ = Chance();
  finger_ = *at;
  Touch(engine::RawTouch::Down, out);
  tapping_ = true;
  return true;
}

bool Autopilot::AtStory(engine::World& world, std::vector<engine::RawTouch>& out) {
  if (!StoryPilot::StoryUp(world)) return false;
  if (tapping_) {
    tapping_ = false;
    Touch(engine::RawTouch::Up, out);
  } else if (fingerDown_) {
    LetGo(out);
  } else {
    TapStory(world, out);
  }
  return true;
}

}  // namespace game::autoplay
