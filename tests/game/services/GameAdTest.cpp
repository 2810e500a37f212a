/*
 * Drives the ad facade against simulated services and checks the outcome in the recorded service
 * events and in the facade's own fields. Two time lines are kept apart: RunFor moves loads, videos
 * and the review prompt along, while the fixture's clock, which the tests set by hand, feeds the
 * cool-down stamp interstitialTime. Tests that loop over cases begin each one with NewRun and
 * destroy the facade at its end, because Instance() keeps a single object alive. The last test
 * covers the rounding of clock times to whole seconds, on which the cool-down limits depend.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/services/PlacementName.h"
#include "game/services/UtcClock.h"
#include "tests/game/StartupFixture.h"

namespace {

using game::GameAd;

class GameAdTest : public gametest::StartupFixture {
 protected:
  /// Services with quick ads, a settings asset whose "AdTest" default is `adTest`, and a started GameAd.
  GameAd& Facade(const std::string& adTest = "Default", sdk::ServicesConfig config = Quick()) {
    // The settings are written before the services start, and the facade is handed out only after
    // a step, so its Start has run when a test uses it.
    WriteSettings({{"Room"}, {"AdTest", adTest}});
    Start(config);
    GameAd* ad = GameAd::Instance();
    world.Step();  // Start
    return *ad;
  }
  // A load ends within 0.2 s and an ad closes 1 s after it opens, which is why many tests wait 0.2
  // s first and a little over 1 s after showing.
  static sdk::ServicesConfig Quick() {
    sdk::ServicesConfig c;
    c.ads.interstitial.loadDelay = 0.1f;
    c.ads.interstitial.duration = 1;
    c.ads.rewarded.loadDelay = 0.1f;
    c.ads.rewarded.duration = 1;
    c.review.requestDelay = 0.1f;
    c.review.flowDuration = 0.5f;
    return c;
  }
};

TEST_F(GameAdTest, IsOnePersistentObjectNamedGameAd) {
  WriteSettings({{"AdTest"}});
  Start(Quick());
  GameAd* a = GameAd::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, GameAd::Instance());
  EXPECT_EQ(a->gameObject().name(), "GameAd");
  EXPECT_EQ(world->FindObjectsOfType<GameAd>().size(), 1u);
  dir.Write("scenes/Other.scene", R"({"objects": [{"name": "Thing"}]})");
  auto loaded = world->LoadScene("Other");
  ASSERT_TRUE(loaded) << loaded.error();
  world.Step();
  EXPECT_EQ(GameAd::Instance(), a) << "kept across scene loads";
}

TEST_F(GameAdTest, PacingDefaultsComeFromAdTestAndRemoteValuesWin) {
  struct Case {
    const char* adTest;
    std::map<std::string, std::string> remote;
    int cooldown, level;
  };
  // T1, T2 and T3 wait 15, 20 and 25 s from level 3 on; the other two names get 20 s and level 1.
  // Remote numbers replace these defaults, but the unreadable timer of the last row leaves T2 at
  // 20.
  const Case cases[] = {
      {"T1", {}, 15, 3},
      {"T2", {}, 20, 3},
      {"T3", {}, 25, 3},
      {"Default", {}, 20, 1},
      {"t1", {}, 20, 1},  // ordinal and case-sensitive
      {"T1", {{"InterstitialsTimer", "40"}, {"InterstitialsLevels", "6"}}, 40, 6},
      {"T2", {{"InterstitialsTimer", "soon"}}, 20, 3},  // not an integer: the default stays
  };
  for (const auto& c : cases) {
    NewRun();
    auto config = Quick();
    config.publisher.remote = c.remote;
    GameAd& ad = Facade(c.adTest, config);
    EXPECT_EQ(ad.ABcooldown, c.cooldown) << c.adTest;
    EXPECT_EQ(ad.ABlevel, c.level) << c.adTest;
    EXPECT_EQ(ad.interstitialTime, 0);
    // If this facade lived on, Instance() would hand it to the next case with the old pacing.
    world->DestroyImmediate(&ad.gameObject());
  }
}

TEST_F(GameAdTest, LevelBelowTheThresholdGetsNoAdAndStartsNoCoolDown) {
  GameAd& ad = Facade();  // ABlevel 1
  RunFor(0.2f);
  // A stamp of 0 means that no cool-down has begun, so the next call, at level 1, can show its ad
  // right away.
  EXPECT_FALSE(ad.OnShowInterstitialAd(0));
  EXPECT_EQ(ad.interstitialTime, 0);
  EXPECT_TRUE(ad.OnShowInterstitialAd(1));
  EXPECT_EQ(events().Count("ads", "ShowInterstitial"), 1u);
}

TEST_F(GameAdTest, CoolDownCountsFromTheFirstChanceAndFromEveryClose) {
  auto config = Quick();
  config.ads.interstitial.loadDelay = 5;   // not ready at the first chance
  GameAd& ad = Facade("Default", config);  // ABcooldown 20
  const double t0 = clock;
  EXPECT_FALSE(ad.OnShowInterstitialAd(3)) << "nothing loaded yet";
  EXPECT_EQ(ad.interstitialTime, static_cast<std::int64_t>(t0))
      << "the first chance starts the cool-down anyway";
  RunFor(5.1f);
  ASSERT_TRUE(services().ads().IsInterstitialReady());

  struct Chance {
    double at;  // seconds after t0
    bool shown;
  };
  // The limit is 20 s from t0, and 19.4 rounds to 19. The refused chance at 10 s must not restart
  // the count, or 19.5 would be refused too.
  const Chance chances[] = {{10, false}, {19.4, false}, {19.5, true}};  // 19.5 rounds to 20 (ties to even)
  for (const auto& c : chances) {
    clock = t0 + c.at;
    EXPECT_EQ(ad.OnShowInterstitialAd(3), c.shown) << c.at;
  }
  RunFor(0.1f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0) << "game time stands still while the ad is open";
  // Set while the ad is open: the stamp is taken at the close, where 30.4 rounds to 30. The ad
  // still runs out its second although game time is stopped.
  clock = t0 + 30.4;
  RunFor(1.1f);  // closes by itself
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(ad.interstitialTime, static_cast<std::int64_t>(t0 + 30)) << "the close restarts the cool-down";
  EXPECT_EQ(events().Count("ads", "LoadInterstitial"), 2u) << "the next one is asked for at once";
  RunFor(5.2f);  // the next one loads
  // Counted from the close at 30, this is 15 s and too early; 50 gives the full 20.
  clock = t0 + 45;
  EXPECT_FALSE(ad.OnShowInterstitialAd(3));
  clock = t0 + 50;
  EXPECT_TRUE(ad.OnShowInterstitialAd(3));
}

TEST_F(GameAdTest, FailedInterstitialsAskForAnotherLoad) {
  auto config = Quick();
  config.ads.interstitial.loadFails = true;
  GameAd& ad = Facade("Default", config);
  // Loads fail after 0.1 s each, so 0.35 s holds at least two failures. More loads than failures
  // shows that a new request is still pending.
  RunFor(0.35f);  // the first load fails and the facade asks again each time
  EXPECT_GE(events().Count("ads", "InterstitialLoadFailed"), 2u);
  EXPECT_GT(events().Count("ads", "LoadInterstitial"), events().Count("ads", "InterstitialLoadFailed"));
  EXPECT_FALSE(ad.OnShowInterstitialAd(5));
}

TEST_F(GameAdTest, RewardPaysOnlyAfterTheRewardedNotification) {
  GameAd& ad = Facade();
  RunFor(0.2f);
  ASSERT_TRUE(ad.isRewardedAdReady());
  int paid = 0;
  ad.OnShowRewardsAd(game::PlacementName::Level_Win, [&] { ++paid; });
  world.Step();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(paid, 0);
  // Moving the clock while the video is open tells a stamp made at the close from one made at the
  // request.
  clock += 12;
  RunFor(1.1f);
  EXPECT_EQ(paid, 1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(ad.interstitialTime, static_cast<std::int64_t>(clock))
      << "a rewarded video restarts the cool-down";
  EXPECT_FALSE(ad.isReward);
  EXPECT_FALSE(ad.rewardsAction);
  EXPECT_EQ(Values("ads", "ShowRewardedVideo", "placement"),
            (std::vector<std::string>{"End_Level_Winnings"}));
}

TEST_F(GameAdTest, NoRewardNoCallback) {
  struct Case {
    const char* name;
    bool grants;
    bool failsToShow;
  };
  // The second case would grant the reward but fails to show the video, so the grant setting alone
  // must not pay.
  for (const Case& c : {Case{"ClosedWithoutReward", false, false}, Case{"FailedToShow", true, true}}) {
    NewRun();
    auto config = Quick();
    config.ads.grantsReward = c.grants;
    config.ads.rewarded.failsToShow = c.failsToShow;
    GameAd& ad = Facade("Default", config);
    RunFor(0.2f);
    int paid = 0;
    clock += 7;
    ad.OnShowRewardsAd(game::PlacementName::Level_Revive, [&] { ++paid; });
    RunFor(1.2f);
    EXPECT_EQ(paid, 0) << c.name;
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << c.name;
    EXPECT_EQ(ad.interstitialTime, static_cast<std::int64_t>(clock)) << c.name << ": restarts the cool-down";
    EXPECT_FALSE(ad.rewardsAction) << c.name << ": the callback of an unpaid video is not kept";
    world->DestroyImmediate(&ad.gameObject());
  }
}

/// The player closes the first video early and watches the next one to the end.
struct CloseFirstEarly : sdk::AdPresenter {
  // The old count is compared: 0 > 0 reports no reward, 1 > 0 reports one. finished is called
  // inside Present, so these videos take no time of their own.
  void Present(const sdk::AdShow&, std::function<void(bool)> finished) override { finished(shows++ > 0); }
  int shows = 0;
};

TEST_F(GameAdTest, UnpaidVideoRunsNoCallbackAndTheNextRequestBringsItsOwn) {
  GameAd& ad = Facade();
  services().ads().SetPresenter(std::make_unique<CloseFirstEarly>());
  RunFor(0.2f);
  std::vector<std::string> paid;
  ad.OnShowRewardsAd(game::PlacementName::Unlock_Skin, [&] { paid.push_back("first"); });
  // Half a second also lets the next video load, which the second request depends on.
  RunFor(0.5f);
  EXPECT_TRUE(paid.empty()) << "closed early: no reward";
  ASSERT_TRUE(ad.isRewardedAdReady());
  ad.OnShowRewardsAd(game::PlacementName::Unlock_Skin, [&] { paid.push_back("second"); });
  RunFor(0.5f);
  EXPECT_EQ(paid, (std::vector<std::string>{"second"}));
}

/// The player watches the first video to the end and closes the next one early.
struct WatchFirstOnly : sdk::AdPresenter {
  // The reverse of CloseFirstEarly: 0 == 0 grants the first video, 1 == 0 refuses the second.
  void Present(const sdk::AdShow&, std::function<void(bool)> finished) override { finished(shows++ == 0); }
  int shows = 0;
};

TEST_F(GameAdTest, ARewardWithNoCallbackIsNotCarriedOverToTheNextVideo) {
  GameAd& ad = Facade();
  services().ads().SetPresenter(std::make_unique<WatchFirstOnly>());
  RunFor(0.2f);
  ad.OnShowRewardsAd(game::PlacementName::Level_Win, nullptr);
  RunFor(0.5f);
  // The flag has to drop although there was nothing to call. Left set, it could make the second
  // video pay in spite of its early close.
  EXPECT_FALSE(ad.isReward);
  int paid = 0;
  ad.OnShowRewardsAd(game::PlacementName::Level_Win, [&] { ++paid; });
  RunFor(0.5f);
  EXPECT_EQ(events().Count("ads", "RewardedClosed"), 2u);
  EXPECT_EQ(paid, 0) << "the second video was closed early";
}

TEST_F(GameAdTest, ReviewFollowsOnlyCompletionsOfLevelIdsTwoAndNineteen) {
  struct Case {
    bool isFinish;
    int level;
    bool review;
  };
  // The review goes by the level id as passed, while the publisher gets it one higher: id 2
  // prompts for a review and is sent as level 3. The neighbouring ids 1, 3 and 20 and the lost
  // levels get no prompt.
  const Case cases[] = {{true, 2, true},  {true, 19, true}, {false, 2, false}, {false, 19, false},
                        {true, 1, false}, {true, 3, false}, {true, 20, false}, {true, 0, false}};
  for (const auto& c : cases) {
    NewRun();
    GameAd& ad = Facade();
    ad.OnGameFinished(c.isFinish, c.level, 40);
    RunFor(1);
    EXPECT_EQ(events().Count("review", "RequestReviewFlow"), c.review ? 1u : 0u) << c.level << c.isFinish;
    EXPECT_EQ(events().Count("review", "LaunchReviewFlow"), c.review ? 1u : 0u) << c.level << c.isFinish;
    auto sent = events().Find("publisher", c.isFinish ? "LevelCompleted" : "LevelFailed");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["level"], c.level + 1);
    EXPECT_EQ(sent[0]["score"], 40);
    EXPECT_TRUE(sent[0]["name"].is_null());
    world->DestroyImmediate(&ad.gameObject());
  }
}

TEST_F(GameAdTest, ReviewRequestErrorEndsThePromptSilently) {
  auto config = Quick();
  config.review.requestError = "not from the store";
  GameAd& ad = Facade("Default", config);
  testing_support::LogCapture log;
  ad.OnGameFinished(true, 19, 1);
  RunFor(1);
  // A request that fails stops the sequence before the launch.
  EXPECT_EQ(events().Count("review", "RequestReviewFlow"), 1u);
  EXPECT_EQ(events().Count("review", "LaunchReviewFlow"), 0u);
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(GameAdTest, LevelStartBannerAndPrivacyPage) {
  GameAd& ad = Facade();
  ad.OnGameStarted(4);
  ad.OnShowBannerAd();
  ad.OnShowBannerAd();  // once per process
  ad.OpenPrivace();
  auto started = events().Find("publisher", "LevelStarted");
  ASSERT_EQ(started.size(), 1u);
  // Level id 4 is sent as 5, and a start has no score yet, so that field is null and not 0.
  EXPECT_EQ(started[0]["level"], 5);
  EXPECT_TRUE(started[0]["score"].is_null());
  EXPECT_EQ(events().Count("ads", "LoadBanner"), 1u);
  EXPECT_EQ(events().Count("publisher", "ShowPrivacyPage"), 1u);
}

TEST(UtcClock, RoundsToTheNearestSecondWithTiesToEven) {
  // Halves go to the even neighbour: 1.5 and 2.5 both give 2. The two large values check the same
  // at the size of real clock times, where a double still holds the half exactly: the even second
  // stays and the odd one moves up.
  const std::pair<double, std::int64_t> cases[] = {{0.4, 0},
                                                   {0.5, 0},
                                                   {0.6, 1},
                                                   {1.5, 2},
                                                   {2.5, 2},
                                                   {1'700'000'000.5, 1'700'000'000},
                                                   {1'700'000'001.5, 1'700'000'002}};
  for (auto [in, out] : cases) EXPECT_EQ(game::UtcClock::RoundSeconds(in), out) << in;
}

}  // namespace
