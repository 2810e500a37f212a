// What the settlement's unlock bar shows by the "UnlockType" value and the advanced level id.
#include <gtest/gtest.h>

#include "game/results/UnlockBarPlan.h"

namespace {

using game::UnlockBarPlan;

// Feeds unlock settings and a level id to UnlockBarPlan::For and compares the plan it returns,
// with no scene or panel involved. The level id is the one already advanced by the settlement, so
// the stretch runs from the previous level to this one. Each row holds the inputs and then the
// expected plan, where an unlockSkinId of -1 means that no skin is unlocked.
struct Case {
  const char* name;
  std::string type;
  int levelId;
  std::string firstUnlockP;
  bool show;
  float start, end;
  std::string icon;
  bool openPropUI;
  int unlockSkinId;
};

// The test framework finds this overload by argument type and prints the case's name instead of
// its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Table::SkinInfoCfg NextSkin() {
  Table::SkinInfoCfg skin;
  skin.id = 4;
  skin.logo = "skin_logo_4";
  return skin;
}

class UnlockBarModes : public ::testing::TestWithParam<Case> {};

TEST_P(UnlockBarModes, ShowTheRightStretchAndFlags) {
  const Case& c = GetParam();
  UnlockBarPlan::Inputs in;
  in.unlockType = c.type;
  in.levelId = c.levelId;
  in.firstUnlockP = c.firstUnlockP;
  // The numbers are the levels at which each prop is reached, in ascending order.
  in.props = {{5, "logo_a"}, {12, "logo_b"}};
  // Only the skin mode gets a next skin; the other modes leave it unset.
  if (c.type == "Skin") in.nextSkin = NextSkin();
  UnlockBarPlan plan = UnlockBarPlan::For(in);
  EXPECT_EQ(plan.show, c.show);
  // The stretch and icon are compared only for a visible bar; the flags below are checked for
  // hidden plans too.
  if (c.show) {
    EXPECT_FLOAT_EQ(plan.start, c.start);
    EXPECT_FLOAT_EQ(plan.end, c.end);
    EXPECT_EQ(plan.icon, c.icon);
  }
  EXPECT_EQ(plan.openPropUI, c.openPropUI);
  EXPECT_EQ(plan.unlockSkinId, c.unlockSkinId);
}

// Default and skin stretches are tenths: level 7 runs from 6/10 to 7/10, and level 11 starts again
// at 0. Prop stretches divide by the gap between props. The first spans 5 - 1 = 4 levels, so level
// 2 runs from 1/4 to 2/4; the second spans 12 - 5 = 7, so level 5 runs from 0 to 1/7. Skin id 4 is
// reported as 3.
INSTANTIATE_TEST_SUITE_P(
    UnlockBarPlan, UnlockBarModes,
    ::testing::Values(
        // The first two props, over levels 1-10 and 11-20.
        Case{"FirstPropLevel1", "Default", 1, "Default", true, 0, 0.1f, "logo_prop3", false, -1},
        Case{"FirstPropLevel7", "Default", 7, "Default", true, 0.6f, 0.7f, "logo_prop3", false, -1},
        Case{"FirstPropLevel10OpensThePropScreen", "Default", 10, "Default", true, 0.9f, 1, "logo_prop3",
             true, -1},
        Case{"WaxFirst", "Default", 10, "Wax", true, 0.9f, 1, "logo_prop2", true, -1},
        Case{"SecondPropLevel11", "Default", 11, "Default", true, 0, 0.1f, "logo_prop2", false, -1},
        Case{"SecondPropLevel20OpensThePropScreen", "Default", 20, "Default", true, 0.9f, 1, "logo_prop2",
             true, -1},
        Case{"WaxSecond", "Default", 15, "Wax", true, 0.4f, 0.5f, "logo_prop3", false, -1},
        Case{"Level30NotAFirstPropLevel", "Default", 30, "Default", false, 0, 0, "", false, -1},
        Case{"Level21Hidden", "Default", 21, "Default", false, 0, 0, "", false, -1},
        // The next level skin over its ten levels; every tenth level unlocks it.
        Case{"SkinLevel13", "Skin", 13, "Default", true, 0.2f, 0.3f, "skin_logo_4", false, -1},
        Case{"SkinLevel10Unlocks", "Skin", 10, "Default", true, 0.9f, 1, "skin_logo_4", false, 3},
        Case{"SkinLevel20Unlocks", "Skin", 20, "Default", true, 0.9f, 1, "skin_logo_4", false, 3},
        Case{"SkinLevel30Unlocks", "Skin", 30, "Default", true, 0.9f, 1, "skin_logo_4", false, 3},
        // The prop list: props at 5 and 12, counted from level 1.
        Case{"PropFirstStretch", "Prop", 2, "Default", true, 0.25f, 0.5f, "logo_a", false, -1},
        Case{"PropLastOfFirstStretch", "Prop", 4, "Default", true, 0.75f, 1, "logo_a", false, -1},
        Case{"PropSecondStretch", "Prop", 5, "Default", true, 0, 1 / 7.0f, "logo_b", false, -1},
        Case{"PropListDone", "Prop", 12, "Default", false, 0, 0, "", false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnlockBarPlan, SkinModeWithoutANextSkinStaysHidden) {
  UnlockBarPlan::Inputs in;
  in.unlockType = "Skin";
  // Level 10 would unlock a skin if there were one, so this also checks that no id is reported
  // without it.
  in.levelId = 10;
  UnlockBarPlan plan = UnlockBarPlan::For(in);
  EXPECT_FALSE(plan.show);
  EXPECT_EQ(plan.unlockSkinId, -1);
}

TEST(UnlockBarPlan, PropListOutOfOrderLeavesTheBarHiddenRatherThanDividingByZero) {
  UnlockBarPlan::Inputs in;
  in.unlockType = "Prop";
  in.levelId = 0;  // a settlement that does not advance the level
  // A prop at level 1 makes the first stretch 1 - 1 = 0 levels long, and level 0 still lies before
  // it, so the zero length would become the divisor.
  in.props = {{1, "logo_a"}};
  EXPECT_FALSE(UnlockBarPlan::For(in).show);
}

}  // namespace
