// The chooser's bands under the pointer, the photo panel's numbers, and the swing the chooser plays.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/story/ActionChoice.h"
#include "game/story/PhotoPanel.h"
#include "game/story/UIActionSelector.h"
#include "tests/game/story/StoryFixture.h"

namespace storytest {
namespace {

using game::ActionChoice;
using game::FinaleAction;

TEST(ActionChoice, BandsIncludeTheirBoundariesInTheKiss) {
  struct Case {
    float degrees;
    FinaleAction action;
  };
  const Case cases[] = {
      {11.2f, FinaleAction::Kiss},   {-9.5f, FinaleAction::Kiss}, {0, FinaleAction::Kiss},
      {11.21f, FinaleAction::Dance}, {28, FinaleAction::Dance},   {-9.51f, FinaleAction::Photo},
      {-28, FinaleAction::Photo},    {370, FinaleAction::Kiss},  // a full turn more reads the same
      {348.5f, FinaleAction::Photo},                             // -11.5 as the transform stores it, 0..360
      {350.5f, FinaleAction::Kiss},  {180, FinaleAction::Dance},  {-180, FinaleAction::Dance},
  };
  for (const Case& c : cases) EXPECT_EQ(ActionChoice::At(c.degrees), c.action) << c.degrees << " degrees";
}

TEST(ActionChoice, SignedAngleLiesInHalfOpenRange) {
  EXPECT_FLOAT_EQ(ActionChoice::SignedAngle(180), 180);
  EXPECT_FLOAT_EQ(ActionChoice::SignedAngle(-180), 180);
  EXPECT_FLOAT_EQ(ActionChoice::SignedAngle(540), 180);
  EXPECT_FLOAT_EQ(ActionChoice::SignedAngle(350.5f), -9.5f);
}

TEST(ActionChoice, PhotoPanelFormatsLikesAndComments) {
  EXPECT_EQ(ActionChoice::LikesText(150), "150k");
  EXPECT_EQ(ActionChoice::CommentsText(150, 0.05f), "7.50k");
  EXPECT_EQ(ActionChoice::CommentsText(100, 0.03f), "3.00k");
  EXPECT_EQ(ActionChoice::CommentsText(199, 0.1f), "19.90k");
}

class ChooserScreen : public StoryFixture {};

// Shown, the panel draws likes of 100..199 and comments of 3% to 10% of them.
TEST_F(ChooserScreen, PhotoPanelDrawsNumbersInRangeEachTimeItShows) {
  engine::GameObject* selector = OpenScreen("UI/ActionSelector.prefab");
  ASSERT_NE(selector, nullptr);
  auto* chooser = selector->GetComponent<game::UIActionSelector>();
  ASSERT_NE(chooser, nullptr);
  engine::Random::SetSeed(7);
  for (int i = 0; i < 20; ++i) {
    chooser->ShowPhotoPanel();
    game::PhotoPanel* panel = chooser->photoPanel.get();
    ASSERT_TRUE(Shown(panel));
    const std::string likes = panel->likeNumText->text, comments = panel->commentNumText->text;
    ASSERT_EQ(likes.back(), 'k');
    const int n = std::stoi(likes);
    EXPECT_TRUE(n >= 100 && n <= 199) << likes;
    const float c = std::stof(comments);
    EXPECT_GE(c, n * 0.03f - 0.006f) << comments;
    EXPECT_LE(c, n * 0.1f + 0.006f) << comments;
    chooser->HidePhotoPanel();
    EXPECT_FALSE(Shown(panel));
  }
}

// The pointer swings +28 to -28 degrees in 0.8 s; stop reads the band it is over and, 0.1 s later,
// hides the chooser and has the runner play it (the dance wins at once).
TEST_F(ChooserScreen, SwingsAndStopPlaysTheBandUnderThePointer) {
  game::GameController* c = LoadMainScene(240);
  ASSERT_NE(c, nullptr);
  auto* chooser = dynamic_cast<game::UIActionSelector*>(game::FindSeam<game::ActionSelector>(world.world()));
  ASSERT_NE(chooser, nullptr);
  chooser->ResetUI();
  chooser->Show(true);
  EXPECT_TRUE(chooser->chooser->activeInHierarchy());
  EXPECT_TRUE(Shown(chooser->cameraIcon.get()));
  auto angle = [&] { return ActionChoice::SignedAngle(chooser->pointer->transform().localEulerAngles().z); };
  float high = -90, low = 90;
  for (int i = 0; i < 60; ++i) {
    world.Step();
    high = std::max(high, angle());
    low = std::min(low, angle());
  }
  EXPECT_NEAR(high, 28, 1.5f);
  EXPECT_NEAR(low, -28, 1.5f);
  // Stopped near the top of the swing: the dance.
  ASSERT_TRUE(StepUntil([&] { return angle() > 20; }, 1));
  chooser->stopButton->Press();
  const float stoppedAt = angle();
  EXPECT_FALSE(chooser->stopButton->IsInteractable());
  world.Step(3);
  EXPECT_FLOAT_EQ(angle(), stoppedAt) << "the swing pauses";
  game::Player* runner = game::Player::ins(world.world());
  ASSERT_NE(runner, nullptr);
  world.Step(6);
  EXPECT_FALSE(chooser->chooser->activeInHierarchy());
  EXPECT_TRUE(runner->IsWin());
  // The next level's reset: stop live again, the camera icon hidden.
  chooser->ResetUI();
  EXPECT_TRUE(chooser->stopButton->IsInteractable());
  EXPECT_FALSE(Shown(chooser->cameraIcon.get()));
}

}  // namespace
}  // namespace storytest
