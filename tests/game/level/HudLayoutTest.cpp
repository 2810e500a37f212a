// The shipped main scene's HUD as a player sees it on phone screens: the gold counter shows every
// balance whole, and the hidden menu leaves the screen.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/Common.h"
#include "game/common/FloatExtensions.h"
#include "game/profile/UserModel.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using game::Common;
using game::GameController;

// Runs each test once per screen size. The size is set after the base SetUp but before a test
// starts the main scene, so the scene starts up on that screen.
class HudLayoutTest : public leveltest::LevelFixture, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine::Screen::SetSize(GetParam().x, GetParam().y);
  }
  // The screen size is static and outlives the fixture, so it is put back for whichever test runs
  // next.
  void TearDown() override { engine::Screen::SetSize(540, 960); }
  engine::Transform* Find(GameController* c, const std::string& name) {
    return Common::seekChildByName(&c->canvas->transform(), name);
  }
};

TEST_P(HudLayoutTest, GoldCounterShowsEveryBalanceUpToTheCapWhole) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  engine::Transform* label = Find(c, "GoldText");
  ASSERT_NE(label, nullptr);
  auto* text = label->gameObject().GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  // The widest money text below the cap is 2,099,999,999; from 2100000000 on it has no separators.
  for (int gold : {0, 999, 10232, 123456, 1234567, 99999999, 2099999999, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(gold);
    game::UserModel::Instance().SetGold(gold);
    world.Step();
    std::string shown = game::FloatExtensions::FormatMoney(gold, 3);
    EXPECT_EQ(text->text, shown);
    engine::TextLayoutResult laid = text->Layout();
    // One line and one glyph per character rule out wrapped or cut-off text: 2,099,999,999 needs
    // 13 glyphs, 2100000000 only 10. The two checks after that allow the text to shrink to fit its
    // box, but not below size 20.
    EXPECT_EQ(laid.lineCount(), 1);
    EXPECT_EQ(laid.glyphs.size(), shown.size()) << "every character drawn";
    EXPECT_LE(laid.size.x, engine::RectTransform::Of(label->gameObject()).rect().width + 1e-3f);
    EXPECT_GE(text->layoutFontSize(), 20) << "still readable";
  }
}

TEST_P(HudLayoutTest, GoldIconKeepsItsSizeAfterTheCoinsPulseIt) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->gameUI);
  engine::Transform* icon = Common::seekChildByName(Find(c, "UserPanel"), "GoldImage");
  ASSERT_NE(icon, nullptr);
  auto width = [icon] {
    // Corners 0 and 2 are opposite ones. They are in world space, so a scale left over from the
    // pulse would show up as a different width.
    auto corners = engine::RectTransform::Of(icon->gameObject()).GetWorldCorners();
    return corners[2].x - corners[0].x;
  };
  float before = width();
  ASSERT_GT(before, 0.0f);
  c->gameUI->GainGoldWithFlyEffect(10, runner->transform().position(), 1);
  RunFor(3);
  EXPECT_GT(game::UserModel::Instance().Gold(), 0) << "the coins arrived";
  EXPECT_NEAR(width(), before, 0.5f) << "the pulse ends where the icon rests";
}

TEST_P(HudLayoutTest, HiddenMenuLeavesTheScreenAndComesBackWhole) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  const float screenWidth = static_cast<float>(engine::Screen::width());
  // Hidden comes first, so the second pass starts from the hidden menu and tests the way back.
  // Each pass gives the buttons 0.3 s to arrive.
  for (bool visible : {false, true}) {
    c->SetBtnNode(visible);
    RunFor(0.3f);
    for (const char* name : {"SkinButton", "PropButton", "SignButton"}) {
      engine::Transform* button = Find(c, name);
      ASSERT_NE(button, nullptr) << name;
      engine::Rect r = engine::RectTransform::Of(button->gameObject()).worldRect();
      if (visible) {
        EXPECT_GE(r.x, 0) << name;
        EXPECT_LE(r.x + r.width, screenWidth) << name << " on screen";
      } else {
        // The left edge has to be at or past the screen's width; a button that only sticks out
        // would still be partly visible.
        EXPECT_GE(r.x, screenWidth) << name << " wholly off the right edge";
      }
    }
  }
}

// The second screen has the same 9:16 shape at twice the size, so limits in pixels are tried at
// two scales.
INSTANTIATE_TEST_SUITE_P(PhoneScreens, HudLayoutTest,
                         ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{1080, 1920}),
                         [](const auto& info) {
                           // gtest allows only letters, digits and underscores in these names,
                           // hence forms like 540x960.
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
