#pragma once
// The prop screen: the props the runner meets on the track, three a row. An unlocked prop is chosen
// by tapping it; the unlock button sells the next prop for its price. A prop still in development is
// shown and never selectable.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Toggle.h"
#include "game/boot/tables/PropCfg.h"
#include "game/level/LevelSeams.h"

namespace game {

class UIUnlockProp : public engine::Component, public UnlockScreen {
  ENGINE_COMPONENT(UIUnlockProp, engine::Component)
 public:
  static constexpr int kColumns = 3;
  static constexpr float kPitchX = 224;
  static constexpr float kPitchY = 212;

  /// "btn_normal" / "btn_select" (the game controller's UI atlas unless authored).
  std::shared_ptr<engine::SpriteAtlas> atlas;
  /// Prop icons (the game controller's icon atlas unless authored).
  std::shared_ptr<engine::SpriteAtlas> iconAtlas;
  engine::Ref<engine::Button> unlockButton;
  engine::Ref<engine::Transform> contentTf;
  engine::Ref<engine::Toggle> selctToggleCur;

  // UnlockScreen
  void Show() override;
  /// Hides the screen (its exit button).
  void Hide();
  /// Highlights prop `index`; a prop other than the selected one becomes the selected one and the
  /// level's prop stands follow.
  void SelectToggle(int index);
  /// The row index of the prop for sale, or -1.
  int GetCanUnlockPropIndex() const;
  /// The unlock button's click: buys the prop for sale, or flashes its price when gold is short.
  void OnUnlockButton();
  void UpdateUnlockButton();
  const std::vector<engine::Ref<engine::Toggle>>& toggles() const { return toggles_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("unlockButton", &UIUnlockProp::unlockButton);
    f.Add("contentTf", &UIUnlockProp::contentTf);
  }

 private:
  void ApplyLook(int index, bool unlocked);
  const std::vector<Table::PropCfg>& Props() const;

  std::vector<engine::Ref<engine::Toggle>> toggles_;
  bool listening_ = false;
};

}  // namespace game
