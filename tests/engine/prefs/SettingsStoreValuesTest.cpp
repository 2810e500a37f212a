/*
 * Writes values through a settings store and reads them back, both from the open object and after
 * a reopen, so live reads and what reached the disk are checked alike. The first fixture opens a
 * fresh store before each test; the second leaves opening to the test, for paths that are missing,
 * empty or unusable. A getter answers a missing key, another type or a closed store with its
 * default, so many checks pass a default unlike the stored value, to tell a real read from a miss.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/SettingsStore.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::SettingsStore;
using testing_support::TempDir;
using namespace std::string_literals;

class SettingsStoreValues : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests can take an open store
  // for granted.
  void SetUp() override { ASSERT_TRUE(store.Open(path).ok()); }

  // Close has to come first, because Open refuses a store that is already open. The values read
  // afterwards come from the file.
  void Reopen() {
    store.Close();
    engine::Status s = store.Open(path);
    ASSERT_TRUE(s.ok()) << s.error();
  }

  // Members are destroyed in reverse order, so the store closes before its folder is removed.
  TempDir dir;
  std::string path = dir / "settings.db";
  SettingsStore store;
};

TEST_F(SettingsStoreValues, IntsRoundTrip) {
  // The default 7 is not in the list, so a lost value cannot pass for a stored one. Reusing one
  // key also tests overwriting.
  for (int value : {0, 1, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    ASSERT_TRUE(store.SetInt("gold", value).ok());
    EXPECT_EQ(store.GetInt("gold", 7), value);
  }
}

TEST_F(SettingsStoreValues, FloatsRoundTripBitExact) {
  const float values[] = {0.0f,
                          -0.0f,
                          0.1f,
                          -3.25f,
                          1e-30f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float value : values) {
    ASSERT_TRUE(store.SetFloat("scale", value).ok());
    float got = store.GetFloat("scale", 99.0f);
    EXPECT_EQ(got, value);
    // -0.0f == 0.0f is true, so equality alone would not notice a lost sign.
    EXPECT_EQ(std::signbit(got), std::signbit(value)) << value;
  }
  // NaN does not equal itself, so it cannot join the loop. SQLite turns a NaN bound as a real into
  // NULL, which a store could mistake for a missing value; hence both isnan and HasKey are
  // checked.
  ASSERT_TRUE(store.SetFloat("scale", std::numeric_limits<float>::quiet_NaN()).ok());
  EXPECT_TRUE(std::isnan(store.GetFloat("scale", 99.0f)));
  EXPECT_TRUE(store.HasKey("scale"));
}

TEST_F(SettingsStoreValues, StringsRoundTrip) {
  // The s suffix keeps the bytes after the embedded NUL, where a plain literal would end at "nul".
  // The 200,000-character string is far larger than one database page.
  const std::string values[] = {
      "", "hello", "多语言 ✓ 🐱", "line\nbreak\ttab", "nul\0inside"s, std::string(200000, 'x')};
  for (const std::string& value : values) {
    ASSERT_TRUE(store.SetString("name", value).ok());
    EXPECT_EQ(store.GetString("name", "fallback"), value);
    EXPECT_TRUE(store.HasKey("name"));
  }
  // An empty view with no data pointer is still the empty string, not a missing value.
  ASSERT_TRUE(store.SetString("empty", std::string_view{}).ok());
  // SQLite binds a null text pointer as NULL, so the presence check and the unused fallback both
  // confirm that real empty text was stored.
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "fallback"), "");
}

// Each getter is read without and with a default; the built-in ones are 0, 0.0f and the empty
// string.
TEST_F(SettingsStoreValues, MissingKeysReadDefaults) {
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", -5), -5);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetString("missing", "def"), "def");
}

// Each stored type read through every getter: only the matching one sees the value.
TEST_F(SettingsStoreValues, ReadingAnotherTypeGivesTheDefault) {
  ASSERT_TRUE(store.SetInt("i", 12).ok());
  ASSERT_TRUE(store.SetFloat("f", 1.5f).ok());
  // Text that looks like a number on purpose: SQLite would convert it to 12 if asked for an
  // integer, so GetInt must check the stored type first.
  ASSERT_TRUE(store.SetString("s", "12").ok());

  EXPECT_EQ(store.GetInt("i", -1), 12);
  EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("i", "def"), "def");

  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetFloat("f", -1.0f), 1.5f);
  EXPECT_EQ(store.GetString("f", "def"), "def");

  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("s", "def"), "12");

  for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store.HasKey(key)) << key;
}

// A key has one value of one type. A store with a separate slot per type would still return "text"
// after SetInt, and the old integer after SetFloat.
TEST_F(SettingsStoreValues, SettingAnotherTypeReplacesTheValue) {
  ASSERT_TRUE(store.SetString("k", "text").ok());
  ASSERT_TRUE(store.SetInt("k", 3).ok());
  EXPECT_EQ(store.GetInt("k", -1), 3);
  EXPECT_EQ(store.GetString("k", "def"), "def");
  ASSERT_TRUE(store.SetFloat("k", 0.75f).ok());
  EXPECT_EQ(store.GetFloat("k", -1.0f), 0.75f);
  EXPECT_EQ(store.GetInt("k", -1), -1);
  Reopen();
  EXPECT_EQ(store.GetFloat("k", -1.0f), 0.75f);
  EXPECT_EQ(store.GetInt("k", -1), -1);
}

// Keys that would break a store building SQL text, or one comparing loosely (LIKE, case, normalisation).
TEST_F(SettingsStoreValues, ArbitraryKeysAreKeptApart) {
  // Near twins sit together: "Gold" and "gold" differ in case, and "nul" is what remains of the
  // key before it if the text is cut at the NUL.
  const std::vector<std::string> keys = {
      "'; DROP TABLE settings; --",
      "Robert'); DELETE FROM settings WHERE ('1'='1",
      "\"double\" 'single' `back`",
      "%",
      "_",
      "a%",
      "\\",
      "?1",
      ":key",
      "@key",
      "$key",
      "",
      " ",
      "Gold",
      "gold",
      "名前",
      "Ключ",
      "🐱 emoji",
      "\u00e9",   // precomposed e-acute
      "e\u0301",  // e + combining acute: looks the same, a different key
      "nul\0key"s,
      "nul",
  };
  for (size_t i = 0; i < keys.size(); ++i) {
    // Each key gets its own number, so a mix-up shows: "%" is at index 3 and holds 103. The offset
    // also keeps stored values away from the -1 and 0 defaults.
    ASSERT_TRUE(store.SetInt(keys[i], static_cast<int>(i) + 100).ok()) << keys[i];
    ASSERT_TRUE(store.SetString(keys[i] + "/text", keys[i]).ok()) << keys[i];
  }
  // The first pass reads the live store and the second reads it after a reopen. The last Reopen
  // leaves it open for the checks below.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_TRUE(store.HasKey(keys[i])) << keys[i];
      EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100) << keys[i];
      EXPECT_EQ(store.GetString(keys[i] + "/text", "def"), keys[i]) << keys[i];
    }
    Reopen();
  }
  EXPECT_FALSE(store.HasKey("GOLD"));
  EXPECT_FALSE(store.HasKey("nu"));

  // Used as a LIKE pattern, "%" would match every key and this call would empty the store.
  ASSERT_TRUE(store.DeleteKey("%").ok());
  EXPECT_FALSE(store.HasKey("%"));
  EXPECT_TRUE(store.HasKey("a%"));
  EXPECT_TRUE(store.HasKey("_"));
}

TEST_F(SettingsStoreValues, DeleteKeyRemovesOnlyThatKey) {
  ASSERT_TRUE(store.SetInt("a", 1).ok());
  ASSERT_TRUE(store.SetString("b", "two").ok());
  ASSERT_TRUE(store.DeleteKey("a").ok());
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", -1), -1);
  EXPECT_EQ(store.GetString("b"), "two");
  // Deleting a key that does not exist counts as success, so callers need no HasKey check first.
  EXPECT_TRUE(store.DeleteKey("never-set").ok());
  Reopen();
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetString("b"), "two");
}

TEST_F(SettingsStoreValues, DeleteAllRemovesEverything) {
  ASSERT_TRUE(store.SetInt("a", 1).ok());
  ASSERT_TRUE(store.SetFloat("b", 2.0f).ok());
  ASSERT_TRUE(store.SetString("c", "3").ok());
  ASSERT_TRUE(store.DeleteAll().ok());
  for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store.HasKey(key)) << key;
  // A write after the wipe shows that the store is still usable, and the reopen shows that the old
  // keys do not come back.
  ASSERT_TRUE(store.SetInt("after", 4).ok());
  Reopen();
  for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store.HasKey(key)) << key;
  EXPECT_EQ(store.GetInt("after"), 4);
}

TEST_F(SettingsStoreValues, ReopenKeepsValues) {
  ASSERT_TRUE(store.SetInt("d_67levelId", 17).ok());
  ASSERT_TRUE(store.SetFloat("volume", 0.8f).ok());
  ASSERT_TRUE(store.SetString("d_67skins", "1,4,9").ok());
  store.Save();
  Reopen();
  EXPECT_EQ(store.GetInt("d_67levelId"), 17);
  EXPECT_EQ(store.GetFloat("volume"), 0.8f);
  EXPECT_EQ(store.GetString("d_67skins"), "1,4,9");

  // And through destruction of the object rather than Close.
  ASSERT_TRUE(store.SetInt("d_67levelId", 18).ok());
  // Assigning a fresh store has to release the old one's file and lock, or the open below would be
  // refused as in use.
  store = SettingsStore();
  SettingsStore again;
  ASSERT_TRUE(again.Open(path).ok());
  EXPECT_EQ(again.GetInt("d_67levelId"), 18);
  EXPECT_EQ(again.GetString("d_67skins"), "1,4,9");
}

TEST_F(SettingsStoreValues, MovedStoreKeepsWorking) {
  ASSERT_TRUE(store.SetInt("a", 5).ok());
  // From here on only the new object is used; it must have taken over the open connection, the
  // data and the path.
  SettingsStore moved = std::move(store);
  EXPECT_TRUE(moved.IsOpen());
  EXPECT_EQ(moved.GetInt("a"), 5);
  ASSERT_TRUE(moved.SetInt("a", 6).ok());
  EXPECT_EQ(moved.Path(), path);
}

TEST_F(SettingsStoreValues, ClosedStoreReadsDefaultsAndRefusesWrites) {
  store.Close();
  store.Close();  // twice is harmless
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(store.GetInt("a", 3), 3);
  EXPECT_EQ(store.GetString("a", "x"), "x");
  EXPECT_FALSE(store.HasKey("a"));
  // Reads on a closed store fall back quietly, but a write has to report failure, or the caller
  // would believe the value was saved.
  engine::Status s = store.SetInt("a", 1);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.error().find("not open"), std::string::npos) << s.error();
  EXPECT_FALSE(store.DeleteKey("a").ok());
  EXPECT_FALSE(store.DeleteAll().ok());
}

TEST_F(SettingsStoreValues, OpeningTwiceIsRefused) {
  engine::Status s = store.Open(path);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.error().find("already open"), std::string::npos) << s.error();
  // The refused call must leave the connection already open in working order.
  EXPECT_TRUE(store.SetInt("still", 1).ok());
}

class SettingsStoreOpen : public testing::Test {
 protected:
  TempDir dir;
};

TEST_F(SettingsStoreOpen, CreatesMissingFolders) {
  std::string path = dir / "a/b/c/settings.db";
  SettingsStore store;
  engine::Status s = store.Open(path);
  ASSERT_TRUE(s.ok()) << s.error();
  ASSERT_TRUE(store.SetInt("x", 1).ok());
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST_F(SettingsStoreOpen, FailsClearlyWhenTheFolderCannotBeMade) {
  // An ordinary file stands where the path needs a folder, so creating that folder cannot succeed.
  // The last check makes sure the file was not replaced to make room.
  testing_support::WriteBytes(dir / "file", "not a folder");
  std::string path = dir / "file/settings.db";
  SettingsStore store;
  engine::Status s = store.Open(path);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find("cannot create folder"), std::string::npos) << s.error();
  EXPECT_NE(s.error().find(path), std::string::npos) << s.error();
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(testing_support::ReadBytes(dir / "file"), "not a folder");
}

// A path that cannot be opened is a failure, never mistaken for a damaged file and moved aside.
TEST_F(SettingsStoreOpen, FailsClearlyOnAFolderPath) {
  std::string path = dir / "settings.db";
  std::filesystem::create_directory(path);
  testing_support::LogCapture log;
  SettingsStore store;
  engine::Status s = store.Open(path);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find(path), std::string::npos) << s.error();
  EXPECT_TRUE(std::filesystem::is_directory(path));
  // Open also fails without logging, since the caller learns of it from the returned status.
  EXPECT_TRUE(log.errors().empty());
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
  }
}

TEST_F(SettingsStoreOpen, EmptyPathFails) {
  SettingsStore store;
  engine::Status s = store.Open("");
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find("empty"), std::string::npos) << s.error();
}

// A zero-length file is what an interrupted first launch can leave: a new store, not damage.
TEST_F(SettingsStoreOpen, EmptyFileIsANewStore) {
  std::string path = dir / "settings.db";
  testing_support::WriteBytes(path, "");
  testing_support::LogCapture log;
  SettingsStore store;
  ASSERT_TRUE(store.Open(path).ok());
  ASSERT_TRUE(store.SetInt("x", 1).ok());
  // A store that had moved the file aside as damaged would also open and accept writes; the
  // missing error line is what tells the two apart.
  EXPECT_TRUE(log.errors().empty());
}

}  // namespace
