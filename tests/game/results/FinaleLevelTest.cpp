// A level built from the finale groups and played by the shipped runner: the changing room holds it
// on the road's middle, then it runs on.
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/boot/tables/LevelCfg.h"
#include "game/boot/tables/TableCodec.h"
#include "game/level/Level.h"
#include "game/results/ChangingRoom.h"
#include "tests/game/results/ResultsFixture.h"
#include "tools/lib/TableWriter.h"

namespace resultstest {
namespace {

using State = game::Actor::State;

// Plays a level that exists only in the scratch copy, from its table row to the runner leaving the
// changing room. PlayRow adds the row and points the loadLevel setting at it, then drops the
// cached settings and assets. It must run before StartMainScene, which otherwise would load the
// ordinary first level.
class FinaleLevelTest : public ResultsFixture {
 protected:
  /// Appends a row with `groups` to the level table and makes every prebuild use it.
  void PlayRow(const std::string& groups) {
    std::ifstream in(std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/content/tables/src/LevelCfg.json");
    ASSERT_TRUE(in);
    auto rows = Table::RowsFromJson<Table::LevelCfg>(nlohmann::json::parse(in));
    ASSERT_TRUE(rows.ok()) << rows.error();
    // Copies the last row so that every column not set below already holds a usable value.
    Table::LevelCfg row = rows.value().back();
    // One past the row count: with ten rows the new id is 11. The table's ids must run from 1
    // without gaps for this to be free.
    row.id = static_cast<int>(rows.value().size()) + 1;
    row.level = groups;
    row._adPoints.reset();
    rows.value().push_back(row);
    auto bytes = Table::EncodeTable(rows.value());
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    testing_support::WriteBytes(root + "/tables/LevelCfg.bytes",
                                std::string(bytes.value().begin(), bytes.value().end()));
    std::string settings = testing_support::ReadBytes(root + "/resources/GMSettings.asset.json");
    auto at = settings.find("\"loadLevel\": -1");
    // The replacement depends on this exact text, 15 characters long, so a change in the settings
    // file's spacing or value stops the test here.
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, 15, "\"loadLevel\": " + std::to_string(row.id));
    dir.Write("content/resources/GMSettings.asset.json", settings);
    // Both caches must go after the files are written, or the scene could start from the settings
    // and table read earlier.
    game::GMSettings::Reset();
    catalogue().UnloadUnused();
    rowId = row.id;
  }
  int rowId = 0;
};

TEST_F(FinaleLevelTest, TheRunnerPassesThroughTheChangingRoomAndRunsOn) {
  PlayRow("start,straight_s,changingroom,straight_s,finish,reward_doors");
  game::GameController* c = StartMainScene();
  ASSERT_TRUE(c && player && c->levelCur);
  ASSERT_EQ(c->levelCur->levelCfg->id, rowId);
  auto* room = c->levelCur->gameObject().GetComponentInChildren<game::ChangingRoom>();
  ASSERT_NE(room, nullptr);
  RunFor(1);
  Tap(270, 300);
  bool boarded = false, ranOn = false;
  const float roomZ = room->transform().position().z;
  // At most 1200 steps, 20 seconds at 60 a second, so a stuck runner fails the checks instead of
  // hanging the test.
  for (int i = 0; i < 60 * 20 && !ranOn; ++i) {
    world.Step();
    boarded = boarded || player->GetState() == State::Boarding;
    // The runner is also Running before it reaches the room, so this counts only after boarding
    // and once it is 3 units past.
    ranOn = boarded && player->GetState() == State::Running && player->transform().position().z > roomZ + 3;
  }
  EXPECT_TRUE(boarded) << "the room took the runner in";
  EXPECT_EQ(room->changeFurCount, player->changeRoomFurPer);
  EXPECT_TRUE(ranOn) << "and let it run on along the track";
  EXPECT_NEAR(player->transform().position().x, 0, 0.1f) << "out of the room's far side";
  EXPECT_NEAR(player->transform().position().y, 0, 0.2f);
}

}  // namespace
}  // namespace resultstest
