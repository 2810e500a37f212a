// A sign-in table shorter than the calendar: one error line, the days it has can be claimed, the days
// past its end show no reward and are never offered.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "game/boot/tables/TableCodec.h"
#include "game/retention/PopManager.h"
#include "game/retention/SignRecord.h"
#include "game/retention/SignUI.h"
#include "tests/support/GameTestContext.h"
#include "tests/support/TestWorld.h"
#include "tools/lib/TableWriter.h"

namespace signshorttest {
namespace {

// Runs on a content folder of its own in a temporary directory: the shipped panels and atlases are
// copied in, and the sign-in table is written by the test.
class ShortTable : public ::testing::Test {
 protected:
  ShortTable() : world(Options(dir)) {
    // Copy failures are recorded with EXPECT because GoogleTest's ASSERT macros return from the
    // function, which a constructor does not allow.
    for (const char* path : {"UI/SignPanel.prefab", "UI/RewardPanel.prefab", "ui/UI Sprite Atlas.spriteatlas",
                             "ui/signin/SignIn Atlas.spriteatlas"}) {
      EXPECT_TRUE(testing_support::TestWorld::CopyShippedFile(path, dir, std::string("content/") + path))
          << path;
    }
    // Two rows for a calendar of seven days; the last field is the amount, so day 2 shows 200.
    auto bytes = Table::EncodeTable(std::vector<Table::SignCfg>{{1, 1, "", 0, 100}, {2, 1, "", 0, 200}});
    EXPECT_TRUE(bytes.ok());
    testing_support::WriteBytes(dir.Write("content/tables/SignCfg.bytes", ""),
                                std::string(bytes.value().begin(), bytes.value().end()));
    world.Make("Canvas")->AddComponent<engine::Canvas>();
    game::PopManager::Instance(world.world()).Init();
  }
  // Runs while world is being constructed, so it is static and uses just the directory. The
  // content folder is created before the world is pointed at it.
  static testing_support::GameTestOptions Options(const testing_support::TempDir& dir) {
    std::filesystem::create_directories(dir.File("content"));
    return {.content = dir.File("content"),
            .builtContent = false,
            .settingsFile = dir.File("settings.db"),
            .startServices = false,
            .fixedClock = true};
  }
  game::SignUI* Open() {
    game::PopManager::Instance(world.world()).ShowSignPanel();
    world.Step();
    return world->FindObjectOfType<game::SignUI>();
  }

  // Declared before world, so it is constructed first and destroyed last: the world's content and
  // settings file lie inside it.
  testing_support::TempDir dir;
  testing_support::GameTestContext world;
};

TEST_F(ShortTable, OffersTheDaysItHasAndNoMore) {
  testing_support::LogCapture log;
  game::SignUI* ui = Open();
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(log.HasError("the sign-in table holds 2 rows, 7 are needed")) << log.errors()[0];
  ASSERT_EQ(ui->cellList.size(), 7u);
  EXPECT_EQ(ui->cellList[1].labelCount->text, "200");
  EXPECT_EQ(ui->cellList[2].labelCount->text, "") << "no record, no reward";
  EXPECT_TRUE(ui->btnGet->gameObject().activeSelf());

  // Two days claimed, the last one 86400 seconds ago, so a new day has begun and the missing third
  // row is the sole reason to refuse.
  game::SignRecord::Store(2, std::to_string(static_cast<std::int64_t>(world.localClock) - 86400));
  // The old panel is removed and a frame run first, so that Open finds the newly built one.
  world->Destroy(&ui->gameObject());
  world.Step();
  ui = Open();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->btnGet->gameObject().activeSelf()) << "day 3 has no record to pay";
}

}  // namespace
}  // namespace signshorttest
