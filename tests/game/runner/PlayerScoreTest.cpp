// The fur score: pickups by tag, clamps and surplus, tip texts, colours and travel, real growth,
// voiced sounds, the bar over the head.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/runner/ContactFixture.h"

namespace {

using runnertest::ContactFixture;

// One row per pickup situation. The tip shows the change of the score, so growing fur reads as a
// negative number.
struct PickupCase {
  const char* what;
  const char* tag;
  int scoreBefore;
  int scoreAfter;
  const char* tip;
  int key;        // 1: fur grown (down-left, colour 4), 2: fur removed (up-right, colour 1)
  int furChange;  // sign of the change of the body's fur: -1 less, 0 none, +1 more
};

class Pickups : public ContactFixture, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(Pickups, MoveTheScoreShowTheTipAndChangeTheFur) {
  const PickupCase& c = GetParam();
  // Sets the score without a pickup, so that the tip found below belongs to this trigger.
  p->SetScore(c.scoreBefore);
  // Fur that matches the score, so a removal has something to take.
  p->furManager->InitRandomFurCount(std::clamp(1 - c.scoreBefore / 45.0f, 0.0f, 1.0f));
  // Score and fur are matched on a scale where 45 is bare: score 20 gives 1 - 20 / 45, about 0.56
  // of the fur, while score 50 would give a negative share and is clamped to 0.
  const float furBefore = p->furManager->GetFurPer();
  engine::BoxCollider* pickup = Trigger(c.tag);
  p->OnTriggerEnter(pickup);
  // The object is only marked here, within the same frame, so the check does not depend on a later
  // step.
  EXPECT_TRUE(pickup->gameObject().isDestroying()) << "a pickup is used once";
  EXPECT_EQ(p->score, c.scoreAfter);
  engine::Text* tip = Tip(c.key);
  ASSERT_TRUE(tip) << "a tip with key " << c.key;
  EXPECT_EQ(tip->text, c.tip);
  // The colour is picked by the direction of the change and not by the score reached.
  EXPECT_EQ(tip->color, p->barColors[c.key == 2 ? 1 : 4]);
  EXPECT_EQ(tip->fontSize, 100);
  const float y0 = tip->transform().localPosition().y;
  // Copied before time runs, because the tip travels from this point during the next 1.5 s.
  const engine::Vec3 at = tip->transform().position();
  w.RunFor(1.5f);
  EXPECT_NEAR(tip->transform().localPosition().y - y0, c.key == 2 ? 200 : -150, 1);
  // Removed fur shows right of the middle, grown fur left of it and lower (on a 540 x 960 screen).
  EXPECT_NEAR(at.x, c.key == 2 ? 370 : 170, 1);
  // The middle of the screen is (270, 480). Removed fur starts 100 to the right of it, grown fur
  // 100 to the left and 100 lower.
  EXPECT_NEAR(at.y, c.key == 2 ? 480 : 380, 1);
  const float change = p->furManager->GetFurPer() - furBefore;
  // Reduced to a sign, since the size of the change depends on how many pieces the model has.
  const int sign = change > 0 ? 1 : change < 0 ? -1 : 0;
  EXPECT_EQ(sign, c.furChange) << "fur change " << change;
}

// The rows at 50 and 60 lie above the bare score of 45. There the score still moves, but there is
// no fur to take, and a heap that leaves the score at 48 has not yet used up the surplus.
INSTANTIATE_TEST_SUITE_P(
    ByTag, Pickups,
    ::testing::Values(PickupCase{"heap on a runner cleaner than bare grows nothing", "FurHeap", 50, 48, "-2",
                                 1, 0},
                      PickupCase{"heap grows two units", "FurHeap", 20, 18, "-2", 1, 1},
                      PickupCase{"razor at score one", "Razor", 1, 3, "+2", 2, -1},
                      PickupCase{"paste removes one unit", "Paste", 20, 21, "+1", 2, -1},
                      PickupCase{"shopping cart removes seven", "ShoppingCart", 20, 27, "+7", 2, -1},
                      PickupCase{"paste above a bare body still scores", "Paste", 60, 61, "+1", 2, 0}),
    [](const auto& info) {
      std::string n = info.param.what;
      // GoogleTest accepts only letters, digits and underscores in parameter names, so "razor at
      // score one" becomes "razor_at_score_one". The cast is needed because isalnum is undefined
      // for negative char values.
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST_F(ContactFixture, TheScoreNeverGoesBelowZeroAndHasNoUpperClamp) {
  p->SetScore(3);
  // A positive argument means fur grown and lowers the score: 3 - 10 is held at 0. A negative one
  // raises it, so -20 further down takes 44 to 64.
  p->ShowTips(10);
  EXPECT_EQ(p->score, 0);
  EXPECT_EQ(Tip(1)->text, "-10") << "the tip shows the whole change";
  p->SetScore(-4);
  EXPECT_EQ(p->score, 0);
  p->SetScore(44);
  p->ShowTips(-20);
  EXPECT_EQ(p->score, 64);
  p->UpdateBar();
  // 64 / 45 is above 1, and the fill is capped there.
  EXPECT_FLOAT_EQ(barImage->fillAmount(), 1) << "the bar stays full above a bare body";
  w.RunFor(1.5f);  // past the last grown-fur tip, so the next one is not added to it
  p->ShowTips(0);
  EXPECT_EQ(Tip(1)->text, "0") << "no change reads as a grown-fur tip of 0";
}

TEST_F(ContactFixture, RealGrowthUsesUpTheSurplusOfARunnerCleanerThanBare) {
  struct Case {
    int score, add, real;
  };
  // The surplus above 45 is used up first and the rest grows. At 46 the surplus is 1, so adding 2
  // grows 1; at 60 the surplus of 15 swallows all 7. A score of 0 does not limit the growth.
  for (Case c :
       {Case{50, 2, 0}, Case{46, 2, 1}, Case{45, 2, 2}, Case{20, 7, 7}, Case{60, 7, 0}, Case{0, 3, 3}}) {
    p->SetScore(c.score);
    EXPECT_EQ(p->GetAddRealFurCount(c.add), c.real) << "score " << c.score << " + " << c.add;
  }
  // Starting from a bare body makes any piece that grew show up as a share above 0.
  p->furManager->InitRandomFurCount(0);
  p->SetScore(50);
  p->AddFur(2, false);
  EXPECT_EQ(p->furManager->GetFurPer(), 0) << "nothing grows";
  EXPECT_EQ(p->score, 50) << "AddFur leaves the score to ShowTips";
}

TEST_F(ContactFixture, VoicedSoundsFollowTheRunnersSex) {
  // Lists the sources that are playing and stops every one of them, so a call also clears the
  // slate for the next case.
  auto played = [this] {
    std::vector<int> ids;
    for (std::size_t i = 0; i < p->audios.size(); ++i) {
      if (p->audios[i]->isPlaying()) ids.push_back(static_cast<int>(i));
      p->audios[i]->Stop();
    }
    return ids;
  };
  ASSERT_EQ(p->audios.size(), 14u);
  struct Case {
    bool isMan;
    int id, plays;
  };
  // A woman's sounds keep their id. In the man's rows ids 1 to 3 move up by 3, while 7 and 13 move
  // up by 1, and 13 thereby lands on 14, one past the last index.
  for (Case c : {Case{true, 2, 5}, Case{true, 3, 6}, Case{true, 1, 4}, Case{true, 7, 8}, Case{false, 2, 2},
                 Case{false, 7, 7}, Case{true, 13, 14}}) {
    p->isMan = c.isMan;
    // The result is dropped: this call is there to silence what was playing before the case.
    played();
    p->PlaySexSound(static_cast<game::RunnerSound>(c.id));
    std::vector<int> expected;
    // 14 stands for "plays nothing", so the expected list stays empty.
    if (c.plays < 14) expected.push_back(c.plays);
    EXPECT_EQ(played(), expected) << (c.isMan ? "man " : "woman ") << c.id
                                  << " (an id past the list is skipped)";
  }
}

TEST_F(ContactFixture, ParticleEffectsByIdAreShownAndPlayedAndUnknownIdsSkipped) {
  ASSERT_GE(p->particleSystems.size(), 4u) << "the runner template lists its four effects";
  engine::ParticleSystem* fx = p->particleSystems[2].get();
  // Hidden first, so the effect can be visible afterwards only because the call showed it.
  fx->gameObject().SetActive(false);
  p->PlayParticleEffect(2);
  EXPECT_TRUE(fx->gameObject().activeSelf());
  EXPECT_TRUE(fx->isPlaying());
  // Neither id has an effect. There is nothing to compare, and the test passes if both calls
  // return normally.
  p->PlayParticleEffect(9);
  p->PlayParticleEffect(-1);
}

struct BarCase {
  int score;
  int level;
  const char* label;
};

TEST_F(ContactFixture, TheBarShowsFillLevelLabelAndColourOverTheHead) {
  // Each threshold belongs to the level above it: 40 is level 4 and 39 is level 3, 10 is level 1
  // and 9 is level 0.
  p->barColorsToConditions = {40, 30, 20, 10};
  for (BarCase c :
       {BarCase{45, 4, "丝滑"}, BarCase{40, 4, "丝滑"}, BarCase{39, 3, "干净  "}, BarCase{30, 3, "干净  "},
        BarCase{22, 2, "稀 "}, BarCase{10, 1, " 厚 "}, BarCase{9, 0, " 浓 "}, BarCase{0, 0, " 浓 "}}) {
    p->SetScore(c.score);
    p->UpdateBar();
    // Fill, label and colours are read after 0.3 s, not straight after UpdateBar().
    w.RunFor(0.3f);
    EXPECT_FLOAT_EQ(barImage->fillAmount(), std::min(1.0f, c.score / 45.0f)) << c.score;
    EXPECT_EQ(p->FurLevel(c.score), c.level) << c.score;
    EXPECT_EQ(barLabel->text, c.label) << c.score;
    EXPECT_EQ(p->furManager->curSkinId, c.level) << "the body's skin follows the level";
    // Colours run opposite to levels: level 4 uses entry 0 and level 0 uses entry 4.
    EXPECT_EQ(barImage->color, p->barColors[4 - c.level]) << c.score;
    EXPECT_EQ(barLabel->color, p->barColors[4 - c.level]) << c.score;
  }
  // Places the bar once more, so that it and the point computed below belong to the same moment.
  p->UpdateBar();
  // Over the head: the screen point of the runner's position raised by the fur component's height.
  engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(p->transform().position() +
                                                                   engine::Vec3(0, p->furManager->height, 0));
  EXPECT_NEAR(barHolder->transform().position().x, screen.x, 0.5f);
  EXPECT_NEAR(barHolder->transform().position().y, screen.y, 0.5f);
}

TEST_F(ContactFixture, ALevelChangeFliesACopyOfTheLabelExceptAtTheVeryFirstTint) {
  // Counts label copies directly under the HUD. Those already marked for destruction are left out,
  // as they may remain in the child list for a while.
  auto copies = [this] {
    int n = 0;
    for (engine::Transform* t : hud->transform().children())
      n += t->gameObject().name().find("Label") != std::string::npos && t->parent() == &hud->transform() &&
                   !t->gameObject().isDestroying()
               ? 1
               : 0;
    return n;
  };
  // Opaque black puts the bar into the state it has before its first tint, even if the fixture has
  // already updated it.
  p->toBarColor = {0, 0, 0, 1};
  p->SetScore(20);
  p->UpdateBar();
  EXPECT_EQ(copies(), 0) << "the first tint since creation flies nothing";
  p->UpdateBar();
  EXPECT_EQ(copies(), 0) << "no change, no copy";
  p->SetScore(41);
  p->UpdateBar();
  ASSERT_EQ(copies(), 1);
  engine::Transform* copy = nullptr;
  // This search does not skip dying copies or stop at the first match. It relies on the assertion
  // above that exactly one copy exists.
  for (engine::Transform* t : hud->transform().children())
    if (t->gameObject().name().find("Label") != std::string::npos) copy = t;
  // Read before any time passes, so this is the starting place of the copy, 40 above the label.
  EXPECT_NEAR(copy->position().y, barLabel->transform().position().y + 40, 0.5f);
  EXPECT_EQ(copy->gameObject().GetComponent<engine::Text>()->color, p->barColors[0]);
  w.RunFor(1.0f);
  EXPECT_EQ(copies(), 0) << "the copy is gone once it has grown";
  p->ReInit();
  // ReInit() puts the score back to 20, so a different level has to be set before the bar can
  // change again.
  p->SetScore(5);
  p->UpdateBar();
  EXPECT_EQ(copies(), 1) << "ReInit keeps the last tint, so a new attempt's first change flies a copy";
}

}  // namespace
