// The skin and prop screens of the shipped main scene, with a stand-in runner: trying on, buying,
// leaving, and the level's props following the choice.
#include <gtest/gtest.h>

#include "engine/prefs/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/Common.h"
#include "game/level/Level.h"
#include "game/profile/UserModel.h"
#include "game/runner/track/PropModel.h"
#include "game/skins/UIUnlockProp.h"
#include "game/skins/UIUnlockSkin.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using game::Common;
using game::GameController;
using game::UIUnlockProp;
using game::UIUnlockSkin;
using game::UserModel;

class ShopScreensTest : public leveltest::LevelFixture {
 protected:
  UIUnlockSkin* OpenSkins(GameController* c) {
    c->ShowSkinUI(-1);
    world.Step(2);  // the selection lands on the next frame
    return c->unlockSkin->GetComponent<UIUnlockSkin>();
  }
  UIUnlockProp* OpenProps(GameController* c) {
    c->unlockProp->SetActive(true);
    world.Step(1);
    return c->unlockProp->GetComponent<UIUnlockProp>();
  }
  // Reads the child's own flag, not that of its ancestors, so it can be true on a hidden screen. A
  // child that does not exist counts as not shown.
  static bool Shown(engine::Component& item, const char* child) {
    engine::Transform* t = Common::seekChildByName(&item.transform(), child);
    return t && t->gameObject().activeSelf();
  }
  // The button must have a direct child named "Text" with a Text component, since neither lookup
  // is checked.
  static std::string Label(engine::Button& button) {
    return button.transform().Find("Text")->gameObject().GetComponent<engine::Text>()->text;
  }
  const std::string& WornModel() const { return runner->skins.back(); }
};

TEST_F(ShopScreensTest, ALockedLevelSkinCanBeTriedOnOnceItsLevelIsReachedAndComesOffWhenLeft) {
  UserModel::Instance().SetLevelId(5);
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  UIUnlockSkin* screen = OpenSkins(c);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->toggles().size(), c->skinInfoCfgs.size());
  // Toggles follow the order of skinInfoCfgs, so index 1 is also the skin's index in the profile.
  // The reference is used again after the screen is hidden and reopened, which requires the screen
  // to keep its toggle objects.
  engine::Toggle& woman = *screen->toggles()[1];  // the level skin of level 10
  EXPECT_FALSE(woman.interactable()) << "locked below its level";
  EXPECT_TRUE(Shown(woman, "lock"));
  EXPECT_FALSE(Shown(woman, "icon"));
  screen->Hide();

  UserModel::Instance().SetLevelId(10);
  screen = OpenSkins(c);
  EXPECT_TRUE(woman.interactable());
  EXPECT_TRUE(Shown(woman, "unlockADFlag")) << "it carries the ad flag";
  EXPECT_FALSE(Shown(woman, "lock"));
  // Trying on changes the runner and unlockSelectId only. The profile still selects skin 0, and
  // that is what Hide falls back on below.
  woman.SetIsOn(true);
  EXPECT_EQ(screen->unlockSelectId, 1);
  EXPECT_EQ(WornModel(), c->skinInfoCfgs[1].model) << "the runner wears it";
  EXPECT_EQ(UserModel::Instance().SelectSkinId(), 0) << "the profile keeps its own";
  EXPECT_TRUE(screen->adGetSkinButton->gameObject().activeSelf());
  EXPECT_FALSE(screen->unlockButton->gameObject().activeSelf());
  EXPECT_FALSE(c->virtualCamera->enabled()) << "the camera looks at the runner for the screen";

  screen->Hide();
  EXPECT_EQ(WornModel(), c->skinInfoCfgs[0].model) << "leaving takes the tried skin off";
  EXPECT_EQ(screen->unlockSelectId, -1);
  EXPECT_TRUE(c->virtualCamera->enabled());
  EXPECT_FALSE(UserModel::Instance().IsUnlockSkin(1));
}

TEST_F(ShopScreensTest, TheAdUnlocksTheSkinBeingTriedAndWearsIt) {
  UserModel::Instance().SetLevelId(10);
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  UIUnlockSkin* screen = OpenSkins(c);
  screen->toggles()[1]->SetIsOn(true);
  // The call names no skin, so it has to follow the toggle that puts skin 1 on trial. It ends the
  // trial, and leaving then keeps skin 1 because the profile itself now selects it.
  screen->OnAdUnlockSkin();
  EXPECT_TRUE(UserModel::Instance().IsUnlockSkin(1));
  EXPECT_EQ(UserModel::Instance().SelectSkinId(), 1);
  EXPECT_EQ(screen->unlockSelectId, -1);
  screen->Hide();
  EXPECT_EQ(WornModel(), c->skinInfoCfgs[1].model) << "kept after leaving";
}

TEST_F(ShopScreensTest, ShortGoldOnlyFlashesThePriceAndAPurchaseIsSavedAtOnce) {
  UserModel::Instance().SetGold(999);
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  UIUnlockSkin* screen = OpenSkins(c);
  // Returns an index into skinInfoCfgs, or -1 when no gold skin is left to offer.
  int first = screen->GetNextDiamonUnlockSkinInfo();
  ASSERT_EQ(first, 2) << "the cheapest gold skin";
  int price = c->skinInfoCfgs[2].unlockCondition;
  EXPECT_EQ(Label(*screen->unlockButton), std::to_string(price));
  // One gold short is the closest refusal: the press may animate the label but must leave both the
  // gold and the unlocked skins alone.
  UserModel::Instance().SetGold(price - 1);
  screen->unlockButton->Press();
  // The flash is sampled twice: at 0.3 s, near its peak, when the label is red and stretched to
  // 1.5, and at 0.65 s in all, when colour and scale must be back to normal.
  RunFor(0.3f);
  engine::Transform* label = screen->unlockButton->transform().Find("Text");
  EXPECT_GT(label->gameObject().GetComponent<engine::Text>()->color.r, 0.9f);
  EXPECT_LT(label->gameObject().GetComponent<engine::Text>()->color.g, 0.1f) << "red at the peak";
  EXPECT_NEAR(label->localScale().y, 1.5f, 0.05f);
  RunFor(0.35f);
  EXPECT_NEAR(label->gameObject().GetComponent<engine::Text>()->color.g, 1, 0.01f) << "white again";
  EXPECT_NEAR(label->localScale().y, 1, 0.01f);
  EXPECT_FALSE(UserModel::Instance().IsUnlockSkin(2));
  EXPECT_EQ(UserModel::Instance().Gold(), price - 1);

  // Five more than the price, so the remainder of 5 shows that exactly the price was taken.
  UserModel::Instance().SetGold(price + 5);
  screen->unlockButton->Press();
  EXPECT_TRUE(UserModel::Instance().IsUnlockSkin(2));
  EXPECT_EQ(UserModel::Instance().Gold(), 5);
  EXPECT_EQ(UserModel::Instance().SelectSkinId(), 2);
  EXPECT_EQ(WornModel(), c->skinInfoCfgs[2].model);
  int next = screen->GetNextDiamonUnlockSkinInfo();
  // Must stop the test on -1, because the cast to size_t below would turn it into a huge index.
  ASSERT_NE(next, -1);
  EXPECT_EQ(Label(*screen->unlockButton),
            std::to_string(c->skinInfoCfgs[static_cast<std::size_t>(next)].unlockCondition));
  // Read straight from the store with no restart or save call in between, so the press itself must
  // have written all three values. The list holds skin indexes: 0, owned from the start, and 2,
  // just bought.
  EXPECT_EQ(world.store()->GetString("d_67unlockSkinIds"), "0,2");
  EXPECT_EQ(world.store()->GetInt("d_67SkinId"), 2);
  EXPECT_EQ(world.store()->GetInt("d_67gold"), 5);
}

TEST_F(ShopScreensTest, APropIsBoughtChosenAndShownOnTheLevelsPickups) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  UIUnlockProp* screen = OpenProps(c);
  ASSERT_EQ(screen->toggles().size(), c->propCfgs.size());
  EXPECT_FALSE(screen->toggles()[1]->interactable()) << "locked";
  ASSERT_EQ(screen->GetCanUnlockPropIndex(), 1);
  // Exactly the price: equal gold is enough, and the purchase leaves 0.
  UserModel::Instance().SetGold(c->propCfgs[1].diamondCost);
  screen->unlockButton->Press();
  EXPECT_TRUE(UserModel::Instance().IsUnlockProp(1));
  EXPECT_EQ(UserModel::Instance().Gold(), 0);
  EXPECT_EQ(UserModel::Instance().SelectPropId(), 1);
  EXPECT_EQ(world.store()->GetInt("d_67PropId"), 1);
  // Level 1's razors now show the first prop's look (the tape, by default).
  auto pickups = world->FindObjectsOfType<game::PropModel>();
  ASSERT_FALSE(pickups.empty());
  for (game::PropModel* p : pickups) {
    const auto& children = p->transform().children();
    // Index 2 is read below, so at least three children are needed. Prop 1 shows child 2 rather
    // than child 1 because PropModel::LookOf swaps props 1 and 2 unless wax comes first.
    ASSERT_GT(children.size(), 2u);
    EXPECT_FALSE(children[0]->gameObject().activeSelf());
    EXPECT_TRUE(children[2]->gameObject().activeSelf()) << children[2]->gameObject().name();
  }
  // Prop 0 is already owned, so choosing it costs nothing. The pickups found earlier must change
  // at once, without a step or a reload of the level.
  screen->toggles()[0]->SetIsOn(true);
  EXPECT_EQ(UserModel::Instance().SelectPropId(), 0);
  EXPECT_TRUE(pickups.front()->transform().GetChild(0)->gameObject().activeSelf()) << "the razor again";
}

TEST_F(ShopScreensTest, AFreePropIsNeverSoldAndOneInDevelopmentNeverChosen) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  // The table is edited before OpenProps, because the screen takes its toggles and its offer from
  // it. Four rows are enough for one free, one unselectable and one priced prop after the first.
  c->propCfgs.resize(4);
  c->propCfgs[1].diamondCost = 0;      // free: never for sale, selectable once unlocked
  c->propCfgs[2].development = false;  // shown, never selectable
  c->propCfgs[3].diamondCost = 700;
  UserModel::Instance().UnlockProp(1);
  UserModel::Instance().UnlockProp(2);
  UIUnlockProp* screen = OpenProps(c);
  // Prop 1 has no price and prop 2 is already unlocked, which leaves prop 3 at 700 as the first
  // one for sale.
  EXPECT_EQ(screen->GetCanUnlockPropIndex(), 3);
  EXPECT_EQ(Label(*screen->unlockButton), "700");
  EXPECT_TRUE(screen->toggles()[1]->interactable());
  EXPECT_FALSE(screen->toggles()[2]->interactable()) << "in development, though unlocked";
  // Unlocking through the profile bypasses the screen, so the button has to be told to look again.
  UserModel::Instance().UnlockProp(3);
  screen->UpdateUnlockButton();
  EXPECT_FALSE(screen->unlockButton->gameObject().activeSelf()) << "nothing left for sale";
}

TEST_F(ShopScreensTest, ASkinRowNamingAnIconTheAtlasLacksIsNamedInTheError) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  c->skinInfoCfgs[3].icon = "skin_icon_missing";
  // The capture must exist before the screen opens, since the error is logged while the list is
  // being built.
  testing_support::LogCapture log;
  UIUnlockSkin* screen = OpenSkins(c);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(log.HasError("skin_icon_missing")) << "the error names the sprite";
  EXPECT_EQ(screen->toggles().size(), c->skinInfoCfgs.size()) << "the list is built all the same";
}

TEST_F(ShopScreensTest, ScrollingToASkinMovesTheBarByItsRowAndMarksItNew) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  UIUnlockSkin* screen = OpenSkins(c);
  ASSERT_TRUE(screen->scrollbar);
  // ScrollTo(8) needs a ninth item. The height checked next also assumes three rows, which at four
  // a row means 9 to 12 skins.
  ASSERT_GE(screen->toggles().size(), 9u);
  // Three rows of 150-pixel items 190 apart: 40 between and around them.
  EXPECT_FLOAT_EQ(screen->contentHeight(), 150 * 3 + 40 * 4);
  screen->ScrollTo(8, true);  // third row: y = -75 - 40 - 2 x 190
  // The bar reads 1 at the top and falls with depth: the item's centre lies 495 of 610 pixels
  // down, so the value is 1 - 495 / 610, about 0.189.
  EXPECT_NEAR(screen->scrollbar->value(), 1 - (75 + 40 + 380) / screen->contentHeight(), 1e-4f);
  for (std::size_t i = 0; i < screen->toggles().size(); ++i) {
    EXPECT_EQ(Shown(*screen->toggles()[i], "newText"), i == 8) << "item " << i;
  }
  // Item 5 is in the second row, second column (5 = 4 + 1), so one pair of items gives both the
  // column and the row spacing. Y grows upwards, hence first minus sixth.
  engine::Vec2 first = engine::RectTransform::Of(screen->toggles()[0]->gameObject()).anchoredPosition();
  engine::Vec2 sixth = engine::RectTransform::Of(screen->toggles()[5]->gameObject()).anchoredPosition();
  EXPECT_FLOAT_EQ(sixth.x - first.x, 170) << "four a row, 170 apart";
  EXPECT_FLOAT_EQ(first.y - sixth.y, 190);
}

}  // namespace
