#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/sdk/ServicesFixture.h"

namespace {

using sdktest::ServicesFixture;

/// Notes every ad notification in order.
struct AdTrace {
  // Interstitial entries start with "i". Rewarded ones start with "r" and carry the placement
  // after a colon, so a wrong placement fails the comparison too.
  std::vector<std::string> seen;
  // The listeners capture this and are not disconnected here, so the trace must stay where it was
  // built and outlive any frame that can still deliver a notification.
  explicit AdTrace(sdk::Ads& ads) {
    ads.interstitialOpened.Connect([this] { seen.push_back("iOpened"); });
    ads.interstitialClosed.Connect([this] { seen.push_back("iClosed"); });
    ads.interstitialShowFailed.Connect([this] { seen.push_back("iShowFailed"); });
    ads.interstitialLoadFailed.Connect([this] { seen.push_back("iLoadFailed"); });
    ads.rewardedOpened.Connect([this](const std::string& p) { seen.push_back("rOpened:" + p); });
    ads.rewarded.Connect([this](const std::string& p) { seen.push_back("rRewarded:" + p); });
    ads.rewardedClosed.Connect([this](const std::string& p) { seen.push_back("rClosed:" + p); });
    ads.rewardedShowFailed.Connect([this](const std::string& p) { seen.push_back("rShowFailed:" + p); });
  }
};

class AdsTest : public ServicesFixture {
 protected:
  // Start replaces the running services, so a reference from an earlier call must not be used
  // after the next one.
  sdk::Ads& Ads(const sdk::AdsConfig& ads) {
    sdk::ServicesConfig c;
    c.ads = ads;
    return Start(c).ads();
  }
  // Short, known delays that the waits below are built around: 0.6 s is enough for a load of 0.5
  // s, and the two durations differ, 2 s for interstitials and 3 s for rewarded videos.
  static sdk::AdsConfig Quick() {
    sdk::AdsConfig a;
    a.interstitial.loadDelay = 0.5f;
    a.interstitial.duration = 2;
    a.rewarded.loadDelay = 0.5f;
    a.rewarded.duration = 3;
    return a;
  }
};

TEST_F(AdsTest, InterstitialLoadsThenOpensAndClosesByItselfInUnscaledTime) {
  auto& ads = Ads(Quick());
  AdTrace trace(ads);
  ads.LoadInterstitial();
  // 0.45 s stops just short of the 0.5 s load delay; the further 0.1 s brings the total to 0.55 s
  // and passes it.
  RunFor(0.45f);
  EXPECT_FALSE(ads.IsInterstitialReady());
  RunFor(0.1f);
  ASSERT_TRUE(ads.IsInterstitialReady());
  ads.ShowInterstitial();
  EXPECT_TRUE(trace.seen.empty()) << "notifications come on a later frame";
  world.Step();
  ASSERT_EQ(trace.seen, (std::vector<std::string>{"iOpened"}));
  engine::Time::SetTimeScale(0);  // what the game does while a full-screen ad is open
  const double gameTimeAtOpen = world->time().time;
  // With the time scale at 0, the ad can end only by unscaled time. After 1.9 s of its 2 s it must
  // still be open, and 0.15 s more takes it past the end.
  RunFor(1.9f);
  EXPECT_TRUE(ads.isFullScreenAdOpen());
  RunFor(0.15f);
  EXPECT_EQ(trace.seen, (std::vector<std::string>{"iOpened", "iClosed"}));
  EXPECT_FALSE(ads.isFullScreenAdOpen());
  EXPECT_FALSE(ads.IsInterstitialReady()) << "a shown interstitial is used up";
  EXPECT_NEAR(world->time().time, gameTimeAtOpen, 1e-6) << "game time stood still while the ad ran";
  EXPECT_EQ(events().Count("ads", "InterstitialClosed"), 1u);
}

struct InterstitialCase {
  const char* name;
  bool loads, loadFails, failsToShow;
  std::vector<std::string> expected;  // after load, 1 s, show, 3 s
};

class InterstitialOutcomes : public AdsTest, public ::testing::WithParamInterface<InterstitialCase> {};

// The waits cover the slowest row: 1 s exceeds the 0.5 s load delay and 3 s exceeds the 2 s
// duration. Showing is attempted even when the load gave nothing, which is why NeverLoads and
// LoadFails both end in iShowFailed, and LoadFails reports its failed load before that.
TEST_P(InterstitialOutcomes, FollowTheConfiguration) {
  auto cfg = Quick();
  cfg.interstitial.loads = GetParam().loads;
  cfg.interstitial.loadFails = GetParam().loadFails;
  cfg.interstitial.failsToShow = GetParam().failsToShow;
  auto& ads = Ads(cfg);
  AdTrace trace(ads);
  ads.LoadInterstitial();
  RunFor(1);
  ads.ShowInterstitial();
  RunFor(3);
  EXPECT_EQ(trace.seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterstitialOutcomes,
    ::testing::Values(InterstitialCase{"Shows", true, false, false, {"iOpened", "iClosed"}},
                      InterstitialCase{"NeverLoads", false, false, false, {"iShowFailed"}},
                      InterstitialCase{"LoadFails", true, true, false, {"iLoadFailed", "iShowFailed"}},
                      InterstitialCase{"FailsToShow", true, false, true, {"iShowFailed"}}),
    [](const auto& info) { return std::string(info.param.name); });

// No load call is made, because the first load starts with the services and the next one follows
// the close. Availability therefore turns true after 0.5 s, false as soon as the ad is shown, and
// true again 0.5 s after it has closed.
TEST_F(AdsTest, RewardedVideoPaysBeforeItClosesAndReloadsAfterwards) {
  auto& ads = Ads(Quick());
  AdTrace trace(ads);
  std::vector<bool> availability;
  ads.rewardedAvailabilityChanged.Connect([&](bool a) { availability.push_back(a); });
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  RunFor(0.6f);
  ASSERT_TRUE(ads.IsRewardedVideoAvailable());
  ads.ShowRewardedVideo("Level_Revive");
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  RunFor(3.1f);
  EXPECT_EQ(trace.seen, (std::vector<std::string>{"rOpened:Level_Revive", "rRewarded:Level_Revive",
                                                  "rClosed:Level_Revive"}));
  RunFor(0.6f);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
  EXPECT_EQ(availability, (std::vector<bool>{true, false, true}));
}

/// A presenter whose player closes the ad early.
struct ClosedEarly : sdk::AdPresenter {
  // Finishes inside the call, before Present returns, so the ads must cope with an answer that
  // arrives at once. The false says the ad was not watched to its end.
  void Present(const sdk::AdShow& show, std::function<void(bool)> finished) override {
    shown.push_back(show);
    finished(false);
  }
  std::vector<sdk::AdShow> shown;
};

// The reward needs both the configuration's grant and an ad that finished. NotPaying removes the
// first and ClosedEarly the second, and both still report opened and closed. An ad that fails to
// show reports neither of these.
TEST_F(AdsTest, RewardedVideoWithoutRewardStillCloses) {
  struct Case {
    const char* name;
    bool grants;
    bool presenterClosesEarly;
    bool failsToShow;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"NotPaying", false, false, false, {"rOpened:Unlock_Skin", "rClosed:Unlock_Skin"}},
      {"ClosedEarly", true, true, false, {"rOpened:Unlock_Skin", "rClosed:Unlock_Skin"}},
      {"FailsToShow", true, false, true, {"rShowFailed:Unlock_Skin"}},
  };
  for (const auto& c : cases) {
    auto cfg = Quick();
    cfg.grantsReward = c.grants;
    cfg.rewarded.failsToShow = c.failsToShow;
    auto& ads = Ads(cfg);
    ClosedEarly* presenter = nullptr;
    if (c.presenterClosesEarly) {
      auto p = std::make_unique<ClosedEarly>();
      // Ownership moves into the ads on the next line, so this raw pointer is for looking only. It
      // is read before the next round's Start replaces the services.
      presenter = p.get();
      ads.SetPresenter(std::move(p));
    }
    AdTrace trace(ads);
    RunFor(0.6f);
    ads.ShowRewardedVideo("Unlock_Skin");
    RunFor(3.2f);
    EXPECT_EQ(trace.seen, c.expected) << c.name;
    if (presenter) {
      ASSERT_EQ(presenter->shown.size(), 1u);
      EXPECT_EQ(presenter->shown[0].kind, sdk::AdKind::Rewarded);
      EXPECT_EQ(presenter->shown[0].placement, "Unlock_Skin");
    }
  }
}

TEST_F(AdsTest, RewardedVideoNotLoadedFailsToShow) {
  auto& ads = Ads(Quick());
  AdTrace trace(ads);
  // Asked for before any frame has run, so the 0.5 s load cannot have finished. The request still
  // has to be answered with its own placement.
  ads.ShowRewardedVideo("End_Level_Winnings");
  RunFor(0.1f);
  EXPECT_EQ(trace.seen, (std::vector<std::string>{"rShowFailed:End_Level_Winnings"}));
}

TEST_F(AdsTest, BannerRequestIsRecordedWithItsSizeAndPosition) {
  // Each round restarts the services and so begins with a fresh event log, which is why exactly
  // one LoadBanner entry is expected both times.
  for (bool loads : {true, false}) {
    auto cfg = Quick();
    cfg.bannerLoads = loads;
    auto& ads = Ads(cfg);
    ads.LoadBanner("smart", "bottom");
    world.Step();
    EXPECT_EQ(ads.isBannerShown(), loads);
    auto req = events().Find("ads", "LoadBanner");
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0]["size"], "smart");
    EXPECT_EQ(req[0]["position"], "bottom");
    EXPECT_EQ(events().Count("ads", loads ? "BannerLoaded" : "BannerLoadFailed"), 1u);
  }
}

TEST_F(AdsTest, ListenersEndWithTheirOwnerInsideOrOutsideANotification) {
  auto& ads = Ads(Quick());
  std::vector<std::string> heard;
  auto* gone = world.Make("Gone");
  auto* closes = world.Make("Closes");
  // The owner passed to Connect bounds the listener's life. "gone" is destroyed before the ad
  // loads and hears nothing. "closes" is destroyed inside its first listener, so its second
  // listener for the same notification is skipped, as is its later one for closing. The listener
  // without an owner still hears the close.
  ads.interstitialOpened.Connect(gone, [&] { heard.push_back("gone opened"); });
  ads.interstitialOpened.Connect(closes, [&] {
    heard.push_back("closes opened");
    world->Destroy(closes);  // its own screen goes while the ad opens
  });
  ads.interstitialOpened.Connect(closes, [&] { heard.push_back("closes opened again"); });
  ads.interstitialClosed.Connect(closes, [&] { heard.push_back("closes closed"); });
  ads.interstitialClosed.Connect([&] { heard.push_back("unowned closed"); });
  world->Destroy(gone);
  ads.LoadInterstitial();
  RunFor(0.6f);
  ads.ShowInterstitial();
  RunFor(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"closes opened", "unowned closed"}));
}

TEST_F(AdsTest, NotificationsStopWhenTheServicesAreGone) {
  auto& ads = Ads(Quick());
  int opened = 0;
  ads.interstitialLoadFailed.Connect([&] { ++opened; });
  ads.LoadInterstitial();
  // Leaves the load pending while the world lives on and keeps running frames. The ads reference
  // is dead from here on.
  services.reset();
  RunFor(2);  // the pending load must not touch the freed services
  EXPECT_EQ(opened, 0);
}

}  // namespace
