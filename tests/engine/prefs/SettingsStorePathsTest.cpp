/*
 * Opens stores in awkward places: through links, under a file size limit that plays the full disk,
 * and behind engine::Prefs, which reaches a store lent to a test world. FileSizeLimit and
 * TestWorld take effect for a scope, so the nested blocks decide when writes fail and which store
 * Prefs sees.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

using engine::SettingsStore;
using testing_support::FileSizeLimit;

TEST(SettingsStorePaths, ABrokenLinkIsNamedAndLeftAlone) {
  testing_support::TempDir dir;
  std::string path = dir / "settings.db";
  // The folder "moved" is never created, so the link points at nothing.
  fs::create_symlink(dir / "moved/settings.db", path);
  SettingsStore store;
  auto s = store.Open(path);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("it is a broken symbolic link (to '" + dir / "moved/settings.db" + "')"),
            std::string::npos)
      << s.error();
  EXPECT_TRUE(fs::is_symlink(path));
  // Open creates missing folders for an ordinary path, but must not do so for the target of a
  // link.
  EXPECT_FALSE(fs::exists(dir / "moved"));
}

// The lock belongs beside the name the game uses, not in whatever folder a link points into.
TEST(SettingsStorePaths, AStoreThatIsALinkIsLockedBesideTheLink) {
  testing_support::TempDir dir;
  fs::create_directory(dir / "elsewhere");
  fs::create_directory(dir / "data");
  {
    SettingsStore real;
    ASSERT_TRUE(real.Open(dir / "elsewhere/real.db"));
    ASSERT_TRUE(real.SetInt("d_67gold", 900));
  }
  // Drops any lock file left by the first open, so that its absence at the end shows the second
  // open did not make one there.
  fs::remove(dir / "elsewhere/real.db.lock");
  fs::create_symlink(dir / "elsewhere/real.db", dir / "data/settings.db");
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir / "data/settings.db"));
  EXPECT_EQ(store.GetInt("d_67gold"), 900);
  EXPECT_TRUE(fs::exists(dir / "data/settings.db.lock"));
  EXPECT_FALSE(fs::exists(dir / "elsewhere/real.db.lock"));
  EXPECT_FALSE(fs::exists(dir / "elsewhere/settings.db.lock"));
}

TEST(SettingsStorePaths, AFullDiskAtOpenSaysSo) {
  testing_support::TempDir dir;
  testing_support::LogCapture quiet;
  SettingsStore store;
  // Declared outside the block so the result outlives the limit, which is lifted before the checks
  // run.
  engine::Status s;
  {
    FileSizeLimit limit(1);
    s = store.Open(dir / "settings.db");
  }
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("the file size limit was reached"), std::string::npos) << s.error();
}

// Every write fails while the disk is full: one line for the first, one when writing works again.
TEST(SettingsStorePaths, FailedWritesAreLoggedOnceUntilTheyWorkAgain) {
  testing_support::TempDir dir;
  testing_support::LogCapture log;
  SettingsStore store;
  // Declared after the store, so it is destroyed first and does not outlive what it borrowed.
  testing_support::TestWorld world;  // the store is lent to the world
  ASSERT_TRUE(store.Open(dir / "settings.db"));
  engine::Prefs::SetStore(&store);
  engine::Prefs::SetInt("d_67gold", 100);
  {
    FileSizeLimit limit(1);
    for (int i = 0; i < 20; ++i) engine::Prefs::SetInt("d_67gold", 200 + i);
  }
  // The first write after the limit is lifted has to succeed, which ends the run of 20 failures
  // and triggers the recovery line.
  engine::Prefs::SetInt("d_67gold", 300);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("writing 'd_67gold' failed"), std::string::npos) << log.errors()[0];
  EXPECT_TRUE(log.HasError("size limit")) << log.errors()[0];
  bool recovered = false;
  // The error count stays at 1, so the recovery message is not an error and is looked for among
  // all lines.
  for (const std::string& line : log.lines()) {
    recovered = recovered ||
                line.find("writes work again ('d_67gold' saved after 20 failed writes)") != std::string::npos;
  }
  EXPECT_TRUE(recovered);
  EXPECT_EQ(store.GetInt("d_67gold"), 300);
}

TEST(SettingsStorePaths, AStoreLentToOneWorldIsNotSeenByAnotherNorAfterItsWorldEnds) {
  testing_support::TempDir dir;
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir / "settings.db"));
  {
    testing_support::TestWorld first;
    engine::Prefs::SetStore(&store);
    engine::Prefs::SetInt("d_67gold", 7);
    {
      testing_support::TestWorld second;
      EXPECT_EQ(engine::Prefs::store(), nullptr);
      EXPECT_EQ(engine::Prefs::GetInt("d_67gold", -1), -1);
      engine::Prefs::SetInt("d_67gold", 99);  // dropped: this world has no store
    }
    // The outer world's store is visible again once the inner world ends, still with 7 and not 99.
    EXPECT_EQ(engine::Prefs::GetInt("d_67gold", -1), 7);
  }
  testing_support::TestWorld later;
  EXPECT_EQ(engine::Prefs::store(), nullptr);
  EXPECT_EQ(store.GetInt("d_67gold"), 7);
}

}  // namespace
