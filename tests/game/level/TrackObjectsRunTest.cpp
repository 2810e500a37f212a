// A level of the track-object groups played on the shipped runner, headless: the runner cuts the
// crates in its way, rides the board between the slide's gates and sets off the confetti at the finish
// line.
#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "game/level/FindSeam.h"
#include "game/level/Level.h"
#include "game/runner/Player.h"
#include "game/runner/track/FinishLine.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using game::Level;
using game::Player;

class TrackObjectsRun : public leveltest::LevelFixture {
 protected:
  /// Level 1 becomes `groups`; every other row and the environments stay as shipped.
  void PlayGroups(const std::string& groups) {
    std::vector<Table::LevelCfg> rows;
    for (int id = 1; id <= Level::GetLevelCfgCount(); ++id) rows.push_back(Level::GetLevelCfg(id));
    std::vector<Table::EnvironmentCfg> environments;
    {
      testing_support::LogCapture quiet;  // the lookup past the last row says so
      for (int id = 1; auto env = Level::GetEnvironmentCfg(id); ++id) environments.push_back(*env);
    }
    rows.at(0).level = groups;
    Level::SetTables(std::move(rows), std::move(environments));
  }
  bool ConfettiShown() {
    for (auto* line : world->FindObjectsOfType<game::FinishLine>()) {
      if (!line->effects.empty() && line->effects[0] && line->effects[0]->activeSelf()) return true;
    }
    return false;
  }
};

TEST_F(TrackObjectsRun, CratesAreCutTheBoardComesAndGoesAndTheConfettiFlies) {
  PlayGroups("start,boxes,sliding,finishline,reward_doors");
  auto loaded = world->LoadScene("GameScene");
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  for (int i = 0; i < 240 && State() != game::GameController::GameState::None; ++i) world.Step();
  Player* player = game::FindSeam<Player>(world.world());
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->slidingPlate);
  Tap(270, 300);
  int halves = 0;
  bool boarded = false, boardedFast = false, confetti = false;
  for (int frame = 0; frame < 60 * 25 && !confetti; ++frame) {
    world.Step();
    halves = std::max(halves, static_cast<int>(world->FindObjectsOfType<engine::MeshCollider>().size()));
    if (player->slidingPlate->gameObject().activeSelf()) {
      boarded = true;
      boardedFast = boardedFast || player->onSlidingPlateSpeedScale > 1;
    }
    confetti = ConfettiShown();
  }
  EXPECT_TRUE(confetti) << "the finish line sets off the confetti; the runner is at "
                        << player->transform().position().z;
  // The crates in the lane: the first, the stacked pair and the wide one, two halves each.
  EXPECT_GE(halves, 8);
  EXPECT_TRUE(boarded && boardedFast) << "on the board, faster, between the slide's gates";
  EXPECT_FALSE(player->slidingPlate->gameObject().activeSelf()) << "the end gate takes the board away";
  EXPECT_FLOAT_EQ(player->onSlidingPlateSpeedScale, 1);
  EXPECT_FALSE(player->IsDead());
}

}  // namespace
