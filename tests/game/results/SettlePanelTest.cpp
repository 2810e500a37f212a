// The shipped settlement panel alone under a canvas: what it shows, and how each way out pays.
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/results/ADBtnGroup.h"
#include "game/results/Settle.h"
#include "game/retention/RankUI.h"
#include "game/services/GameAd.h"
#include "tests/game/results/ResultsFixture.h"

namespace resultstest {
namespace {

using game::ADBtnGroup;
using game::Settle;

// Opens the settlement panel for a chosen level result and follows the gold from the shown total
// to the purse. Open sets the counters first and then wakes the panel, with or without its ad
// group, which decides whether the player leaves by the group's buttons or by the next button. A
// paying button sends coins flying, and the balance changes in flight, so RunUntilClosed logs each
// change until the panel is gone. SettleWithoutAds repeats the set-up with no rewarded ad to load.
// SettleVariants opens the panel itself, to give it its own continuation or another test group.
class SettlePanelTest : public ResultsFixture {
 protected:
  explicit SettlePanelTest(sdk::ServicesConfig config = {}) : ResultsFixture(config) {}
  /// Opens the settlement for a level result and lets it show.
  Settle* Open(int gain, int wait, int mult, bool withAdGroup = true) {
    // Must precede OpenPanel, because the panel works out its total from these counters as it
    // starts.
    SetCounters(gain, wait, mult);
    panel = OpenPanel("UI/SettlePanel.prefab", [withAdGroup](engine::GameObject& root) {
      // A panel authored without the ad group (the player leaves by the next button).
      if (!withAdGroup) {
        // Done in the init, before anything wakes: the new name hides the group from lookups by
        // name, and switching it off keeps it from showing.
        engine::Transform* g = game::Common::seekChildByName(&root.transform(), "ADMultBtnGrounp");
        g->gameObject().SetName("NoGroup");
        g->gameObject().SetActive(false);
      }
    });
    world.Step();
    return panel ? panel->GetComponent<Settle>() : nullptr;
  }
  ADBtnGroup* Group() { return Below<ADBtnGroup>(panel, "ADMultBtnGrounp"); }
  std::string TextOf(const std::string& name) {
    auto* t = Below<engine::Text>(panel, name);
    // A missing text gives a readable mismatch instead of a null dereference.
    return t ? t->text : "<none>";
  }
  /// Steps until the panel is gone (or `seconds` pass), recording every gold balance change.
  void RunUntilClosed(float seconds) {
    engine::Ref<engine::GameObject> ref(panel);
    // Counts frames at 60 a second and stops early once the panel dies; `closed` then tells which
    // of the two ended the loop.
    for (int i = 0; i < static_cast<int>(seconds * 60) && ref.alive(); ++i) {
      int before = Gold();
      world.Step();
      // Stores the new balance and not the difference, so a list with exactly one entry also
      // proves that the gold arrived in a single credit.
      if (Gold() != before) goldChanges.push_back(Gold());
    }
    closed = !ref.alive();
  }
  int Coins() {
    int n = 0;
    // Coins already marked for destruction are left out, so the count covers only those still in
    // flight.
    world->VisitObjects([&n](engine::GameObject& go) {
      if (go.name() == "GoldFly" && !go.isDestroying()) ++n;
    });
    return n;
  }

  engine::GameObject* panel = nullptr;
  std::vector<int> goldChanges;
  bool closed = false;
};

TEST_F(SettlePanelTest, ShowsTheTotalsAndAdvancesTheLevelBeforeAnyButton) {
  game::UserModel::Instance().SetLevelId(4);
  Settle* settle = Open(20, 100, 3);
  ASSERT_NE(settle, nullptr);
  // The level has moved from 4 to 5 by the time the panel shows. The label also reads 5, but for
  // another reason: it counts from 1, so finished level id 4 is number 5.
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 5);
  EXPECT_EQ(TextOf("LevelText"), "关卡5") << "the finished level's number";
  EXPECT_EQ(TextOf("GoldRow/GoldText"), "20");
  EXPECT_EQ(TextOf("TotalGoldText"), "340");
  EXPECT_EQ(settle->TotalGold(), 340);
  ADBtnGroup* group = Group();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->ptName, "End_Level_Winnings");
  EXPECT_EQ(group->countBase, 340);
  EXPECT_EQ(Gold(), 0) << "nothing is paid before a button";
  // The ad group is the way out: the panel's own next button never shows.
  RunFor(2);
  EXPECT_FALSE(settle->nextButton->gameObject().activeSelf());
  // The board rolled with this total.
  auto* rank = panel->GetComponentInChildren<game::RankUI>(true);
  ASSERT_NE(rank, nullptr);
  // The default of -1 tells a key that was never written from a stored total.
  EXPECT_EQ(engine::Prefs::GetInt(game::RankUI::kTotalRewardKey, -1), 340);
}

TEST_F(SettlePanelTest, EveryWayOutStandsClearOfTheBannerStrip) {
  // The windowed test banner lies over the bottom of the screen and takes the taps there.
  auto banner = catalogue().LoadAs<engine::PrefabAsset>("services/test_banner.prefab");
  ASSERT_TRUE(banner.ok()) << banner.error();
  engine::GameObject* strip = world->Instantiate(*banner.value()->root());
  auto* stripRect = Below<engine::RectTransform>(strip, "Strip");
  ASSERT_NE(stripRect, nullptr);
  for (bool withAdGroup : {true, false}) {
    SCOPED_TRACE(withAdGroup ? "the ad group's buttons" : "the next button");
    ASSERT_NE(Open(20, 100, 3, withAdGroup), nullptr);
    RunFor(2.5f);  // every button has grown in
    // Corner 1 is the top left and corner 0 the bottom left, so this is the strip's upper edge, to
    // be compared with each button's lower edge.
    float stripTop = stripRect->GetWorldCorners()[1].y;
    // A strip of no height would let every button pass.
    ASSERT_GT(stripTop, 0.0f);
    std::vector<engine::Button*> ways;
    if (withAdGroup)
      ways = {Group()->sureButton.get(), Group()->cancelButton.get()};
    else
      ways = {Below<engine::Button>(panel, "NextButton")};
    for (engine::Button* b : ways) {
      ASSERT_NE(b, nullptr);
      ASSERT_TRUE(b->gameObject().activeInHierarchy()) << b->gameObject().name();
      auto corners = engine::RectTransform::Of(b->gameObject()).GetWorldCorners();
      EXPECT_GE(corners[0].y, stripTop) << b->gameObject().name() << " reaches under the banner";
    }
    // The first panel must be gone before the second opens, or both would stand under the same
    // canvas.
    world->Destroy(panel);
    world.Step();
  }
}

TEST_F(SettlePanelTest, CancelIsLockedAtFirstThenPaysTheTotalOnTheSecondCoinOnce) {
  Settle* settle = Open(20, 100, 3);
  ASSERT_NE(settle, nullptr);
  ADBtnGroup* group = Group();
  ASSERT_TRUE(group && group->cancelButton);
  // Just short of the end of the two-second lock; the 0.3 s further down carries the test past it.
  RunFor(1.9f);
  EXPECT_FALSE(group->cancelButton->interactable());
  group->cancelButton->Press();
  world.Step();
  EXPECT_EQ(Coins(), 0) << "a press during the lock does nothing";
  RunFor(0.3f);
  EXPECT_TRUE(group->cancelButton->interactable());
  group->cancelButton->Press();
  world.Step();
  EXPECT_EQ(Coins(), 14);
  EXPECT_TRUE(group->isDisableAllButton);
  // A second press, and the ad button, mid-flight pay nothing more.
  group->cancelButton->Press();
  // Emit fires the click directly and does not go through Press, so the panel's own guard has to
  // stop this one.
  group->sureButton->onClick.Emit();
  settle->nextButton->Press();
  RunUntilClosed(3);
  EXPECT_TRUE(closed) << "continues when the last coin lands";
  EXPECT_EQ(goldChanges, std::vector<int>{340});
}

TEST_F(SettlePanelTest, CreditLandsWithTheSecondCoinNotBefore) {
  Open(20, 100, 3);
  ADBtnGroup* group = Group();
  ASSERT_NE(group, nullptr);
  RunFor(2.2f);
  group->cancelButton->Press();
  // The first pair leaves 0.25 s after spreading and flies 0.5 s, the second coin a frame later.
  RunFor(0.7f);
  EXPECT_EQ(Gold(), 0);
  RunFor(0.3f);
  EXPECT_EQ(Gold(), 340);
  EXPECT_GT(Coins(), 0) << "the rest are still in the air";
}

TEST_F(SettlePanelTest, PaysIntoAFullPurseWithoutWrapping) {
  // Only 100 below the limit, so adding 340 would overflow; the balance must stop at INT_MAX.
  game::UserModel::Instance().SetGold(INT_MAX - 100);
  Open(20, 100, 3);
  RunFor(2.2f);
  Group()->cancelButton->Press();
  RunUntilClosed(3);
  EXPECT_EQ(Gold(), INT_MAX);
}

TEST_F(SettlePanelTest, ZeroTotalWinContinuesAtOnceWithThePlainLabel) {
  // A gain and wait of 0 give a total of 0, so there is nothing to fly and the panel may close
  // without waiting for coins.
  Settle* settle = Open(0, 0, 1, false);
  ASSERT_NE(settle, nullptr);
  engine::GameObject* coinLabel = Child(panel, "Coin");
  engine::GameObject* font = Child(panel, "Font");
  ASSERT_TRUE(coinLabel && font);
  EXPECT_FALSE(coinLabel->activeSelf()) << "the coin half of the label is hidden";
  EXPECT_TRUE(font->activeSelf());
  RunFor(1.2f);
  ASSERT_TRUE(settle->nextButton->gameObject().activeSelf()) << "the next button comes in";
  settle->nextButton->Press();
  EXPECT_EQ(Coins(), 0);
  // A tenth of a second is only about six frames, far less than a coin's flight.
  RunUntilClosed(0.1f);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(goldChanges.empty());
}

TEST_F(SettlePanelTest, NextButtonFliesThePlainTotal) {
  Settle* settle = Open(20, 100, 2, false);
  ASSERT_NE(settle, nullptr);
  EXPECT_FALSE(Child(panel, "Font")->activeSelf());
  RunFor(1.2f);
  settle->nextButton->Press();
  world.Step();
  EXPECT_FALSE(settle->nextButton->interactable());
  EXPECT_EQ(Coins(), 14);
  // The button was locked by the first press, so this one must not add a second credit to the list
  // below.
  settle->nextButton->Press();
  RunUntilClosed(3);
  EXPECT_TRUE(closed);
  EXPECT_EQ(goldChanges, std::vector<int>{220});  // 20 × (2 - 1) + 100 × 2
}

TEST_F(SettlePanelTest, WatchingTheAdMultipliesByTheThumbWhenTheRewardArrives) {
  Settle* settle = Open(20, 100, 3);
  ASSERT_NE(settle, nullptr);
  ADBtnGroup* group = Group();
  ASSERT_TRUE(group && group->multThmubTf);
  // The thumb sweeps, and the labels follow it.
  std::vector<int> seen;
  // A hundred frames are about 1.7 seconds of sweeping. Only changes are recorded, so three
  // entries mean the multiplier moved at least twice.
  for (int i = 0; i < 100; ++i) {
    world.Step();
    if (seen.empty() || seen.back() != group->mult) seen.push_back(group->mult);
  }
  EXPECT_GE(seen.size(), 3u) << "the multiplier moves";
  EXPECT_EQ(Below<engine::Text>(panel, "multText")->text, "X" + std::to_string(group->mult));
  EXPECT_EQ(Below<engine::Text>(panel, "countText")->text, std::to_string(340 * group->mult));
  ASSERT_TRUE(group->sureButton->interactable()) << "a rewarded ad has loaded";
  int multAtReward = 0;
  // The listener is wrapped to learn the multiplier at the moment of the reward, which need not be
  // the one seen at the press.
  auto pay = group->sureButtonListener;
  group->sureButtonListener = [&multAtReward, group, pay] {
    // Read before pay() runs, so the value is the one the payment starts from.
    multAtReward = group->mult;
    pay();
  };
  group->sureButton->Press();
  EXPECT_EQ(services().events().Count("ads", "ShowRewardedVideo"), 1u);
  RunUntilClosed(8);
  EXPECT_TRUE(closed);
  // Still 0 means the listener never ran, and the product below would then be meaningless.
  ASSERT_NE(multAtReward, 0) << "the reward arrived";
  EXPECT_EQ(goldChanges, std::vector<int>{340 * multAtReward});
}

class SettleWithoutAds : public SettlePanelTest {
 protected:
  // Static because it is called to build the base class argument, before any part of the object
  // exists.
  static sdk::ServicesConfig NoRewarded() {
    sdk::ServicesConfig c;
    c.ads.rewarded.loads = false;
    return c;
  }
  SettleWithoutAds() : SettlePanelTest(NoRewarded()) {}
};

TEST_F(SettleWithoutAds, TheAdButtonIsGreyedAndIgnoresPresses) {
  Open(20, 100, 3);
  ADBtnGroup* group = Group();
  ASSERT_NE(group, nullptr);
  // Gives an ad time to load, so the button is grey because none came and not because it was too
  // early.
  RunFor(1);
  EXPECT_FALSE(group->sureButton->interactable());
  engine::GameObject* gray = Child(panel, "grayImage");
  ASSERT_NE(gray, nullptr);
  EXPECT_TRUE(gray->activeSelf());
  group->sureButton->onClick.Emit();  // even a click that gets through is ignored
  world.Step();
  EXPECT_EQ(services().events().Count("ads", "ShowRewardedVideo"), 0u);
  EXPECT_EQ(Gold(), 0);
}

}  // namespace
}  // namespace resultstest

namespace resultstest {
namespace {

class SettleVariants : public ResultsFixture {};

TEST_F(SettleVariants, AnOwnContinuationKeepsTheLevelAndRunsInsteadOfTheRestart) {
  game::UserModel::Instance().SetLevelId(3);
  SetCounters(10, 0, 2);
  int continued = 0;
  engine::GameObject* panel = OpenPanel("UI/SettlePanel.prefab", [&continued](engine::GameObject& root) {
    // Set before the panel wakes, since having its own listener also keeps the panel from
    // advancing the level.
    root.GetComponent<game::Settle>()->nextButtonListener = [&continued] { ++continued; };
  });
  world.Step();
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 3) << "a side mode keeps its own count";
  auto* group = Below<game::ADBtnGroup>(panel, "ADMultBtnGrounp");
  ASSERT_NE(group, nullptr);
  RunFor(2.2f);
  group->cancelButton->Press();
  RunFor(2);
  EXPECT_EQ(continued, 1);
  // The total is 10 × (2 - 1) + 0 × 2 = 10, so the gold is still paid when the continuation
  // replaces the restart.
  EXPECT_EQ(Gold(), 10);
  engine::Ref<engine::GameObject> ref(panel);
  EXPECT_TRUE(ref.alive()) << "the continuation decides what becomes of the panel";
}

TEST_F(SettleVariants, DecliningAsksForAnInterstitialInTheCVariant) {
  // Set before the panel opens, so the variant is in place when the player declines.
  SetAb("Room", "DCD");
  ASSERT_NE(game::GameAd::Instance(), nullptr);
  RunFor(1);  // an interstitial has loaded
  game::UserModel::Instance().SetLevelId(4);
  SetCounters(10, 100, 1);
  engine::GameObject* panel = OpenPanel("UI/SettlePanel.prefab");
  world.Step();
  auto* group = Below<game::ADBtnGroup>(panel, "ADMultBtnGrounp");
  ASSERT_NE(group, nullptr);
  RunFor(2.2f);
  group->cancelButton->Press();
  // One step is enough: the interstitial is asked for at the press and does not wait for the coins
  // to land.
  world.Step();
  EXPECT_EQ(services().events().Count("ads", "ShowInterstitial"), 1u);
}

}  // namespace
}  // namespace resultstest
