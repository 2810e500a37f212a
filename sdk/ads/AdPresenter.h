#pragma once
#include <functional>
#include <memory>
#include <string>

#include "sdk/common/Dispatch.h"

namespace sdk {

enum class AdKind { Interstitial, Rewarded };

/// One full-screen ad to put in front of the game.
struct AdShow {
  AdKind kind = AdKind::Interstitial;
  std::string placement;  // rewarded placement; empty for interstitials
  float duration = 3;     // seconds of the countdown
};

/// Shows full-screen test ads. Headless they close themselves; in a window an overlay with a countdown
/// and a close button takes this place. `finished(watchedToEnd)` must be called once, on the main
/// thread, when the ad is closed; a rewarded ad only pays when it was watched to the end.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void Present(const AdShow& show, std::function<void(bool watchedToEnd)> finished) = 0;
};

/// The headless presenter: nothing on screen, closed after its duration of unscaled time (the game's
/// time scale is 0 while it is open).
class TimedAdPresenter : public AdPresenter {
 public:
  explicit TimedAdPresenter(Dispatch& dispatch) : dispatch_(dispatch) {}
  void Present(const AdShow& show, std::function<void(bool)> finished) override {
    dispatch_.After(show.duration, [finished = std::move(finished)] { finished(true); });
  }

 private:
  Dispatch& dispatch_;
};

}  // namespace sdk
