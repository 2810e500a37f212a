/*
 * Simulates ad mediation from configured delays and outcomes. Loading sets a ready flag after a
 * delay; showing consumes that flag, marks the screen as occupied and hands the ad to the
 * presenter, whose callback frees the screen and reports the close. Interstitials and rewarded
 * videos have separate ready flags but share the full-screen one, so only one ad is open at a
 * time. The banner is independent of both and just tells its view about changes.
 */
#include "sdk/ads/Ads.h"

namespace sdk {

namespace {
constexpr const char* kAdsService = "ads";
}

Ads::Ads(const AdsConfig& config, Dispatch& dispatch, EventLog& log)
    : config_(config),
      dispatch_(dispatch),
      log_(log),
      presenter_(std::make_unique<TimedAdPresenter>(dispatch)) {
  LoadRewarded();
}

void Ads::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
  // A null presenter brings back the timed one, so presenter_ is never empty when a show needs it.
  presenter_ = presenter ? std::move(presenter) : std::make_unique<TimedAdPresenter>(dispatch_);
}

void Ads::LoadInterstitial() {
  log_.Record(kAdsService, "LoadInterstitial");
  // A repeated request neither starts a second load nor replaces an ad that is ready.
  if (interstitialReady_ || interstitialLoading_) return;
  const AdUnitConfig& u = config_.interstitial;
  if (!u.loads) return;  // stays pending for ever
  interstitialLoading_ = true;
  dispatch_.After(u.loadDelay, [this] {
    interstitialLoading_ = false;
    if (config_.interstitial.loadFails) {
      log_.Record(kAdsService, "InterstitialLoadFailed");
      interstitialLoadFailed.Emit();
      return;
    }
    interstitialReady_ = true;
    log_.Record(kAdsService, "InterstitialLoaded");
  });
}

void Ads::ShowInterstitial() {
  log_.Record(kAdsService, "ShowInterstitial", {{"ready", interstitialReady_}});
  if (!interstitialReady_ || config_.interstitial.failsToShow || fullScreenOpen_) {
    // Failure is reported through the dispatcher, so the caller has returned before listeners run.
    // A loaded ad is not used up by it.
    dispatch_.After(0, [this] {
      log_.Record(kAdsService, "InterstitialShowFailed");
      interstitialShowFailed.Emit();
    });
    return;
  }
  // Both flags change now, not in the deferred step, so a second show call before the ad opens is
  // refused. No new load follows the close; the caller must ask for the next interstitial.
  interstitialReady_ = false;
  fullScreenOpen_ = true;
  dispatch_.After(0, [this] {
    log_.Record(kAdsService, "InterstitialOpened");
    interstitialOpened.Emit();
    presenter_->Present({AdKind::Interstitial, "", config_.interstitial.duration}, [this](bool watched) {
      fullScreenOpen_ = false;
      log_.Record(kAdsService, "InterstitialClosed", {{"watchedToEnd", watched}});
      interstitialClosed.Emit();
    });
  });
}

void Ads::LoadRewarded() {
  const AdUnitConfig& u = config_.rewarded;
  // A configured failure is silent here: no notification is sent and availability stays false.
  if (!u.loads || u.loadFails) return;
  dispatch_.After(u.loadDelay, [this] { SetRewardedReady(true); });
}

void Ads::SetRewardedReady(bool ready) {
  // Listeners hear only real changes, not repeats of the same state.
  if (rewardedReady_ == ready) return;
  rewardedReady_ = ready;
  log_.Record(kAdsService, "RewardedAvailabilityChanged", {{"available", ready}});
  rewardedAvailabilityChanged.Emit(ready);
}

void Ads::ShowRewardedVideo(const std::string& placement) {
  log_.Record(kAdsService, "ShowRewardedVideo", {{"placement", placement}, {"ready", rewardedReady_}});
  if (!rewardedReady_ || config_.rewarded.failsToShow || fullScreenOpen_) {
    dispatch_.After(0, [this, placement] {
      log_.Record(kAdsService, "RewardedShowFailed", {{"placement", placement}});
      rewardedShowFailed.Emit(placement);
    });
    return;
  }
  // Listeners learn that the video is no longer available before they hear that it opened.
  SetRewardedReady(false);
  fullScreenOpen_ = true;
  dispatch_.After(0, [this, placement] {
    log_.Record(kAdsService, "RewardedOpened", {{"placement", placement}});
    rewardedOpened.Emit(placement);
    presenter_->Present(
        {AdKind::Rewarded, placement, config_.rewarded.duration}, [this, placement](bool watched) {
          // Cleared before the signals, so a listener can show another ad straight away.
          fullScreenOpen_ = false;
          // The reward comes before the close, so a listener to the close can already know whether
          // it was paid.
          if (watched && config_.grantsReward) {
            log_.Record(kAdsService, "Rewarded", {{"placement", placement}});
            rewarded.Emit(placement);
          }
          log_.Record(kAdsService, "RewardedClosed", {{"placement", placement}, {"watchedToEnd", watched}});
          rewardedClosed.Emit(placement);
          // Starts the next video's load; with a working configuration it becomes available after
          // the load delay.
          LoadRewarded();
        });
  });
}

void Ads::LoadBanner(const std::string& size, const std::string& position) {
  log_.Record(kAdsService, "LoadBanner", {{"size", size}, {"position", position}});
  bool loads = config_.bannerLoads;
  dispatch_.After(0, [this, loads] {
    // A failed load also hides a banner that was already showing.
    SetBannerShown(loads);
    log_.Record(kAdsService, loads ? "BannerLoaded" : "BannerLoadFailed");
  });
}

void Ads::DisplayBanner() {
  log_.Record(kAdsService, "DisplayBanner");
  SetBannerShown(true);
}

void Ads::HideBanner() {
  log_.Record(kAdsService, "HideBanner");
  SetBannerShown(false);
}

void Ads::SetBannerView(std::function<void(bool)> view) {
  bannerView_ = std::move(view);
  // A view set late is told the current state at once, since SetBannerShown reports only later
  // changes.
  if (bannerView_) bannerView_(bannerShown_);
}

void Ads::SetBannerShown(bool shown) {
  if (bannerShown_ == shown) return;
  bannerShown_ = shown;
  if (bannerView_) bannerView_(shown);
}

}  // namespace sdk
