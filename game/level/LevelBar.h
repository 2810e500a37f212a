#pragma once
// The level progress bar: two levels per segment over the current ten, with the icons of the
// environments the ten start in and lead to.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

namespace game {

class LevelBar : public engine::Component {
  ENGINE_COMPONENT(LevelBar, engine::Component)

 public:
  /// What the bar shows for a profile level id over a table of `rowCount` rows.
  struct Layout {
    int startRow = 1;  // row whose environment icon starts the bar
    int goalRow = 1;   // row whose environment icon ends it
    std::vector<int> texts;
    std::vector<float> fills;
  };
  static Layout Compute(int levelId, int rowCount, int barCount, int textCount);

  std::vector<engine::Ref<engine::Image>> bars;
  std::vector<engine::Ref<engine::Text>> levelTexts;
  engine::Ref<engine::Image> startImage;
  engine::Ref<engine::Image> toImage;
  std::shared_ptr<engine::SpriteAtlas> atlas;

  /// Refreshes fills, numbers and icons from the profile's level id.
  void UpdateUI();

  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("bars", &LevelBar::bars);
    f.Add("levelTexts", &LevelBar::levelTexts);
    f.Add("startImage", &LevelBar::startImage);
    f.Add("toImage", &LevelBar::toImage);
  }

 private:
  void SetIcon(engine::Image* image, int row);
};

}  // namespace game
