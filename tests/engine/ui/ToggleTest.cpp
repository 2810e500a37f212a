// Toggles, toggle groups and their value-changed notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// Puts three toggles in one group on the canvas and checks which is on and what listeners hear,
// both for taps sent through the input path and for values set by code. Every change of a tab is
// written to a shared log as its index and "on" or "off", so the cases can compare the order of
// messages too. Cases that only care about later messages clear the log after their set-up.
class ToggleTest : public UiFixture {
 protected:
  void SetUp() override {
    group = Rect("Tabs", {0, 0}, {600, 100})->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      Image* bg = MakeImage("Tab" + std::to_string(i), {-200.0f + 200.0f * static_cast<float>(i), 0},
                            {150, 80}, &group->gameObject());
      auto* t = bg->gameObject().AddComponent<Toggle>();
      t->graphic = MakeImage("Checkmark", {0, 0}, {40, 40}, &bg->gameObject());
      // The checkmark covers the middle of the tab, where At points, so it must let the tap
      // through to the tab's own image.
      t->graphic->raycastTarget = false;
      t->SetGroup(group);
      subs.emplace_back(t->onValueChanged.Connect(
          [this, i](bool on) { log.push_back(std::to_string(i) + (on ? " on" : " off")); }));
      tabs.push_back(t);
    }
  }
  // Screen position of a tab's centre: the 720 by 1280 screen has its middle at 360,640, and the
  // tabs lie at -200, 0 and 200 from it, giving x 160, 360 and 560.
  Vec2 At(int i) const { return {160.0f + 200.0f * static_cast<float>(i), 640}; }

  ToggleGroup* group = nullptr;
  std::vector<Toggle*> tabs;
  std::vector<ScopedConnection> subs;
  std::vector<std::string> log;
};

TEST_F(ToggleTest, GroupKeepsOneOnAndReportsEveryChange) {
  tabs[0]->SetIsOn(true);
  Tap(At(2));
  Tap(At(1));
  // The toggle being replaced reports off before the new one reports on.
  EXPECT_EQ(log, (std::vector<std::string>{"0 on", "0 off", "2 on", "2 off", "1 on"}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{tabs[1]}));
}

TEST_F(ToggleTest, TheLastToggleOnStaysOnUnlessTheGroupAllowsNone) {
  tabs[1]->SetIsOn(true);
  log.clear();
  // Tapping the only toggle that is on would leave the group empty, so the tap changes nothing and
  // sends no message.
  Tap(At(1));
  EXPECT_TRUE(tabs[1]->isOn());
  EXPECT_TRUE(log.empty());
  group->allowSwitchOff = true;
  Tap(At(1));
  EXPECT_FALSE(tabs[1]->isOn());
  EXPECT_EQ(log, (std::vector<std::string>{"1 off"}));
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, WithoutNotifyChangesTheValueSilently) {
  tabs[0]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(tabs[0]->isOn());
  EXPECT_TRUE(log.empty());
  tabs[0]->SetIsOn(true);  // no change, no message
  EXPECT_TRUE(log.empty());
}

TEST_F(ToggleTest, CheckmarkShowsOnlyWhileOn) {
  // The initial hidden state is read after one frame; the changes below show at once, without
  // another step.
  world.Step();
  EXPECT_EQ(tabs[0]->graphic->tint().a, 0) << "hidden from the first frame";
  tabs[2]->SetIsOn(true);
  EXPECT_EQ(tabs[2]->graphic->tint().a, 1);
  EXPECT_EQ(tabs[0]->graphic->tint().a, 0);
  tabs[0]->SetIsOn(true);
  EXPECT_EQ(tabs[2]->graphic->tint().a, 0);
  EXPECT_EQ(tabs[0]->graphic->tint().a, 1);
}

TEST_F(ToggleTest, NonInteractableToggleIgnoresClicksButCodeCanStillSetIt) {
  tabs[0]->SetInteractable(false);
  Tap(At(0));
  EXPECT_FALSE(tabs[0]->isOn());
  tabs[0]->SetIsOn(true);
  EXPECT_TRUE(tabs[0]->isOn());
}

TEST_F(ToggleTest, ToggleWithoutGroupFlipsBothWays) {
  auto* solo = MakeImage("Solo", {0, 300}, {80, 80})->gameObject().AddComponent<Toggle>();
  std::vector<bool> values;
  ScopedConnection l = solo->onValueChanged.Connect([&](bool on) { values.push_back(on); });
  // The toggle sits 300 above the screen's centre, so at y 640 + 300 = 940.
  Tap({360, 940});
  Tap({360, 940});
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, CopiedTogglesJoinTheCopiedGroup) {
  GameObject* copy = world->Instantiate(group->gameObject(), &canvasObject->transform());
  world.Step();
  auto* copiedGroup = copy->GetComponent<ToggleGroup>();
  ASSERT_EQ(copiedGroup->toggles().size(), 3u);
  copiedGroup->toggles()[0]->SetIsOn(true);
  // This switches the first copy off only if both copies belong to the same copied group.
  copiedGroup->toggles()[1]->SetIsOn(true);
  EXPECT_FALSE(copiedGroup->toggles()[0]->isOn());
  EXPECT_FALSE(group->AnyTogglesOn()) << "the original group is untouched";
}

}  // namespace
}  // namespace engine::ui_test
