#pragma once
// A pair of ad buttons: "watch" plays a rewarded ad and then runs the owner's sure listener, "no
// thanks" runs the cancel listener. A thumb sweeps over a multiplier scale; where it stands when the
// reward arrives is the multiplier. The cancel button can only be pressed after a short lock.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/LevelSeams.h"

namespace game {

class ADBtnGroup : public engine::Component, public AdButtonPair {
  ENGINE_COMPONENT(ADBtnGroup, engine::Component)
 public:
  /// Seconds the cancel button stays locked after the group appears.
  static constexpr float kCancelLockTime = 2;

  engine::Ref<engine::Button> sureButton;
  engine::Ref<engine::Button> cancelButton;
  /// Set by the owning panel.
  std::function<void()> sureButtonListener;
  std::function<void()> cancelButtonListener;
  engine::Ref<engine::RectTransform> multThmubTf;
  float multThmubMoveTime = 0.8f;
  std::string ptName;
  /// Descendants "multText" and "countText" of the sure button unless authored.
  engine::Ref<engine::Text> multText;
  engine::Ref<engine::Text> countText;
  int mult = 0;
  int countBase = 0;
  bool isDisableAllButton = false;

  /// Sets the placement and both listeners (the unlock bar's skin offer).
  void Offer(const std::string& placement, std::function<void()> onSure,
             std::function<void()> onCancel) override;
  /// The amount to multiply; also written into the descendant "countBaseText" when there is one.
  void SetCountBase(int count);
  /// Both buttons stop taking presses for good.
  void DisableAllButtons();
  /// The multiplier for the thumb where it stands now (2 with no thumb).
  int MultNow() const;

  void Awake() override;
  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("sureButton", &ADBtnGroup::sureButton);
    f.Add("cancelButton", &ADBtnGroup::cancelButton);
    f.Add("multThmubTf", &ADBtnGroup::multThmubTf);
    f.Add("multThmubMoveTime", &ADBtnGroup::multThmubMoveTime);
    f.Add("ptName", &ADBtnGroup::ptName);
    f.Add("multText", &ADBtnGroup::multText);
    f.Add("countText", &ADBtnGroup::countText);
  }

 private:
  void OnSure();
  void OnReward();
  void UpdateSureLook();
  void UpdateMult();
};

}  // namespace game
