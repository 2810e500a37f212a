/*
 * Paces and shows ads, passes level results to the publisher and runs the review prompt. Start
 * settles the pacing values and connects the ad signals, which freeze the game while a full-screen
 * ad is open and resume it on closing. The close handlers also restart the interstitial cool-down,
 * so both ad kinds share one timer. A reward is paid in two steps: the service's confirmation sets
 * a flag, and the closing of the video runs the stored callback.
 */
#include "game/services/GameAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "game/common/WorldState.h"
#include "game/services/AbTestLookup.h"
#include "game/services/UtcClock.h"
#include "sdk/Services.h"

namespace game {

ENGINE_DEFINE_COMPONENT(GameAd)

namespace {
// Once per run, even if the facade is replaced.
struct BannerRequest {
  bool requested = false;
};
}  // namespace

std::pair<int, int> GameAd::PacingDefaults(const std::string& adTest) {
  if (adTest == "T1") return {15, 3};
  if (adTest == "T2") return {20, 3};
  if (adTest == "T3") return {25, 3};
  return {20, 1};
}

void GameAd::Start() {
  // The local defaults are stored first, so pacing has values even without services; with services
  // they become the fallbacks for the remote settings.
  auto [timer, levels] = PacingDefaults(AbTestValue("AdTest", "Default"));
  ABcooldown = timer;
  ABlevel = levels;
  interstitialTime = 0;
  auto* services = sdk::Services::Of(gameObject().world());
  if (!services) return;
  ABcooldown = services->publisher().GetRemoteInt("InterstitialsTimer", timer);
  ABlevel = services->publisher().GetRemoteInt("InterstitialsLevels", levels);
  sdk::Ads& ads = services->ads();
  ads.LoadInterstitial();
  auto reload = [this] {
    if (auto* s = sdk::Services::Of(gameObject().world())) s->ads().LoadInterstitial();
  };
  ads.interstitialShowFailed.Connect(this, reload);
  ads.interstitialLoadFailed.Connect(this, reload);
  ads.interstitialOpened.Connect(this, [] { engine::Time::SetTimeScale(0); });
  ads.interstitialClosed.Connect(this, [this] { OnFullScreenClosed(); });
  ads.rewardedOpened.Connect(this, [](const std::string&) { engine::Time::SetTimeScale(0); });
  ads.rewarded.Connect(this, [this](const std::string&) { isReward = true; });
  ads.rewardedClosed.Connect(this, [this](const std::string&) { OnRewardedClosed(); });
  ads.rewardedShowFailed.Connect(this, [this](const std::string&) { OnRewardedClosed(); });
  ads.rewardedAvailabilityChanged.Connect(this, [](bool) {});
}

void GameAd::OnShowBannerAd() {
  BannerRequest& banner = CurrentWorldState<BannerRequest>();
  if (banner.requested) return;
  auto* services = sdk::Services::Of(gameObject().world());
  if (!services) return;
  // Set only once services are found, so a call made without them does not use up the run's one
  // request.
  banner.requested = true;
  services->ads().LoadBanner("smart", "bottom");
}

void GameAd::OnGameStarted(int level) {
  if (auto* s = sdk::Services::Of(gameObject().world()))
    s->publisher().LevelStarted(level + 1, std::nullopt, std::nullopt);
}

void GameAd::OnGameFinished(bool isFinish, int level, int score) {
  auto* s = sdk::Services::Of(gameObject().world());
  if (!s) return;
  if (isFinish) {
    s->publisher().LevelCompleted(level + 1, std::nullopt, score, [] {});
    // These ids are 0-based: the prompt follows the levels reported as 3 and 20.
    if (level == 2 || level == 19) StartRoutine(RequestReview());
  } else {
    s->publisher().LevelFailed(level + 1, std::nullopt, score, [] {});
  }
}

bool GameAd::OnShowInterstitialAd(int level) {
  if (level < ABlevel) return false;
  std::int64_t now = UtcClock::NowSeconds();
  // Zero means no cool-down has begun. With a cool-down of 20 and a stamp of 100, a call at 119 is
  // refused and one at 120 passes.
  if (interstitialTime == 0) {
    interstitialTime = now;  // the first chance passes and starts the cool-down, shown or not
  } else if (now - interstitialTime < ABcooldown) {
    return false;
  }
  auto* s = sdk::Services::Of(gameObject().world());
  if (!s || !s->ads().IsInterstitialReady()) return false;
  s->ads().ShowInterstitial();
  return true;
}

void GameAd::OnShowRewardsAd(const std::string& adtype, std::function<void()> rewardCallback) {
  if (auto* s = sdk::Services::Of(gameObject().world())) s->ads().ShowRewardedVideo(adtype);
  rewardsAction = std::move(rewardCallback);
}

bool GameAd::isRewardedAdReady() const {
  auto* s = sdk::Services::Of(gameObject().world());
  return s && s->ads().IsRewardedVideoAvailable();
}

void GameAd::OpenPrivace() {
  if (auto* s = sdk::Services::Of(gameObject().world())) s->publisher().ShowPrivacyPage();
}

void GameAd::OnFullScreenClosed() {
  engine::Time::SetTimeScale(1);
  if (auto* s = sdk::Services::Of(gameObject().world())) s->ads().LoadInterstitial();
  // Counting from the close keeps the time spent watching the ad out of the cool-down.
  interstitialTime = UtcClock::NowSeconds();
}

void GameAd::OnRewardedClosed() {
  engine::Time::SetTimeScale(1);
  interstitialTime = UtcClock::NowSeconds();
  // Moved out and cleared before it runs, so a callback that asks for another video can store its
  // own callback without losing it here. A failed show also ends up here; with no confirmation,
  // its callback is dropped.
  auto action = std::move(rewardsAction);
  bool paid = isReward;
  // A confirmation and a callback belong to one video: neither carries over to the next one.
  rewardsAction = nullptr;
  isReward = false;
  if (paid && action) action();
}

// Polls the request once a frame. An error or an empty result ends the prompt quietly; otherwise
// the result is kept in reviewInfo_ for LaunchReview, which clears it when the flow is done.
engine::Routine GameAd::RequestReview() {
  auto* s = sdk::Services::Of(gameObject().world());
  if (!s) co_return;
  auto request = s->review().RequestReviewFlow();
  while (!request->isDone) co_await engine::NextFrame();
  if (!request->error.empty() || !request->result) co_return;
  reviewInfo_ = request->result;
  StartRoutine(LaunchReview());
}

engine::Routine GameAd::LaunchReview() {
  auto* s = sdk::Services::Of(gameObject().world());
  if (!s || !reviewInfo_) co_return;
  auto flow = s->review().LaunchReviewFlow(*reviewInfo_);
  while (!flow->isDone) co_await engine::NextFrame();
  reviewInfo_.reset();
}

}  // namespace game
