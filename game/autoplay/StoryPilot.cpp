/*
 * Answers where a player would tap on the finale's chooser and the story screens; it returns
 * points and leaves sending the touches to the caller. The chooser functions and StoryUp are
 * static and read the scene afresh on each call. StoryTap alone keeps state: the button it last
 * picked and for how many calls, so that a button is pressed only after it has stayed the pick for
 * a while.
 */
#include "game/autoplay/StoryPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/autoplay/PanelTapper.h"
#include "game/common/Common.h"
#include "game/effects/UISceneTransition.h"
#include "game/level/FindSeam.h"
#include "game/story/ActionChoice.h"
#include "game/story/StoryManager.h"
#include "game/story/UIActionSelector.h"

namespace game::autoplay {
namespace {

// Degrees kept clear of a band's edges: the pointer turns about 2.3 degrees a frame.
constexpr float kBandMargin = 6;

// A non-null result has both its pointer and its stop button, which ChooserBand and ChooserTap use
// unchecked. Visibility is judged on the inner chooser object when there is one, otherwise on the
// component's own object.
UIActionSelector* ShownChooser(engine::World& world) {
  auto* chooser = dynamic_cast<UIActionSelector*>(FindSeam<ActionSelector>(world));
  if (!chooser || !chooser->pointer || !chooser->stopButton) return nullptr;
  const engine::GameObject& shown = chooser->chooser ? *chooser->chooser : chooser->gameObject();
  return shown.activeInHierarchy() ? chooser : nullptr;
}

// Two frames of turning make about 4.6 degrees, less than the margin of 6, so the pointer is still
// in the band when the press lands. The kiss band loses the margin at both ends. A value that
// matches no action passes.
bool WellInside(float angle, int wanted) {
  switch (static_cast<FinaleAction>(wanted)) {
    case FinaleAction::Dance:
      return angle > ActionChoice::kDanceAbove + kBandMargin;
    case FinaleAction::Photo:
      return angle < ActionChoice::kPhotoBelow - kBandMargin;
    case FinaleAction::Kiss:
      return angle > ActionChoice::kPhotoBelow + kBandMargin &&
             angle < ActionChoice::kDanceAbove - kBandMargin;
  }
  return true;
}

const engine::Button* ButtonNamed(const engine::Transform* root, const char* name) {
  engine::Transform* t = root ? Common::seekChildByName(root, name) : nullptr;
  return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}

}  // namespace

int StoryPilot::ChooserBand(engine::World& world) {
  UIActionSelector* chooser = ShownChooser(world);
  if (!chooser) return 0;
  // Uses the plain band edges without the margin, so near an edge this can name an action that
  // ChooserTap still refuses.
  return static_cast<int>(ActionChoice::At(chooser->pointer->transform().localEulerAngles().z));
}

std::optional<engine::Vec2> StoryPilot::ChooserTap(engine::World& world, int wanted) {
  UIActionSelector* chooser = ShownChooser(world);
  if (!chooser) return std::nullopt;
  const float angle = ActionChoice::SignedAngle(chooser->pointer->transform().localEulerAngles().z);
  if (wanted != 0 && !WellInside(angle, wanted)) return std::nullopt;
  return TapPoint(*chooser->stopButton);
}

bool StoryPilot::StoryUp(engine::World& world) {
  StoryManager* story = StoryManager::ins(world);
  if (!story) return false;
  // An active object is enough here, so this can be true while StoryTap has nothing to press.
  auto up = [](const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); };
  return up(story->uiStoryChat.get()) || up(story->uiLoveStory.get()) || up(story->actionButton.get());
}

std::optional<engine::Vec2> StoryPilot::StoryTap(engine::World& world, float roll) {
  StoryManager* story = StoryManager::ins(world);
  if (!story) return std::nullopt;
  // The curtain lets taps through, but a player waits until it has opened on what it hid.
  if (UISceneTransition* curtain = UISceneTransition::ins(world);
      curtain && curtain->gameObject().activeInHierarchy()) {
    // Forgetting the button makes the reading start from zero once the curtain is gone.
    seen_ = nullptr;
    return std::nullopt;
  }
  std::vector<const engine::Button*> live;
  if (UIStoryChat* chat = story->uiStoryChat.get()) {
    for (const auto& button : chat->selectButtons) {
      if (button && TapPoint(*button)) live.push_back(button.get());
    }
  }
  if (story->actionButton && TapPoint(*story->actionButton)) live.push_back(story->actionButton.get());
  if (story->uiLoveStory) {
    const engine::Button* next = ButtonNamed(&story->uiLoveStory->transform(), "ContinueButton");
    if (next && TapPoint(*next)) live.push_back(next);
  }
  // Past this check the list has at least one entry, so size() - 1 cannot wrap. With two, a roll
  // of 0.49 picks index 0, 0.5 picks 1, and 1.0 gives 2, which is cut to 1.
  if (live.empty()) {
    seen_ = nullptr;
    return std::nullopt;
  }
  // Two replies: the roll picks one; otherwise the one button there is.
  const engine::Button* pick = live[std::min(live.size() - 1, static_cast<std::size_t>(roll * live.size()))];
  // A changed pick restarts the count, so with two replies the roll must stay on the same side of
  // 0.5 until the tap comes.
  if (pick != seen_) {
    seen_ = pick;
    seenFrames_ = 0;
  }
  if (++seenFrames_ < kReadFrames) return std::nullopt;
  // Cleared so that the same button, if it stays up, is read for the full time again before
  // another press.
  seen_ = nullptr;
  return TapPoint(*pick);
}

}  // namespace game::autoplay
