/*
 * Checks the coin flight started by Common::playGoldFlyEffect: where coins appear, when they land
 * and which callbacks they make. The CoinFlight fixture writes a one-sprite atlas, installs the
 * loaders and makes a parent for the coins; Fly starts a flight and records each arrival, its time
 * and each report that the flight is over. Tests then advance the world and compare these records
 * and the coins still under the parent with the layout and GoldFlightTiming.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/runtime/DefaultLoaders.h"
#include "engine/ui/Image.h"
#include "game/common/Common.h"
#include "game/effects/GoldFlightTiming.h"
#include "tests/support/TestWorld.h"

using game::Common;
using game::GoldFlightTiming;
using game::GoldInfo;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A canvas-like parent with a coin sprite in the game's atlas.
class CoinFlight : public ::testing::Test {
 protected:
  CoinFlight() {
    // The atlas is on disk before the catalogue is made on that directory, and the loaders are
    // installed from the catalogue, so these steps keep this order.
    dir.Write("content/ui/UI Sprite Atlas.spriteatlas",
              R"({"name": "UI Sprite Atlas", "padding": 2, "sprites": [
                   {"name": "ui_dollar", "shape": "coin", "size": [40, 36], "color": "#FFC83D"}]})");
    catalogue = std::make_unique<engine::AssetCatalogue>(dir.File("content"));
    engine::InstallDefaultLoaders(w.world(), *catalogue);
    parent = w.Make("Canvas");
    // The parent sits away from the origin so that mixing up world and parent space shows: from
    // and to are compared with the coins' local positions.
    parent->transform().SetPosition({100, 200, 0});
  }

  // Coins already marked for destruction can still be listed as children, so they are left out.
  // The order is child order, which the tests use to match coin i with layout entry i.
  std::vector<engine::Transform*> Coins() const {
    std::vector<engine::Transform*> coins;
    for (engine::Transform* c : parent->transform().children()) {
      if (!c->gameObject().isDestroying()) coins.push_back(c);
    }
    return coins;
  }

  void Fly(bool spread, const std::vector<GoldInfo>* layout = nullptr, float scale = 1, float rotate = 0) {
    // The world clock may already have advanced, so arrival times are stored relative to the start
    // of this flight.
    startTime = w->time().time;
    Common::playGoldFlyEffect(
        from, to, "ui_dollar", &parent->transform(),
        [this](int n) {
          arrivals.push_back(n);
          arrivalTimes.push_back(w->time().time - startTime);
        },
        scale, layout, spread, rotate, [this] { landedAfter.push_back(arrivals.size()); });
  }

  TempDir dir;
  TestWorld w;
  std::unique_ptr<engine::AssetCatalogue> catalogue;
  engine::GameObject* parent = nullptr;
  engine::Vec3 from{10, -20, 0};
  engine::Vec3 to{-300, 500, 0};
  double startTime = 0;
  std::vector<int> arrivals;
  std::vector<double> arrivalTimes;
  std::vector<std::size_t> landedAfter;  // arrivals heard each time the flight said it was over
};

struct FlightCase {
  bool spread;
  // Seconds before the first pair leaves. With spreading, the coins first move out to the layout,
  // which holds this pair back by 0.25 s; without it the pair leaves at once.
  float firstDeparture;
};

std::ostream& operator<<(std::ostream& os, const FlightCase& c) {
  return os << (c.spread ? "spread" : "no spread");
}

class CoinFlightTiming : public CoinFlight, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(CoinFlightTiming, DefaultLayoutArrivesInPairsAndCountsArrivals) {
  const FlightCase& c = GetParam();
  w.Step();
  Fly(c.spread);
  ASSERT_EQ(Coins().size(), 14u);
  // Long enough for both cases: the last pair (i / 2 = 6) is done at 0.25 + 0.30 + 0.50 + 0.05 =
  // 1.10 s with spreading and at 0.85 s without.
  w.RunFor(2);
  EXPECT_EQ(arrivals, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(landedAfter, std::vector<std::size_t>{14}) << "over once, after the last coin";
  ASSERT_EQ(arrivalTimes.size(), 14u);
  for (int i = 0; i < 14; ++i) {
    // Wait, 0.5 s flight, 0.05 s fade; frames are 1/60 s, so a landing shows up within one frame.
    double expected =
        c.firstDeparture + 0.05 * (i / 2) + GoldFlightTiming::kFlightTime + GoldFlightTiming::kFadeTime;
    // For coin 4 with spreading, expected is 0.25 + 0.05 * 2 + 0.5 + 0.05 = 0.90 s. It may be
    // reported up to one frame later, never earlier; 1e-4 absorbs rounding.
    EXPECT_GE(arrivalTimes[i], expected - 1e-4) << "coin " << i;
    EXPECT_LT(arrivalTimes[i], expected + kFrame + 1e-4) << "coin " << i;
  }
  // Pairs land together, and each pair after the one before.
  for (int i = 0; i < 14; i += 2) EXPECT_EQ(arrivalTimes[i], arrivalTimes[i + 1]) << "pair " << i / 2;
  // Compares the first coin of a pair with the second coin of the pair before it.
  for (int i = 2; i < 14; i += 2) EXPECT_GT(arrivalTimes[i], arrivalTimes[i - 1]) << "pair " << i / 2;
  w.Step();
  EXPECT_TRUE(Coins().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, CoinFlightTiming,
                         ::testing::Values(FlightCase{true, 0.25f}, FlightCase{false, 0}));

// Layout positions are offsets from the start point: with from at (10, -20), an entry at (5, 5)
// gives (15, -15). z is 0 whatever from.z holds.
engine::Vec3 LayoutPoint(const engine::Vec3& from, const GoldInfo& g) {
  return {from.x + g.pos.x, from.y + g.pos.y, 0};
}

TEST_F(CoinFlight, SpreadingStartsAtTheStartPointFromNothingAndEndsOnTheLayout) {
  w.Step();
  Fly(true, nullptr, 2.0f, 30);
  // Taken before any frame runs, so the coins are still in their initial state. The pointers stay
  // usable at 0.32 s because the first coins do not finish before 0.80 s.
  auto coins = Coins();
  ASSERT_EQ(coins.size(), 14u);
  for (engine::Transform* c : coins) {
    EXPECT_EQ(c->localPosition(), from);
    EXPECT_EQ(c->localScale(), engine::Vec3(0));
    EXPECT_NEAR(c->localEulerAngles().z, 30, 1e-3);
    auto* image = c->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name(), "ui_dollar");
  }
  // The last pair leaves at 0.55 s: at 0.32 s it rests on its layout point at full size.
  w.RunFor(0.32f);
  for (int i : {12, 13}) {
    const GoldInfo& g = Common::g_goldCfg[i];
    engine::Vec3 p = coins[i]->localPosition();
    engine::Vec3 expected = LayoutPoint(from, g);
    EXPECT_NEAR(p.x, expected.x, 1e-3) << i;
    EXPECT_NEAR(p.y, expected.y, 1e-3) << i;
    // The flight's scale multiplies the scale of each layout entry; it does not replace it.
    EXPECT_NEAR(coins[i]->localScale().x, g.scale * 2.0f, 1e-4) << i;
  }
}

TEST_F(CoinFlight, WithoutSpreadingCoinsStartOnTheLayoutAtFullSize) {
  w.Step();
  Fly(false, nullptr, 0.5f);
  auto coins = Coins();
  ASSERT_EQ(coins.size(), 14u);
  for (std::size_t i = 0; i < coins.size(); ++i) {
    const GoldInfo& g = Common::g_goldCfg[i];
    EXPECT_EQ(coins[i]->localPosition(), LayoutPoint(from, g)) << i;
    EXPECT_FLOAT_EQ(coins[i]->localScale().x, g.scale * 0.5f) << i;
  }
  // The first pair has flown its 0.5 s and is fading on the target.
  w.RunFor(0.52f);
  // At 0.52 s the first pair is between landing at 0.50 s and the end of its fade at 0.55 s, so no
  // coin has been removed yet.
  ASSERT_EQ(Coins().size(), 14u);
  for (int i : {0, 1}) {
    engine::Vec3 p = coins[i]->localPosition();
    EXPECT_NEAR(p.x, to.x, 1e-3) << i;
    EXPECT_NEAR(p.y, to.y, 1e-3) << i;
    float alpha = coins[i]->GetComponent<engine::Image>()->color.a;
    EXPECT_LT(alpha, 1.0f) << i;
  }
  // Coin 2 belongs to the second pair, which leaves at 0.05 s and is still flying until 0.55 s, so
  // its fade has not begun.
  EXPECT_EQ(coins[2]->GetComponent<engine::Image>()->color.a, 1.0f);
}

TEST_F(CoinFlight, GivenLayoutFliesOneCoinPerEntry) {
  // An odd count leaves the last coin without a partner: coins 0 and 1 leave at 0 s, coin 2 alone
  // at 0.05 s.
  std::vector<GoldInfo> layout = {{1.0f, {5, 5}}, {0.5f, {-5, 0}}, {0.8f, {0, -5}}};
  w.Step();
  Fly(false, &layout);
  EXPECT_EQ(Coins().size(), 3u);
  w.RunFor(0.57f);  // the first pair lands at 0.55 s, the third coin at 0.6 s
  EXPECT_EQ(arrivals, (std::vector<int>{0, 1}));
  EXPECT_TRUE(landedAfter.empty()) << "a coin is still in the air";
  w.RunFor(1);
  EXPECT_EQ(arrivals, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(landedAfter, std::vector<std::size_t>{3}) << "over with the layout's last coin";
  EXPECT_TRUE(Coins().empty());
}

TEST_F(CoinFlight, EmptyLayoutIsOverAtOnce) {
  std::vector<GoldInfo> layout;
  w.Step();
  Fly(true, &layout);
  EXPECT_TRUE(Coins().empty());
  // No frame has run since Fly, so the report comes from within the call itself, with zero
  // arrivals heard.
  EXPECT_EQ(landedAfter, std::vector<std::size_t>{0});
  w.RunFor(1);
  EXPECT_TRUE(arrivals.empty());
  // Still one entry after a second of frames: the immediate report must not be repeated later.
  EXPECT_EQ(landedAfter.size(), 1u);
}

TEST_F(CoinFlight, MissingSpriteStillLandsEveryCoin) {
  LogCapture log;
  w.Step();
  startTime = w->time().time;
  // Called directly because Fly always asks for ui_dollar. The remaining arguments are left at
  // their defaults, which again gives 14 coins.
  Common::playGoldFlyEffect(from, to, "no_such_coin", &parent->transform(),
                            [this](int n) { arrivals.push_back(n); });
  w.RunFor(2);
  EXPECT_EQ(arrivals.size(), 14u);
  // The missing sprite has to be logged, but it must not hold back the arrivals that callers wait
  // for.
  EXPECT_FALSE(log.errors().empty());
}

TEST_F(CoinFlight, CoinsDieWithTheirParentAndStopCalling) {
  w.Step();
  Fly(true);
  // At 0.2 s the coins are still spreading, as the first pair leaves at 0.25 s, so no arrival can
  // have been recorded before the parent goes.
  w.RunFor(0.2f);
  w->Destroy(parent);
  w.RunFor(2);
  EXPECT_TRUE(arrivals.empty());
  // A flight cut short does not count as over, so code that waits for the finish callback hears
  // nothing once the parent is destroyed.
  EXPECT_TRUE(landedAfter.empty());
}

}  // namespace
