// The first ten shipped levels on the shipped runner: each one assembles without a complaint and ends.
// Levels 1-5 have no death area, so even a runner that never steers wins them; from level 6 on a death
// area lies across the middle of the road and only steering gets past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "game/common/Common.h"
#include "game/level/FindSeam.h"
#include "game/level/Level.h"
#include "game/profile/UserModel.h"
#include "game/runner/Player.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using GameState = game::GameController::GameState;

class ShippedLevels : public leveltest::LevelFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevels, AssembleCleanlyAndEndWithoutSteering) {
  const int id = GetParam();
  testing_support::LogCapture log;
  game::UserModel::Instance().SetLevelId(id - 1);
  auto loaded = world->LoadScene("GameScene");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  for (int i = 0; i < 240 && State() != GameState::None; ++i) world.Step();
  ASSERT_EQ(State(), GameState::None);
  game::GameController* c = game::GameController::ins();
  ASSERT_TRUE(c->levelCur && c->levelCur->levelCfg);
  EXPECT_EQ(c->levelCur->levelCfg->id, id);
  auto* player = game::FindSeam<game::Player>(world.world());
  ASSERT_NE(player, nullptr);
  Tap(270, 300);
  bool rolled = false, jumped = false;
  // At a bed the chooser waits for its stop button, which is pressed as soon as it shows.
  engine::GameObject* selector = world->Find("Canvas/ActionSelector");
  engine::Transform* stopTf =
      selector ? game::Common::seekChildByName(&selector->transform(), "StopButton") : nullptr;
  ASSERT_NE(stopTf, nullptr);
  engine::GameObject* stop = &stopTf->gameObject();
  for (int i = 0; i < 60 * 90 && State() == GameState::Gaming; ++i) {
    world.Step();
    rolled = rolled || player->isRoll;
    jumped = jumped || player->m_state == game::Actor::State::JumpUp;
    auto* button = stop->GetComponent<engine::Button>();
    if (stop->activeInHierarchy() && button->IsInteractable()) button->Press();
  }
  EXPECT_EQ(State(), GameState::End) << "level " << id << " ended; runner at "
                                     << player->transform().position().x << ", "
                                     << player->transform().position().z;
  if (id <= 5) {
    EXPECT_TRUE(player->IsWin()) << "level " << id;
  } else {
    EXPECT_TRUE(player->IsDead()) << "level " << id << ": the death area in the middle";
  }
  // The tapes in the middle of levels 3 to 5 roll the runner through, and the springs of levels 4 and 8 throw
  // it.
  EXPECT_EQ(rolled, id >= 3 && id <= 5) << "level " << id;
  EXPECT_EQ(jumped, id == 4 || id == 8) << "level " << id;
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

INSTANTIATE_TEST_SUITE_P(LevelsOneToTen, ShippedLevels, ::testing::Range(1, 11));

}  // namespace

namespace {

class ShippedGroups : public leveltest::LevelFixture {
 protected:
  ~ShippedGroups() override { game::Level::ResetTables(); }
  /// The level table holds one row of these groups, in the first environment.
  static void UseOneLevel(const std::string& groups) {
    Table::LevelCfg row;
    row.id = 1;
    row.isauto = 1;
    row.environment = 1;
    row.level = groups;
    Table::EnvironmentCfg env;
    env.id = 1;
    game::Level::SetTables({row}, {env});
  }
};

TEST_F(ShippedGroups, OverTheHillPastTheSpringLiftAndPostsTheRunnerReachesTheDoors) {
  UseOneLevel("start,downhill,corner_r,spring,lift,obstacle,reward_doors");
  testing_support::LogCapture log;
  auto loaded = world->LoadScene("GameScene");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  for (int i = 0; i < 240 && State() != GameState::None; ++i) world.Step();
  ASSERT_EQ(State(), GameState::None);
  auto* player = game::FindSeam<game::Player>(world.world());
  ASSERT_NE(player, nullptr);
  Tap(270, 300);
  float highest = 0;
  bool downhillCamera = false;
  for (int i = 0; i < 60 * 60 && State() == GameState::Gaming; ++i) {
    world.Step();
    highest = std::max(highest, player->transform().position().y);
    const engine::Vec3 offset = player->virtualCamera->GetTransposer()->followOffset;
    downhillCamera = downhillCamera || std::abs(offset.y - player->cameraFollowOffsetNormal.y) > 0.2f;
  }
  EXPECT_GT(highest, 2) << "up the hill";
  EXPECT_TRUE(downhillCamera) << "the camera moves to its downhill offset on the way down";
  EXPECT_TRUE(player->IsWin()) << "at " << player->transform().position().x << ", "
                               << player->transform().position().z;
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace

namespace {

// In the skin-room variant the level's last group (the reward doors) gives way to the room, and the
// finish before it ends the run, paying by the door thresholds.
TEST_F(ShippedGroups, InTheSkinRoomVariantLevelOneEndsAtItsFinish) {
  SetAb("Room", "DDO");
  auto loaded = world->LoadScene("GameScene");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  for (int i = 0; i < 240 && State() != GameState::None; ++i) world.Step();
  ASSERT_EQ(State(), GameState::None);
  auto* player = game::FindSeam<game::Player>(world.world());
  ASSERT_NE(player, nullptr);
  Tap(270, 300);
  for (int i = 0; i < 60 * 60 && State() == GameState::Gaming; ++i) world.Step();
  EXPECT_TRUE(player->IsWin());
  EXPECT_EQ(player->cameraFollowOffsetTo, engine::Vec3(0, 2.68f, -7));
  int expected = 1;
  for (std::size_t i = 0; i < 4; ++i) {
    if (player->openRewardDoorConditions[i] <= static_cast<float>(player->score)) {
      expected = i == 0 ? 5 : 4 - static_cast<int>(i);
      break;
    }
  }
  EXPECT_EQ(game::DataManager::GoldMult(), expected) << "score " << player->score;
}

}  // namespace

namespace {

TEST_F(ShippedGroups, AtTheEndingStageWithNoChooserTheRunnerDancesWithTheStage) {
  UseOneLevel("start,straight_s,finish,ending");
  auto loaded = world->LoadScene("GameScene");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  for (int i = 0; i < 240 && State() != GameState::None; ++i) world.Step();
  auto* player = game::FindSeam<game::Player>(world.world());
  ASSERT_NE(player, nullptr);
  // Without the main scene's chooser the bed's own wait decides.
  engine::GameObject* chooser = world->Find("Canvas/ActionSelector");
  ASSERT_NE(chooser, nullptr);
  world->Destroy(chooser);
  world.Step();
  Tap(270, 300);
  bool boarded = false;
  for (int i = 0; i < 60 * 40 && State() == GameState::Gaming; ++i) {
    world.Step();
    boarded = boarded || player->m_state == game::Actor::State::Boarding;
  }
  EXPECT_TRUE(boarded) << "stopped at the bed";
  EXPECT_TRUE(player->IsWin());
  ASSERT_NE(player->Ending(), nullptr) << "the stage around the bed was found";
  EXPECT_FLOAT_EQ(player->m_animation->animator->GetFloat("winType"), 5) << "the dance with the stage";
}

}  // namespace
