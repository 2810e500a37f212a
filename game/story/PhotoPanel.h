#pragma once
// The photo panel after the finale's photo pose: made-up likes and comments for the picture, drawn
// afresh every time it is shown.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class PhotoPanel : public engine::Component {
  ENGINE_COMPONENT(PhotoPanel, engine::Component)
 public:
  engine::Ref<engine::Text> likeNumText;
  engine::Ref<engine::Text> commentNumText;

  /// Likes 100..199 ("150k") and comments likes x 0.03..0.1 with two decimals ("7.50k").
  void UpdateText();
  void OnEnable() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("likeNumText", &PhotoPanel::likeNumText);
    f.Add("commentNumText", &PhotoPanel::commentNumText);
  }
};

}  // namespace game
