#pragma once
// The unlock progress bar: a picture revealed by its fill towards the next unlock, with a percentage.
// Alone ("UI/UnlockPropBar") it shows the next level skin after a win and closes by itself or through
// its ad group; inside the settlement (its child "UnlockPropBar") it only fills.
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boot/tables/SkinInfoCfg.h"
#include "game/level/LevelSeams.h"

namespace game {

class UIUnlockPropBar : public engine::Component, public UnlockBarScreen {
  ENGINE_COMPONENT(UIUnlockPropBar, engine::Component)
 public:
  engine::Ref<engine::Image> iconBg;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> perText;
  /// Fill target; not-a-number while the bar is at rest.
  float toPer = std::numeric_limits<float>::quiet_NaN();
  /// Fill units per second.
  float speed = 0.2f;
  /// Runs once when the bar closes.
  std::function<void()> OnCloseEvent;
  std::optional<Table::SkinInfoCfg> skinCfg;

  /// Shows `startPer` of the picture named `iconName` in the UI atlas and fills towards `toPerValue`.
  void SetPer(float startPer, float toPerValue, const std::string& iconName);
  void SetPer(float startPer, float toPerValue, std::shared_ptr<engine::Sprite> sprite);
  /// The standalone bar after a win: the skin's progress over the finished level's ten-level stretch.
  void SetSkinBar(const Table::SkinInfoCfg& skin);
  void SetSkinBar(const Table::SkinInfoCfg& skin, std::function<void()> onClose) override;
  /// Runs OnCloseEvent once and destroys the bar 0.1 s later.
  void Close();
  /// The percentage label for fill `p`: capped by the target's tenth (halves round to even).
  std::string PerLabel(float p) const;

  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("iconBg", &UIUnlockPropBar::iconBg);
    f.Add("icon", &UIUnlockPropBar::icon);
    f.Add("perText", &UIUnlockPropBar::perText);
    f.Add("speed", &UIUnlockPropBar::speed);
  }

 private:
  void Display(float p);
  void OfferSkinAd(const Table::SkinInfoCfg& skin);
  bool closed_ = false;
};

}  // namespace game
