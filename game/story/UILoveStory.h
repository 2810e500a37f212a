#pragma once
// The love-story path: one node per episode along "PathImage", finished episodes marked, the next one
// pulsing; its continue button loads the next level.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace game {

class UILoveStory : public engine::Component {
  ENGINE_COMPONENT(UILoveStory, engine::Component)
 public:
  /// "PathImage": its child k - 1 is the node of episode k.
  engine::Ref<engine::Transform> pathTf;
  /// The nodes' x scale as authored.
  float levelScale = 1;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// The continue button: hides the screen and loads the next level.
  void OnContinue();

 private:
  void FillNodes();
  void MarkProgress();
  engine::Ref<engine::Button> continueButton_;
};

}  // namespace game
