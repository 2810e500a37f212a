// The shipped settings asset names table files that the build packages, and they decode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/boot/LoadManagerAbValues.h"
#include "game/boot/tables/LevelCfg.h"
#include "game/boot/tables/SkinInfoCfg.h"
#include "game/boot/tables/TableFolder.h"
#include "tests/game/StartupFixture.h"
#include "tests/support/BuiltContent.h"

namespace {

class ShippedTablesTest : public gametest::StartupFixture {
 protected:
  // The settings asset has to be in place before the test builds its LoadManagerAbValues.
  void SetUp() override { CopyContent("resources/GMSettings.asset.json"); }
};

TEST_F(ShippedTablesTest, DefaultAbValuesChooseTablesThatExistAndDecode) {
  std::filesystem::path tables = std::filesystem::path(FURRUN_GENERATED_CONTENT_DIR) / "tables";
  // The tables come from the content build, so the test needs that output.
  FURRUN_NEED_BUILT_CONTENT("tables/LevelCfg.bytes");

  game::LoadManagerAbValues ab;
  // The names are checked before loading, so a wrong choice is told apart from a file that does
  // not decode.
  EXPECT_EQ(Table::LevelTableFile(ab), "LevelCfg.bytes");
  EXPECT_EQ(Table::SkinTableFile(ab), "SkinInfoCfg.bytes");
  Table::TableFolder folder(tables);
  auto levels = Table::LevelCfg::LoadBytes(folder, ab);
  ASSERT_TRUE(levels) << levels.error();
  // Eleven rows are the least that passes; a table that decodes but is nearly empty fails.
  EXPECT_GT(levels.value().size(), 10u);
  auto skins = Table::SkinInfoCfg::LoadBytes(folder, ab);
  ASSERT_TRUE(skins) << skins.error();
  EXPECT_FALSE(skins.value().empty());
}

}  // namespace
