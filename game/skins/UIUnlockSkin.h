#pragma once
// The skin screen: a list of every skin; an unlocked one is worn at once, a locked level skin whose
// level is reached can be tried on and unlocked by a rewarded ad, the cheapest gold skin is bought
// with the unlock button, and a second ad button earns gold. Hiding the screen takes off a skin that
// was only being tried on.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Toggle.h"
#include "game/level/LevelSeams.h"
#include "game/skins/UnlockRules.h"

namespace game {

class UIUnlockSkin : public engine::Component, public UnlockScreen {
  ENGINE_COMPONENT(UIUnlockSkin, engine::Component)
 public:
  /// The unlock button's text before the first refresh.
  static constexpr int UNLOCKGOLD = 4999;
  /// Gold the ad gold button earns.
  static constexpr int kAdGold = 5000;
  /// Skins a row, and the list's pitches.
  static constexpr int kColumns = 4;
  static constexpr float kPitchX = 170;
  static constexpr float kPitchY = 190;
  /// A selected skin from this index on lies below the rows the list first shows: the list scrolls to it.
  static constexpr int kScrollToSelectedFrom = 12;

  /// List content; child i is the toggle of skin i (the descendant "Content" unless authored).
  engine::Ref<engine::Transform> contentTf;
  /// "btn_normal" / "btn_select" (the game controller's UI atlas unless authored).
  std::shared_ptr<engine::SpriteAtlas> atlas;
  /// Skin icons (the game controller's icon atlas unless authored).
  std::shared_ptr<engine::SpriteAtlas> iconAtlas;
  engine::Ref<engine::Button> unlockButton;
  engine::Ref<engine::Button> adGetSkinButton;
  engine::Ref<engine::Button> adGetGoldButton;
  engine::Ref<engine::Scrollbar> scrollbar;
  /// The locked skin being tried on, or -1.
  int unlockSelectId = -1;
  engine::Ref<engine::Toggle> selctToggleCur;

  // UnlockScreen
  void Show() override;
  void ScrollTo(int skinId, bool isShowNewText) override;
  void SetUnlockSelectId(int skinId) override;

  /// Hides the screen (its exit button).
  void Hide();
  /// Highlights skin `index`: worn at once when unlocked, tried on when locked.
  void SelectToggle(int index, bool isResetUnlockSelectId);
  /// The row index of the skin the unlock button sells, or -1.
  int GetNextDiamonUnlockSkinInfo() const;
  /// The unlock button's click: buys the next gold skin, or flashes its price when gold is short.
  void OnUnlockButton();
  /// The skin ad's reward: the skin being tried on is unlocked and worn.
  void OnAdUnlockSkin();
  /// The gold ad's reward: coins fly to the gold counter, then the gold is credited.
  void OnAdGetGold();
  /// Refreshes which of the three buttons show and the unlock button's price.
  void UpdateUnlockButton();
  /// The toggles of skins 0, 1, 2...
  const std::vector<engine::Ref<engine::Toggle>>& toggles() const { return toggles_; }
  float contentHeight() const { return contentHeight_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("contentTf", &UIUnlockSkin::contentTf);
    f.Add("unlockButton", &UIUnlockSkin::unlockButton);
    f.Add("adGetSkinButton", &UIUnlockSkin::adGetSkinButton);
    f.Add("adGetGoldButton", &UIUnlockSkin::adGetGoldButton);
    f.Add("scrollbar", &UIUnlockSkin::scrollbar);
  }

 private:
  void FindParts();
  void BuildList();
  void ApplyLook(int index, UnlockRules::SkinLook look);
  void OnToggle(int index, bool on);
  const std::vector<Table::SkinInfoCfg>& Skins() const;

  std::vector<engine::Ref<engine::Toggle>> toggles_;
  float contentHeight_ = 0;
  bool listening_ = false;
};

}  // namespace game
