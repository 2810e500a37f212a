// The windowed test ads: the overlay prefab from content/, its countdown in unscaled time, the reward
// only for an ad watched to the end, and the banner strip that follows the banner's state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/ui/Button.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/OverlayAdPresenter.h"
#include "sdk/ads/OverlayBanner.h"
#include "tests/sdk/ServicesFixture.h"

namespace {

// Falls back to ./content when the variable is unset, which works when the tests run from the root
// of the source tree.
std::string ContentDir() {
  const char* root = std::getenv("FURRUN_SOURCE_DIR");
  return std::string(root ? root : ".") + "/content";
}

class OverlayAdTest : public sdktest::ServicesFixture {
 protected:
  // The base class has already built the world by this point, so the loaders can be installed
  // before any test asks for a prefab.
  OverlayAdTest() : catalogue(ContentDir()) { engine::InstallDefaultLoaders(world.world(), catalogue); }

  // Ads load without delay and run for 2 s, the length the waits below count against. The
  // presenter receives the prefab path here, so a test that wants another one must set it before
  // calling this.
  sdk::Ads& StartAds() {
    sdk::ServicesConfig c;
    c.ads.rewarded.loadDelay = 0;
    c.ads.rewarded.duration = 2;
    c.ads.interstitial.loadDelay = 0;
    c.ads.interstitial.duration = 2;
    sdk::Services& s = Start(c);
    s.ads().SetPresenter(
        std::make_unique<sdk::OverlayAdPresenter>(world.world(), catalogue, s.dispatch(), prefab));
    return s.ads();
  }
  // Gives null when no overlay exists, which the tests also use to check that it has gone.
  sdk::AdOverlay* Overlay() {
    auto all = world->FindObjectsOfType<sdk::AdOverlay>();
    return all.empty() ? nullptr : all.front();
  }

  engine::AssetCatalogue catalogue;
  std::string prefab = sdk::OverlayAdPresenter::kDefaultPrefab;
};

TEST_F(OverlayAdTest, RewardedAdWatchedToTheEndPaysAndCountsDownWhileTimeStandsStill) {
  sdk::Ads& ads = StartAds();
  std::vector<std::string> seen;
  ads.rewarded.Connect([&](const std::string& p) { seen.push_back("rewarded:" + p); });
  ads.rewardedClosed.Connect([&](const std::string& p) { seen.push_back("closed:" + p); });
  RunFor(0.1f);
  ads.ShowRewardedVideo("Unlock_Skin");
  world->time().timeScale = 0;  // what the game does while a full-screen ad is open
  RunFor(0.5f);
  sdk::AdOverlay* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(overlay->countdown);
  // The countdown rounds up: about 1.5 s of the 2 s remain here and it shows 2. After another
  // second about 0.5 s remain and it shows 1, with no reward paid yet. The last second passes the
  // end, and the reward comes before the close.
  EXPECT_EQ(overlay->countdown->text, "2");
  EXPECT_NE(overlay->title->text.find("Unlock_Skin"), std::string::npos);
  RunFor(1.0f);
  EXPECT_EQ(overlay->countdown->text, "1");
  EXPECT_TRUE(seen.empty());
  RunFor(1.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"rewarded:Unlock_Skin", "closed:Unlock_Skin"}));
  EXPECT_EQ(Overlay(), nullptr) << "the overlay goes once the ad has closed";
}

TEST_F(OverlayAdTest, ClosingEarlyForfeitsTheReward) {
  sdk::Ads& ads = StartAds();
  std::vector<std::string> seen;
  ads.rewarded.Connect([&](const std::string& p) { seen.push_back("rewarded:" + p); });
  ads.rewardedClosed.Connect([&](const std::string& p) { seen.push_back("closed:" + p); });
  RunFor(0.1f);
  ads.ShowRewardedVideo("Level_Revive");
  RunFor(0.5f);
  sdk::AdOverlay* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(overlay->closeButton);
  // Pressed about 0.5 s into a 2 s ad. The close must follow within 0.1 s, so it cannot come from
  // the countdown running out.
  overlay->closeButton->Press();
  RunFor(0.1f);
  EXPECT_EQ(seen, (std::vector<std::string>{"closed:Level_Revive"}));
  EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(OverlayAdTest, MissingOverlayStillClosesTheAdAfterItsDuration) {
  // Set before StartAds, which hands the path to the presenter.
  prefab = "services/no_such_overlay.prefab";
  testing_support::LogCapture log;
  sdk::Ads& ads = StartAds();
  int closed = 0;
  ads.interstitialClosed.Connect([&] { ++closed; });
  ads.LoadInterstitial();
  RunFor(0.1f);
  ads.ShowInterstitial();
  RunFor(1.0f);
  // Without an overlay the ad still takes its 2 s: it is open after 1 s and closed after 2.5 s. A
  // game waiting for the close is not left stuck, and the log names the prefab that failed.
  EXPECT_EQ(closed, 0);
  RunFor(1.5f);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(log.HasError("services/no_such_overlay.prefab"));
}

TEST_F(OverlayAdTest, BannerStripFollowsTheBannerAndOutlivesSceneLoads) {
  sdk::Ads& ads = StartAds();
  sdk::OverlayBanner banner(world.world(), catalogue);
  // The callback refers to the local banner, so the banner has to stay alive for as long as the
  // ads may call it.
  ads.SetBannerView([&](bool shown) { banner.Show(shown); });
  EXPECT_EQ(banner.view(), nullptr) << "nothing is made before the banner loads";
  ads.LoadBanner("smart", "bottom");
  RunFor(0.1f);
  ASSERT_NE(banner.view(), nullptr);
  EXPECT_TRUE(banner.view()->activeSelf());
  ads.HideBanner();
  // Checked without running a frame, because hiding takes effect at once. The strip is switched
  // off rather than destroyed, so view() can still be used.
  EXPECT_FALSE(banner.view()->activeSelf());
  ads.DisplayBanner();
  ASSERT_TRUE(world->LoadScene("Boot"));
  RunFor(0.1f);
  ASSERT_NE(banner.view(), nullptr) << "the strip stays across scene loads";
  EXPECT_TRUE(banner.view()->activeSelf());
}

}  // namespace
