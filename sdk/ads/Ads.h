#pragma once
#include <functional>
#include <memory>
#include <string>

#include "sdk/ads/AdPresenter.h"
#include "sdk/common/Dispatch.h"
#include "sdk/common/EventLog.h"
#include "sdk/common/ServicesConfig.h"
#include "sdk/common/Signal.h"

namespace sdk {

/// The ad-mediation service: interstitials, rewarded videos by placement, a banner, and their
/// notifications, all delivered on the main thread on frames after the call that caused them.
class Ads {
 public:
  Ads(const AdsConfig& config, Dispatch& dispatch, EventLog& log);

  /// Replaces the presenter of full-screen ads (the headless one by default).
  void SetPresenter(std::unique_ptr<AdPresenter> presenter);

  // Interstitials.
  /// Starts loading one; ready after the load delay, or a load-failed notification, or never.
  void LoadInterstitial();
  bool IsInterstitialReady() const { return interstitialReady_; }
  /// Shows the loaded interstitial: opened, then closed when the presenter finishes. Without one
  /// loaded, or configured to fail, a show-failed notification follows instead.
  void ShowInterstitial();

  // Rewarded videos (they load by themselves after start-up and after every show).
  bool IsRewardedVideoAvailable() const { return rewardedReady_; }
  /// Opened, then rewarded (watched to the end and configured to pay), then closed; or show failed.
  void ShowRewardedVideo(const std::string& placement);

  // Banner.
  void LoadBanner(const std::string& size, const std::string& position);
  void DisplayBanner();
  void HideBanner();
  bool isBannerShown() const { return bannerShown_; }
  /// Told whenever the banner appears or goes (a window shows it; headless nothing does).
  void SetBannerView(std::function<void(bool shown)> view);

  bool isFullScreenAdOpen() const { return fullScreenOpen_; }

  Signal<> interstitialOpened, interstitialClosed, interstitialShowFailed, interstitialLoadFailed;
  Signal<std::string> rewardedOpened, rewardedClosed, rewardedShowFailed, rewarded;
  Signal<bool> rewardedAvailabilityChanged;

 private:
  void LoadRewarded();
  void SetRewardedReady(bool ready);

  AdsConfig config_;
  Dispatch& dispatch_;
  EventLog& log_;
  std::unique_ptr<AdPresenter> presenter_;
  bool interstitialLoading_ = false;
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;
  void SetBannerShown(bool shown);

  bool bannerShown_ = false;
  std::function<void(bool)> bannerView_;
  bool fullScreenOpen_ = false;
};

}  // namespace sdk
