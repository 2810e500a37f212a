#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/common/MonoSingleton.h"
#include "sdk/review/Review.h"

namespace game {

/// The game's one facade over ads, the publisher's level notifications and privacy page, and the
/// review prompt. A component singleton on a persistent object named "GameAd".
class GameAd : public MonoSingleton<GameAd> {
  ENGINE_COMPONENT(GameAd, engine::Component)

 public:
  /// Requests the bottom banner (once per run).
  void OnShowBannerAd();
  /// Level-started notification for the 0-based level id.
  void OnGameStarted(int level);
  /// Level completed or failed; the review prompt follows completions of level ids 2 and 19.
  void OnGameFinished(bool isFinish, int level, int score);
  /// Shows an interstitial when the level threshold, the cool-down and availability allow it.
  bool OnShowInterstitialAd(int level);
  /// Shows a rewarded video; `rewardCallback` runs only once the service confirms the reward.
  void OnShowRewardsAd(const std::string& adtype, std::function<void()> rewardCallback);
  bool isRewardedAdReady() const;
  void OpenPrivace();

  void Start() override;

  int ABlevel = 0;
  int ABcooldown = 0;
  std::int64_t interstitialTime = 0;
  std::function<void()> rewardsAction;
  bool isReward = false;

  /// The pacing defaults chosen by the "AdTest" value: {cool-down seconds, lowest level}.
  static std::pair<int, int> PacingDefaults(const std::string& adTest);

 private:
  void OnFullScreenClosed();
  void OnRewardedClosed();
  engine::Routine RequestReview();
  engine::Routine LaunchReview();

  std::optional<sdk::ReviewInfo> reviewInfo_;
};

}  // namespace game
