// The unlock progress bar alone and inside the settlement, and the reward panel's flights.
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/results/ADBtnGroup.h"
#include "game/results/RewardUI.h"
#include "game/skins/UIUnlockPropBar.h"
#include "tests/game/results/ResultsFixture.h"

namespace resultstest {
namespace {

using game::UIUnlockPropBar;

// Plays the unlock bar and the reward panel through their animations and checks labels, requests
// and callbacks at chosen moments. The bar tests open the prefab, start it with SetPer or
// SetSkinBar, then let time pass through RunFor. With SetSkinBar the stored level id decides
// whether the bar closes by itself or waits for the player. The reward test plays the coin flight
// twice on one panel.
class UnlockBarTest : public ResultsFixture {
 protected:
  // Returns null when the panel did not open or carries no bar, so callers assert before use.
  UIUnlockPropBar* OpenBar() {
    engine::GameObject* go = OpenPanel("UI/UnlockPropBar.prefab");
    world.Step();
    return go ? go->GetComponent<UIUnlockPropBar>() : nullptr;
  }
  Table::SkinInfoCfg Skin() {
    Table::SkinInfoCfg s;
    s.id = 3;
    s.logo = "skin_logo_3";
    return s;
  }
  game::GameController::ScreenRequest& Request() { return game::GameController::Requests(world.world()); }
};

TEST_F(UnlockBarTest, TheLabelStopsAtTheTargetsTenthWhileTheFillGoesOn) {
  UIUnlockPropBar* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  bar->SetPer(0.1f, 0.25f, "logo_prop2");
  EXPECT_EQ(bar->perText->text, "10%");
  RunFor(2);
  // NaN in toPer means no stretch is running; it equals nothing, itself included, so the check
  // needs isnan.
  EXPECT_TRUE(std::isnan(bar->toPer)) << "at rest";
  EXPECT_FLOAT_EQ(bar->icon->fillAmount(), 0.25f);
  EXPECT_EQ(bar->perText->text, "20%") << "2.5 tenths round to 2";
  EXPECT_EQ(bar->icon->sprite()->name(), "logo_prop2");
}

TEST_F(UnlockBarTest, StandaloneBarClosesByItselfMidStretch) {
  game::UserModel::Instance().SetLevelId(3);
  UIUnlockPropBar* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  int closes = 0;
  bar->SetSkinBar(Skin(), [&closes] { ++closes; });
  EXPECT_EQ(bar->perText->text, "30%");
  // The bar's object is destroyed after the close, so the last check asks this reference, not the
  // raw pointer.
  engine::Ref<engine::GameObject> ref(&bar->gameObject());
  // The close is due at 0.5 + 1.5 = 2.0 s; the checks at 1.9 s and 2.05 s bracket it.
  RunFor(1.9f);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(bar->perText->text, "40%");
  RunFor(0.15f);  // the title lands at 0.5 s, then 1.5 s
  EXPECT_EQ(closes, 1);
  RunFor(0.2f);
  EXPECT_FALSE(ref.alive());
  EXPECT_FALSE(Request().isOpenSkinUI) << "no unlock offered mid-stretch";
}

TEST_F(UnlockBarTest, TheTenthLevelOffersTheSkinForAnAd) {
  game::UserModel::Instance().SetLevelId(9);
  UIUnlockPropBar* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  int closes = 0;
  bar->SetSkinBar(Skin(), [&closes] { ++closes; });
  RunFor(2.5f);
  EXPECT_EQ(closes, 0) << "waits for the player";
  auto* group = bar->gameObject().GetComponentInChildren<game::ADBtnGroup>(false);
  ASSERT_NE(group, nullptr) << "the ad group is shown";
  EXPECT_EQ(group->ptName, "Unlock_Skin");
  EXPECT_TRUE(Request().isOpenSkinUI);
  // One less than the skin row's id of 3; IsUnlockSkin below counts the same way.
  EXPECT_EQ(Request().scrollToSkinId, 2);
  RunFor(2.1f);
  group->sureButton->Press();
  RunFor(3.5f);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(game::UserModel::Instance().IsUnlockSkin(2));
}

class RewardPanelTest : public ResultsFixture {};

TEST_F(RewardPanelTest, CoinsFlyToTheCounterAndTheActionFollowsTheLastDeparture) {
  engine::GameObject* panel = OpenPanel("UI/RewardPanel.prefab");
  ASSERT_NE(panel, nullptr);
  world.Step();
  auto* reward = panel->GetComponent<game::RewardUI>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->gold_cfg.size(), 14u);
  for (bool spread : {true, false}) {
    int done = 0;
    reward->playGoldFlyEffect({0, 0, 0}, spread, [&done] { ++done; });
    // Still 14 on the second pass, so a new flight does not add to the previous list.
    EXPECT_EQ(reward->goldList.size(), 14u);
    // Seconds until the action is due; the checks run 0.05 s before and after it.
    float at = spread ? 1.1f : 0.85f;
    RunFor(at - 0.05f);
    EXPECT_EQ(done, 0) << spread;
    RunFor(0.1f);
    EXPECT_EQ(done, 1) << spread;
    RunFor(0.2f);
    int flying = 0;
    for (const auto& c : reward->goldList) flying += c.alive() ? 1 : 0;
    EXPECT_EQ(flying, 0) << "every coin has landed and gone";
  }
}

}  // namespace
}  // namespace resultstest
