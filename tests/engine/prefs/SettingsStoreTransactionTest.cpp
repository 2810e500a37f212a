// Raw values of any type, and writes grouped into one transaction that a kill cannot split.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/prefs/SettingsStore.h"
#include "tests/engine/prefs/ChildProcess.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::SettingsStore;
using engine::StoredValue;

TEST(SettingsStorePeek, ReportsTheTypeAndValueAsHeld) {
  testing_support::TempDir dir;
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir / "settings.db"));
  ASSERT_TRUE(store.SetInt("i", -7));
  ASSERT_TRUE(store.SetFloat("f", 2.5f));
  // Digits stored as a string must come back as Text, not turned into the integer 12.
  ASSERT_TRUE(store.SetString("s", "12"));
  ASSERT_TRUE(store.SetFloat("nan", std::nanf("")));  // SQLite keeps NaN as NULL
  EXPECT_EQ(store.Peek("missing").type, StoredValue::Type::Missing);
  StoredValue i = store.Peek("i");
  EXPECT_EQ(i.type, StoredValue::Type::Int);
  EXPECT_EQ(i.integer, -7);
  StoredValue f = store.Peek("f");
  EXPECT_EQ(f.type, StoredValue::Type::Float);
  // 2.5 has an exact binary form, so widening the float to a double loses nothing and plain
  // equality holds.
  EXPECT_EQ(f.real, 2.5);
  StoredValue s = store.Peek("s");
  EXPECT_EQ(s.type, StoredValue::Type::Text);
  EXPECT_EQ(s.text, "12");
  // A key holding NULL still exists, so its type differs from the Missing of a key never written.
  EXPECT_EQ(store.Peek("nan").type, StoredValue::Type::Null);
}

TEST(SettingsStoreTransaction, AKillInsideKeepsNoneOfItsWrites) {
  testing_support::TempDir dir;
  std::string path = dir / "settings.db";
  // The child opens its own store after the fork, and the parent opens one only once the child has
  // been reaped, so no SQLite connection crosses the fork.
  prefs_test::ChildOutcome child = prefs_test::RunInChild([&]() -> std::string {
    SettingsStore store;
    if (!store.Open(path)) return "open failed";
    if (!store.SetInt("before", 1)) return "write failed";
    (void)store.Transaction([&] {
      (void)store.SetInt("level", 2);
      (void)store.SetInt("reward", 340);
      // _exit runs no destructors, so the store gets no chance to commit or roll back on the way
      // out.
      _exit(0);  // stopped between the writes and the commit
    });
    return "not stopped";
  });
  EXPECT_EQ(child.exitCode, 0) << child.output;
  SettingsStore store;
  ASSERT_TRUE(store.Open(path));
  // Written outside the transaction, so it must survive; it also shows that the child got as far
  // as writing.
  EXPECT_EQ(store.GetInt("before"), 1);
  EXPECT_FALSE(store.HasKey("level"));
  EXPECT_FALSE(store.HasKey("reward"));
}

TEST(SettingsStoreTransaction, CommitsEveryWriteAndNestedOnesJoin) {
  testing_support::TempDir dir;
  std::string path = dir / "settings.db";
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    // Seeded so that the nested delete has something to remove; otherwise the final HasKey check
    // would pass without it.
    ASSERT_TRUE(store.SetInt("reward", 5));
    engine::Status s = store.Transaction([&] {
      EXPECT_TRUE(store.SetInt("level", 2));
      EXPECT_TRUE(store.Transaction([&] { EXPECT_TRUE(store.DeleteKey("reward")); }));
      EXPECT_TRUE(store.SetString("note", "x"));
    });
    EXPECT_TRUE(s) << s.error();
  }
  // The first store went out of scope above, so these reads come from the file.
  SettingsStore store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetInt("level"), 2);
  EXPECT_EQ(store.GetString("note"), "x");
  EXPECT_FALSE(store.HasKey("reward"));
  // A closed store still runs the writes (they fail one by one) and says it is not open.
  store.Close();
  bool ran = false;
  EXPECT_FALSE(store.Transaction([&] { ran = true; }));
  EXPECT_TRUE(ran);
}

}  // namespace
