// The HUD: keyed number tips, the coin pay-out and the start hint.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/GameUI.h"
#include "game/level/Guide.h"
#include "game/profile/DataManager.h"
#include "game/profile/UserModel.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using game::GameUI;

// Builds a small scene by hand for each test: a tagged main camera, a canvas, the HUD with its tip
// template, and a gold panel beside the HUD. Tests act on the HUD through Show or the pay-out
// calls, advance time with RunFor or world.Step, then read displayTipsTextDict, LiveTips or the
// user's balance.
class GameUITest : public leveltest::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // A skip or fatal failure inside the base SetUp returns from that function only, so it has to
    // be checked here before the world is used.
    if (IsSkipped() || HasFatalFailure()) return;
    engine::GameObject* cam = world.Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    canvas = world.Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* hudObject = world.Make("HUD", canvas);
    engine::RectTransform& rt = engine::RectTransform::Of(*hudObject);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    engine::GameObject* tip = world.Make("Tip", hudObject);
    engine::RectTransform::Of(*tip).SetSizeDelta({200, 80});
    tip->AddComponent<engine::Text>([](engine::Text& t) { t.fontSize = 50; });
    tip->AddComponent<engine::Outline>();
    // The template sits inactive under the HUD, which is how LiveTips tells it from the tips that
    // are showing.
    tip->SetActive(false);
    engine::GameObject* panel = world.Make("UserPanel", canvas);
    engine::GameObject* icon = world.Make("GoldImage", panel);
    icon->AddComponent<engine::Image>();
    hud = hudObject->AddComponent<GameUI>([tip](GameUI& ui) { ui.tipsTextTemplate = tip; });
    world.Step();
  }
  // Shows a tip with fixed place, colours and size, and returns the one now held for the key, or
  // null when there is no entry. It asks count first because operator[] would insert an empty
  // entry, and UnkeyedTipsGoAwayAfterFading expects the dictionary to stay empty.
  engine::Text* Show(const std::string& text, int key, float rise = 200) {
    hud->ShowTips(text, {270, 480}, {1, 0, 0, 1}, {1, 1, 1, 1}, {4, -4}, rise, 100, 1.2f, 0.1f, key, true);
    return hud->displayTipsTextDict.count(key) ? hud->displayTipsTextDict[key].get() : nullptr;
  }
  std::vector<engine::Text*> LiveTips() {
    std::vector<engine::Text*> out;
    for (engine::Transform* t : hud->transform().children()) {
      auto* text = t->gameObject().GetComponent<engine::Text>();
      // A replaced tip can still be a child of the HUD while its destruction is pending, so it is
      // left out along with the inactive ones.
      if (text && t->gameObject().activeSelf() && !t->gameObject().isDestroying()) out.push_back(text);
    }
    return out;
  }

  engine::GameObject* canvas = nullptr;
  GameUI* hud = nullptr;
};

TEST_F(GameUITest, GainsCloseTogetherSumIntoOneTip) {
  Show("+3", 2);
  RunFor(0.1f);
  engine::Text* tip = Show("+2", 2);
  world.Step();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->text, "+5");
  // The size given to ShowTips wins over the template's 50.
  EXPECT_EQ(tip->fontSize, 100);
  EXPECT_EQ(LiveTips().size(), 1u);
  // The sum carries on from the tip's current value: 5 - 9 = -4.
  Show("-9", 2);
  world.Step();
  EXPECT_EQ(hud->displayTipsTextDict[2]->text, "-4") << "a sum below zero has no plus";
}

TEST_F(GameUITest, LossAndGainTipsUseTheirOwnKeys) {
  Show("-4", 1, -150);
  Show("+4", 2);
  world.Step();
  EXPECT_EQ(LiveTips().size(), 2u);
  EXPECT_EQ(hud->displayTipsTextDict[1]->text, "-4");
  EXPECT_EQ(hud->displayTipsTextDict[2]->text, "+4");
}

TEST_F(GameUITest, ATipThatHasRisenTooFarIsReplacedWithoutSumming) {
  Show("+3", 2);
  RunFor(0.5f);  // well past 60 units of its 200-unit rise
  // The old +3 still holds key 2, yet the new tip reads +2 and not +5 because of how far the old
  // one has moved.
  EXPECT_EQ(Show("+2", 2)->text, "+2");
  // A faded keyed tip stays, invisible, until replaced.
  RunFor(1.5f);
  engine::Text* faded = hud->displayTipsTextDict[2].get();
  ASSERT_NE(faded, nullptr);
  EXPECT_NEAR(faded->color.a, 0, 1e-4f);
  EXPECT_EQ(Show("+1", 2)->text, "+1");
  world.Step();
  EXPECT_EQ(LiveTips().size(), 1u);
}

// A tip that rises 30 units could never get past 60, so here the whole rise is the limit. At about
// 15 units +3 and +2 still give +5; once all 30 are done, the next +2 stands alone.
TEST_F(GameUITest, ASmallRiseLimitsTheSummingDistanceToTheRise) {
  Show("+3", 2, 30);
  RunFor(0.6f);  // risen about 15 of 30 units
  EXPECT_EQ(Show("+2", 2, 30)->text, "+5");
  RunFor(1.4f);  // the whole 30
  EXPECT_EQ(Show("+2", 2, 30)->text, "+2");
}

// Key 0 leaves no entry in the dictionary, and the tip is gone within 1.4 s, unlike a keyed tip,
// which lingers invisibly.
TEST_F(GameUITest, UnkeyedTipsGoAwayAfterFading) {
  Show("great", 0);
  world.Step();
  EXPECT_EQ(LiveTips().size(), 1u);
  RunFor(1.4f);
  EXPECT_TRUE(LiveTips().empty());
  EXPECT_TRUE(hud->displayTipsTextDict.empty());
}

TEST_F(GameUITest, PayOutCreditsOnceOnTheRightArrival) {
  struct Case {
    int arrival, gold, coins;
    bool pays;
  };
  // The second arrival (index 1) pays, unless there is a single gold or a single coin, when the
  // first (index 0) has to. With 10 gold and 5 coins, arrivals 0 and 2 pay nothing, so the amount
  // is credited once.
  const Case cases[] = {{0, 1, 5, true},   {1, 1, 5, false}, {0, 10, 5, false}, {1, 10, 5, true},
                        {2, 10, 5, false}, {0, 10, 1, true}, {0, 2, 14, false}, {1, 2, 14, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(GameUI::PaysOnArrival(c.arrival, c.gold, c.coins), c.pays)
        << "arrival " << c.arrival << ", " << c.gold << " gold, " << c.coins << " coins";
  }
  auto& user = game::UserModel::Instance();
  int before = user.Gold();
  game::DataManager::counters().levelGainGold = 0;
  hud->GainGoldWithFlyEffect(10, {0, 0, 5}, 1);
  RunFor(0.5f);
  EXPECT_EQ(user.Gold(), before) << "nothing is paid before the coins arrive";
  RunFor(1.5f);
  EXPECT_EQ(user.Gold(), before + 10);
  // The counter stands at 1 after a pay-out of 10, so it does not measure the gold credited.
  EXPECT_EQ(game::DataManager::counters().levelGainGold, 1);
  // A one-coin layout still pays.
  hud->GainGoldWithFlyEffect(3, {0, 0, 5}, {{1, {0, 0}}}, 1);
  RunFor(1.5f);
  EXPECT_EQ(user.Gold(), before + 13);
}

TEST_F(GameUITest, PayOutWithoutAGoldCounterSaysSo) {
  world->DestroyImmediate(&canvas->transform().Find("UserPanel")->gameObject());
  auto& user = game::UserModel::Instance();
  int before = user.Gold();
  testing_support::LogCapture log;
  hud->GainGoldWithFlyEffect(10, {0, 0, 5}, 1);
  // Two seconds is as long as the successful pay-out above is given, so an unchanged balance means
  // that no coins are on their way.
  RunFor(2);
  EXPECT_EQ(user.Gold(), before) << "no flight, no pay-out";
  EXPECT_TRUE(log.HasError("GameUI 'Canvas/HUD': no 'UserPanel'/'GoldImage' beside it for 10 gold"))
      << (log.errors().empty() ? "no error" : log.errors().front());
}

TEST_F(GameUITest, HoldHintPulsesAndHides) {
  engine::GameObject* g = world.Make("Guide", canvas);
  engine::GameObject* finger = world.Make("Finger", g);
  auto* fingerImage = finger->AddComponent<engine::Image>();
  engine::GameObject* nav = world.Make("Nav", g);
  auto* navImage = nav->AddComponent<engine::Image>();
  auto* guide = g->AddComponent<game::Guide>([&](game::Guide& gd) {
    gd.fingerImage = fingerImage;
    gd.navImage = navImage;
  });
  world.Step();
  RunFor(0.5f);
  // One pulse takes about a second: the finger is near 1.5 times its size half way through and
  // back under 1.1 at the end.
  EXPECT_NEAR(finger->transform().localScale().x, 1.5f, 0.05f);
  RunFor(0.5f);
  EXPECT_LT(finger->transform().localScale().x, 1.1f);
  guide->SetFingerVisiable(false);
  EXPECT_FALSE(fingerImage->enabled());
  EXPECT_FALSE(navImage->enabled());
  guide->SetFingerVisiable(true);
  EXPECT_TRUE(fingerImage->enabled());
}

TEST_F(GameUITest, SlideHintSwingsTheFingerToTheOtherSide) {
  engine::GameObject* g = world.Make("Guide", canvas);
  engine::GameObject* finger = world.Make("Finger", g);
  auto* fingerImage = finger->AddComponent<engine::Image>();
  engine::RectTransform::Of(*finger).SetAnchoredPosition({100, 0});
  g->AddComponent<game::Guide>([&](game::Guide& gd) {
    gd.fingerImage = fingerImage;
    gd.guideType = game::Guide::GuideType::Slide;
  });
  world.Step();
  RunFor(1.0f);
  EXPECT_NEAR(finger->transform().localPosition().x, -100, 4);
  // The finger goes from x = 100 to -100 in about a second and then returns. The check comes just
  // before the end of the way back, hence a tolerance of 8 here against 4 at the far side.
  RunFor(0.97f);  // the way back ends 2.01 s after the start
  EXPECT_NEAR(finger->transform().localPosition().x, 100, 8);
}

}  // namespace
