// The hand run: the gold it shows, its level rotation, cutting and losing strands, wristbands, spots
// and the finish.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "game/modes/handrun/HandAcne.h"
#include "game/modes/handrun/HandHair.h"
#include "game/profile/DataManager.h"
#include "game/profile/UserModel.h"
#include "game/services/GAEvent.h"
#include "game/services/SdkHelper.h"
#include "tests/game/handrun/HandRunFixture.h"

namespace handruntest {
namespace {

TEST(HandRunRules, ShownGoldRoundsTheRewardToTheNearestHalvesToEven) {
  struct Case {
    float rewardCount;
    int strands;
    int gold;
  };
  for (const Case& c : {Case{0.35f, 10, 4}, Case{0.35f, 30, 10}, Case{0.35f, 0, 0}, Case{0.35f, 1, 0},
                        Case{0.35f, 2, 1}, Case{0.35f, 3, 1}, Case{0.35f, 50, 18}, Case{1, 7, 7}}) {
    EXPECT_EQ(game::HandRunGame::ShownGold(c.rewardCount, c.strands), c.gold)
        << c.rewardCount << " x " << c.strands;
  }
}

// The level after the stored one is played, and a stored value at or past the last level goes back
// to 1. With three levels 2 gives 3 and 3 gives 1. 7 also gives 1, where a plain remainder would
// give 2, so a stored level beyond a shortened rotation restarts it.
TEST(HandRunRules, LevelsCycleThroughTheRotation) {
  struct Case {
    int stored, maxLevel, level;
  };
  for (const Case& c :
       {Case{0, 1, 1}, Case{1, 1, 1}, Case{0, 3, 1}, Case{2, 3, 3}, Case{3, 3, 1}, Case{7, 3, 1}}) {
    EXPECT_EQ(game::HandRunGame::NextLevel(c.stored, c.maxLevel), c.level)
        << c.stored << " of " << c.maxLevel;
  }
}

// The push takes its sign from the second position minus the first. An offset of 0.2 to either
// side gives a push of 4 to that side, while one of only 0.1 returns the third argument as it is.
TEST(HandRunRules, ACutPieceFliesAwayFromTheShaver) {
  EXPECT_EQ(game::HandHair::CutPushX(0, 0.2f, 1.5f), 4);
  EXPECT_EQ(game::HandHair::CutPushX(0, -0.2f, 1.5f), -4);
  EXPECT_EQ(game::HandHair::CutPushX(0, 0.1f, 1.5f), 1.5f);
}

class HandRunPlay : public HandRunFixture {};

TEST_F(HandRunPlay, TheStoredLevelPicksTheNextOfTheRotationAndIsStoredAtOnce) {
  for (int n = 1; n <= 3; ++n) WriteLevel(n, {});
  struct Case {
    int stored;  // -1: none
    int level;
  };
  // The case without a stored level comes first, because each start below stores one. Nothing
  // stored counts as 0 and plays level 1.
  for (const Case& c : {Case{-1, 1}, Case{2, 3}, Case{3, 1}}) {
    world.reset();
    Open();
    // The level must be in the prefs before StartRun, which picks the next one from it.
    if (c.stored >= 0) engine::Prefs::SetInt(game::HandRunGame::kLevelKey, c.stored);
    StartRun(3);
    EXPECT_EQ(game->curLevel, c.level) << c.stored;
    EXPECT_NE(game->transform().Find("level_" + std::to_string(c.level)), nullptr);
    // The default of 0 is no valid level, so a start that stored nothing fails here.
    EXPECT_EQ(engine::Prefs::GetInt(game::HandRunGame::kLevelKey, 0), c.level);
  }
}

// Follows one run from the first press to the settlement: the finish ends the shaving, the effect
// shows half a second later, and the settlement opens after the effect.
TEST_F(HandRunPlay, HoldingTheWholeRunCutsEveryStrandAndTheFinishOpensTheSettlement) {
  WriteLevel(1, {.finishY = 6});
  StartRun();
  EXPECT_TRUE(shaver().isStart == false && !settle->activeSelf());
  Press();
  StepUntil([&] { return shaver().isEnd; });
  ASSERT_TRUE(shaver().isEnd);
  EXPECT_EQ(game->totalCount, 5);
  // Five strands give five gold, so this run counts one gold per strand, unlike the room rate used
  // in the last test.
  EXPECT_EQ(game::DataManager::LevelWaitToGainGold(), 5);
  world->RunFor(0.45f);
  EXPECT_FALSE(effect->activeSelf()) << "the run ends 0.5 s after the finish";
  // 0.45 + 0.1 = 0.55 s after the finish, just past the half second.
  world->RunFor(0.1f);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_FALSE(settle->activeSelf());
  world->RunFor(1.0f);
  EXPECT_TRUE(settle->activeSelf());
}

// Two strands are cut before the lift, two pass while lifted and one is cut after the second
// press, which makes three. The lost ones are not made up for later.
TEST_F(HandRunPlay, StrandsPassedWhileLiftedAreLostAndPressingAgainCutsOnlyTheRest) {
  WriteLevel(1, {});
  StartRun();
  Press();
  StepUntilAbove(2.2f);  // past 1.5 and 2.0
  Lift();
  StepUntilAbove(3.2f);  // past 2.5 and 3.0, lifted
  Press();
  StepUntilAbove(5);  // past 3.5 and out of the band
  EXPECT_EQ(game->totalCount, 3);
  EXPECT_TRUE(game->hairList.empty()) << "a passed band leaves the list";
}

TEST_F(HandRunPlay, ATapToStartAndNoFurtherPressCutsNothingAbove) {
  WriteLevel(1, {});
  Open();
  // A leftover amount that the start has to clear, or the run would end with gold it did not earn.
  game::DataManager::SetLevelWaitToGainGold(100);  // the main level's reward, not yet cleared
  StartRun();
  Press();
  // The press has already started the run, so the shaver keeps moving after the lift but no longer
  // cuts.
  Lift();
  StepUntilAbove(5);
  EXPECT_EQ(game->totalCount, 0);
  EXPECT_EQ(game::DataManager::LevelWaitToGainGold(), 0);
}

TEST_F(HandRunPlay, ACutPieceFliesAndIsGoneOnceFarBelowTheShaver) {
  WriteLevel(1, {.strands = {1.5f}, .speed = 3});
  StartRun();
  Press();
  StepUntilAbove(1.6f);
  auto* band = game->hairList.empty() ? nullptr : game->hairList.front().get();
  ASSERT_NE(band, nullptr);
  ASSERT_EQ(band->hairFallList.size(), 1u);
  // The Refs to the piece and its band turn false once their objects are destroyed, so they can
  // still be tested at the end. A raw pointer could not.
  engine::Ref<engine::Transform> piece = band->hairFallList.front();
  EXPECT_NE(piece->gameObject().GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(piece->gameObject().layer(), engine::Layers::NameToLayer("NoCollison"));
  engine::Ref<game::HandHair> bandRef(band);
  // Runs on until the shaver is well past the depth at which a fallen piece is removed, with 8
  // units to spare for the piece's own flight.
  StepUntilAbove(1.6f + game::HandHair::kFallenDepth + 8);
  world->Step(2);
  EXPECT_FALSE(piece) << "destroyed far below";
  EXPECT_FALSE(bandRef) << "a band with nothing left destroys itself";
}

TEST_F(HandRunPlay, AWristbandKnocksBackOnlyAPressedShaver) {
  for (bool pressed : {true, false}) {
    SCOPED_TRACE(pressed ? "pressed" : "lifted");
    world.reset();
    // The pointer led into the world that was just reset, so it is cleared before a new run is
    // opened.
    game = nullptr;
    WriteLevel(1, {.strands = {}, .wallY = 6});
    Open();
    StartRun();
    Press();
    if (!pressed) Lift();
    // A hit ends the wait for the pressed shaver. The lifted one is never hit, so it stops half a
    // unit above the wristband instead.
    StepUntil([&] { return shaver().isFall || ShaverY() > 6.5f; });
    EXPECT_EQ(shaver().isFall, pressed);
    if (pressed) {
      const float hitAt = world->world().time().time;
      StepUntil([&] { return !shaver().isFall; });
      EXPECT_NEAR(world->world().time().time - hitAt, 1, 0.05f) << "the wristband's time";
      // The wristband is at 6 and knocks back by 10, which puts the shaver at -4, below where a
      // wristband could be met again at once.
      EXPECT_NEAR(ShaverY(), 6 - 10, 0.15f) << "knocked back below the wristband by its distance";
      EXPECT_TRUE(shaver().isStart) << "moving again";
    } else {
      world->RunFor(1);
      EXPECT_GT(ShaverY(), 9) << "passed through";
    }
  }
}

TEST_F(HandRunPlay, ASpotBurstsOnlyUnderAPressedShaverAndOnce) {
  for (bool pressed : {true, false}) {
    SCOPED_TRACE(pressed ? "pressed" : "lifted");
    world.reset();
    WriteLevel(1, {.strands = {}, .spotY = 5});
    Open();
    StartRun();
    Press();
    if (!pressed) Lift();
    StepUntilAbove(6);
    // A burst spot stays in the list, so both cases can look it up after the shaver has passed.
    auto* spot = game->acneList.empty() ? nullptr : game->acneList.front().get();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->IsBurst(), pressed);
    EXPECT_EQ(spot->acne->gameObject().activeSelf(), !pressed);
    // Turning the collider off along with the spot keeps it from being hit a second time.
    EXPECT_EQ(spot->GetComponent<engine::Collider>()->enabled(), !pressed);
    EXPECT_EQ(spot->GetComponent<engine::AudioSource>()->enabled(), pressed);
    EXPECT_EQ(spot->gameObject().GetComponentInChildren<engine::ParticleSystem>(true) != nullptr, pressed)
        << "the splat";
  }
}

TEST_F(HandRunPlay, ALevelMissingFromTheContentIsNamedAndTheModeIsLeft) {
  testing_support::LogCapture log;
  WriteLevel(1, {});
  Open();
  // Stored level 1 in a rotation of two asks for level 2, and only level 1 was written.
  engine::Prefs::SetInt(game::HandRunGame::kLevelKey, 1);  // level 2 next, which is not there
  StartRun(2);
  world->Step();
  EXPECT_TRUE(log.HasError("level 'Run/Level2/level_2' cannot be played")) << "named";
  EXPECT_TRUE(log.HasError("back to the main scene at level 1")) << "the main level kept";
  EXPECT_FALSE(game->player);
}

TEST_F(HandRunPlay, TheStartIsReportedWithTheMainLevel) {
  WriteLevel(1, {});
  Open();
  // The profile counts finished levels from 0, so 8 is reported as level 9.
  game::UserModel::Instance().SetLevelId(8);  // back from the eighth level's win
  StartRun();
  const auto& queued = game::SdkHelper::state().QueuedEvents;
  ASSERT_FALSE(queued.empty());
  const auto* start = dynamic_cast<const game::ProgressEvent*>(queued.back().get());
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->EventId(), "GM:HandRunSceneStart:9");
  EXPECT_EQ(start->value, 0);
}

TEST_F(HandRunPlay, EveryCutStrandShowsItsGoldAtTheRoomRate) {
  WriteLevel(1, {});
  StartRun();
  game->rewardCount = game::HandRunGame::kRoomRewardCount;
  for (int i = 0; i < 10; ++i) game->ShowTips(1);
  EXPECT_EQ(game->totalCount, 10);
  // The gold comes from the running total of ten strands. Rounding each strand on its own and
  // adding up would give a multiple of ten, not 4.
  EXPECT_EQ(game::DataManager::LevelWaitToGainGold(), 4);
}

}  // namespace
}  // namespace handruntest
