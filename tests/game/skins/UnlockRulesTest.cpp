// Which skin and prop the shop screens offer, how a skin's toggle looks, and which look a prop puts on
// the track.
#include <gtest/gtest.h>

#include <set>

#include "game/runner/track/PropModel.h"
#include "game/skins/UnlockRules.h"

namespace {

using game::UnlockRules;
using Look = game::UnlockRules::SkinLook;

// Type 1 takes the condition as a level id, type 2 as a price in gold.
Table::SkinInfoCfg Skin(int type, int condition) {
  Table::SkinInfoCfg s;
  s.unlockType = type;
  s.unlockCondition = condition;
  return s;
}

// With `development` true a prop can be chosen, so these props differ in price alone.
Table::PropCfg Prop(int cost) {
  Table::PropCfg p;
  p.development = true;
  p.diamondCost = cost;
  return p;
}

// Holds its own copy of the set, so the predicate stays valid after the argument is gone.
auto UnlockedAmong(std::set<int> ids) {
  return [ids](int k) { return ids.count(k) != 0; };
}

TEST(UnlockRulesTest, TheCheapestLockedGoldSkinIsOfferedTheEarlierOneAmongEqualPrices) {
  struct Case {
    const char* name;
    std::vector<Table::SkinInfoCfg> skins;
    std::set<int> unlocked;
    int offered;
  };
  // Unlocked and offered skins are given by list index, and -1 means nothing to sell. In the first
  // row 800 stands at index 1 and 500 at both 2 and 3, so 2 wins.
  const std::vector<Case> cases = {
      {"two at one price: the first in list order",
       {Skin(1, 0), Skin(2, 800), Skin(2, 500), Skin(2, 500)},
       {0},
       2},
      {"the cheaper one later in the list", {Skin(2, 900), Skin(1, 10), Skin(2, 300)}, {}, 2},
      {"an unlocked one is not sold again", {Skin(2, 300), Skin(2, 300)}, {0}, 1},
      {"level and other skins are never sold", {Skin(1, 0), Skin(1, 20), Skin(3, 0), Skin(4, 100)}, {}, -1},
      {"all bought", {Skin(2, 100), Skin(2, 200)}, {0, 1}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnlockRules::NextGoldSkin(c.skins, UnlockedAmong(c.unlocked)), c.offered) << c.name;
  }
}

TEST(UnlockRulesTest, ALevelSkinIsLockedUntilItsLevelThenCanBeTriedOn) {
  struct Case {
    Table::SkinInfoCfg skin;
    int levelId;
    bool unlocked;
    Look look;
  };
  // The level itself is enough (10 of 10), and an unlocked skin stays so even at level id 3. Types
  // 2 to 4 remain locked whatever the level, since only type 1 can be tried on.
  const std::vector<Case> cases = {
      {Skin(1, 10), 9, false, Look::Locked},   {Skin(1, 10), 10, false, Look::TryOn},
      {Skin(1, 10), 40, false, Look::TryOn},   {Skin(1, 10), 3, true, Look::Unlocked},
      {Skin(2, 100), 50, false, Look::Locked}, {Skin(3, 0), 50, false, Look::Locked},
      {Skin(4, 0), 50, false, Look::Locked},   {Skin(4, 0), 0, true, Look::Unlocked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.skin.unlockType) + " at level id " + std::to_string(c.levelId));
    // The predicate ignores the index it is given and answers with the row's flag, so the 4 passed
    // as index has no bearing on these rows.
    EXPECT_EQ(UnlockRules::LookOf(c.skin, 4, c.levelId, [&c](int) { return c.unlocked; }), c.look);
  }
}

TEST(UnlockRulesTest, APropWithoutAPriceIsNeverSold) {
  // Unlike skins, props are offered in list order and not by price: index 3 at 500 comes before
  // index 4 at 300. Zero and negative prices are both skipped.
  std::vector<Table::PropCfg> props = {Prop(0), Prop(0), Prop(-5), Prop(500), Prop(300)};
  EXPECT_EQ(UnlockRules::NextPropForSale(props, UnlockedAmong({0})), 3)
      << "the first priced prop in list order";
  EXPECT_EQ(UnlockRules::NextPropForSale(props, UnlockedAmong({0, 3})), 4);
  EXPECT_EQ(UnlockRules::NextPropForSale(props, UnlockedAmong({0, 3, 4})), -1) << "the free ones stay unsold";
}

TEST(UnlockRulesTest, TheFirstTwoPropsTradeLooksUnlessWaxComesFirst) {
  // Only props 1 and 2 depend on the flag; these keep their own number as their look either way.
  for (int prop : {0, 3, 4, 5}) {
    EXPECT_EQ(game::PropModel::LookOf(prop, false), prop);
    EXPECT_EQ(game::PropModel::LookOf(prop, true), prop);
  }
  EXPECT_EQ(game::PropModel::LookOf(1, true), 1) << "wax first: the wax strip";
  EXPECT_EQ(game::PropModel::LookOf(2, true), 2);
  EXPECT_EQ(game::PropModel::LookOf(1, false), 2) << "by default the tape comes first";
  EXPECT_EQ(game::PropModel::LookOf(2, false), 1);
}

}  // namespace
