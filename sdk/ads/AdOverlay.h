#pragma once
// The on-screen test ad: a full-screen panel with a countdown and a close button. The countdown runs
// in unscaled time (the game's time scale is 0 while a full-screen ad is open); the ad closes by
// itself when it reaches zero. Closing a rewarded ad early forfeits its reward.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdPresenter.h"

namespace sdk {

class AdOverlay : public engine::Component {
  ENGINE_COMPONENT(AdOverlay, engine::Component)
 public:
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> countdown;
  engine::Ref<engine::Button> closeButton;

  /// Starts showing `show`; `finished(watchedToEnd)` runs once, then the overlay destroys itself.
  void Begin(const AdShow& show, std::function<void(bool)> finished);
  /// Seconds left on the countdown.
  float remaining() const { return remaining_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("title", &AdOverlay::title);
    f.Add("countdown", &AdOverlay::countdown);
    f.Add("closeButton", &AdOverlay::closeButton);
  }

 private:
  void Finish(bool watchedToEnd);
  void ShowCountdown();

  AdShow show_;
  float remaining_ = 0;
  std::function<void(bool)> finished_;
};

}  // namespace sdk
