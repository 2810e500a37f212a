/*
 * Builds damaged or foreign database files, puts them where a settings store is about to open, and
 * checks that Open still succeeds with an empty store while the old bytes survive in a sibling
 * file. The parameterised test takes one generator from the case table per run and looks for that
 * case's reason in the logged error. The fixture tests further down cover what a single file
 * cannot show: companion log files and damage that happens twice. Expected bytes are kept in
 * memory before the store opens, since Open moves the file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/prefs/SettingsStore.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The values alone take 300 * 100 = 30,000 bytes, more than seven 4096-byte pages, so damage past
// the first page has something to hit.
constexpr int kRealKeys = 300;
constexpr size_t kPage = 4096;  // SQLite's default page size

// Bytes of a real, closed store holding kRealKeys keys over several pages.
std::string RealStoreBytes() {
  TempDir scratch;
  std::string path = scratch / "real.db";
  {
    // The block destroys the store before ReadBytes runs, so the bytes are those of a closed
    // store.
    SettingsStore store;
    if (!store.Open(path).ok()) return {};
    for (int i = 0; i < kRealKeys; ++i) {
      if (!store.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26)).ok()) return {};
    }
  }
  return ReadBytes(path);
}

// Runs `sql` on a plain SQLite file at `path`, then returns its bytes.
std::string SqliteFileBytes(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  // Closing comes before the read. In WAL mode the last connection to close folds the log into the
  // file, and a read before that would miss the change.
  sqlite3_close(db);
  return rc == SQLITE_OK ? ReadBytes(path) : std::string();
}

struct DamageCase {
  // Becomes the test's suffix, so it must be unique and made of letters, digits and underscores
  // only.
  const char* name;
  /// Produces the damaged file's bytes; `scratch` is a folder it may use.
  std::function<std::string(const std::string& scratch)> make;
  const char* reason;  ///< expected in the error line
};

// Over 58,000 bytes of plain text that does not start with SQLite's header string. The unused
// parameter is there to fit DamageCase::make.
std::string Garbage(const std::string&) {
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += "this is not a settings store " + std::to_string(i) + "\n";
  return bytes;
}

// Gives an empty string when the store is not longer than the cut, so the test stops instead of
// passing on a file that was never shortened.
std::string Truncated(size_t size) {
  std::string bytes = RealStoreBytes();
  return bytes.size() > size ? bytes.substr(0, size) : std::string();
}

std::string Halved(const std::string&) {
  std::string bytes = RealStoreBytes();
  return bytes.substr(0, bytes.size() / 2);
}

// Every page after the first overwritten with a pattern: the header is fine, the b-tree is not.
std::string CorruptPages(const std::string&) {
  std::string bytes = RealStoreBytes();
  // Starts at byte 4096 to keep page one intact. The cast keeps the low byte, so the pattern
  // changes with the offset: 4096 gives 0xA5 and 4097 gives 0xA5 ^ 0x1F = 0xBA.
  for (size_t i = kPage; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
  return bytes;
}

// One interior page scrambled in the middle, leaving most of the file readable.
std::string OneBadPage(const std::string&) {
  std::string bytes = RealStoreBytes();
  // Picks the middle page: a 12-page file gives 6, so bytes 24,584 to 28,671 are rewritten. The
  // page's first 8 bytes, which hold its type and cell count, stay as they were.
  size_t page = bytes.size() / kPage / 2;
  for (size_t i = page * kPage + 8; i < (page + 1) * kPage; ++i) bytes[i] = static_cast<char>(i * 7);
  return bytes;
}

// A perfectly valid database, so only a look at its tables can tell that it is not a settings
// store.
std::string ForeignSchema(const std::string& scratch) {
  return SqliteFileBytes(scratch + "/foreign.db",
                         "CREATE TABLE scores(name TEXT, points INTEGER);"
                         "INSERT INTO scores VALUES('ann', 10), ('bob', 20);");
}

// Another program's table that happens to be called "settings".
std::string SameNameForeignTable(const std::string& scratch) {
  return SqliteFileBytes(scratch + "/same-name.db",
                         "CREATE TABLE settings(key TEXT, value TEXT);"
                         "INSERT INTO settings VALUES('key0', 'x');");
}

// Our own file claiming a schema version this build does not know.
std::string NewerVersion(const std::string& scratch) {
  // The fs::path around the name is what makes the slash a path join, since scratch is a plain
  // string.
  std::string path = scratch / fs::path("newer.db");
  WriteBytes(path, RealStoreBytes());
  // Only the version differs from a healthy store. If the store's own version ever becomes 2, this
  // number must grow too, or the case would build an ordinary store.
  return SqliteFileBytes(path, "PRAGMA user_version=2;");
}

// Sizes are chosen by where they cut: 60 bytes ends inside SQLite's 100-byte header, and 4096 +
// 100 = 4196 leaves one whole page and a scrap of the next. The zeros case needs real length,
// because a zero-length file counts as a new store.
const DamageCase kCases[] = {
    {"Garbage", Garbage, "not a database"},
    {"Zeros", [](const std::string&) { return std::string(3 * kPage, '\0'); }, "not a database"},
    {"TruncatedInsideTheHeader", [](const std::string&) { return Truncated(60); }, "corrupt"},
    {"TruncatedAfterTheFirstPage", [](const std::string&) { return Truncated(kPage + 100); }, "corrupt"},
    {"TruncatedToHalf", Halved, "corrupt"},
    {"CorruptPages", CorruptPages, "corrupt"},
    {"OneBadPage", OneBadPage, "corrupt"},
    {"ForeignSchema", ForeignSchema, "wrong schema"},
    {"SameNameForeignTable", SameNameForeignTable, "wrong schema"},
    {"NewerSchemaVersion", NewerVersion, "wrong schema"},
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of DamageCase.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

std::vector<fs::path> DamagedFiles(const std::string& folder) {
  std::vector<fs::path> found;
  // The whole name must match, and the optional suffix takes digits only, so a name ending in Z-1
  // counts but a companion ending in Z-wal does not.
  std::regex name(R"(settings\.db\.damaged-\d{8}T\d{6}Z(-\d+)?)");
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class SettingsStoreDamage : public testing::TestWithParam<DamageCase> {
 protected:
  // Order matters: path is built from dir, and the log is declared last so it is destroyed before
  // the folder goes.
  TempDir dir;
  std::string path = dir / "settings.db";
  testing_support::LogCapture log;
};

TEST_P(SettingsStoreDamage, IsMovedAsideLoggedAndTheStoreStartsEmpty) {
  TempDir scratch;
  const std::string original = GetParam().make(scratch.path());
  ASSERT_FALSE(original.empty()) << "could not build the damaged file";
  WriteBytes(path, original);

  SettingsStore store;
  engine::Status s = store.Open(path);
  ASSERT_TRUE(s.ok()) << s.error();

  std::vector<fs::path> aside = DamagedFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the moved-aside file does not hold the original bytes";

  std::vector<std::string> errors = log.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'" + path + "'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("'" + aside[0].string() + "'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];
  EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];

  // Empty, and a working store from here on.
  for (int i = 0; i < kRealKeys; i += 37) EXPECT_FALSE(store.HasKey("key" + std::to_string(i))) << i;
  // Reopening proves the replacement is healthy. If it were judged damaged as well, the two counts
  // at the end would be 2 instead of 1.
  ASSERT_TRUE(store.SetInt("fresh", 5).ok());
  store.Close();
  ASSERT_TRUE(store.Open(path).ok());
  EXPECT_EQ(store.GetInt("fresh"), 5);
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_EQ(DamagedFiles(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreDamage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

class SettingsStoreDamageFiles : public testing::Test {
 protected:
  TempDir dir;
  std::string path = dir / "settings.db";
  testing_support::LogCapture log;
};

// A leftover log beside a damaged file belongs to it: it goes along, or the new store would replay it.
TEST_F(SettingsStoreDamageFiles, CompanionFilesMoveWithTheDamagedFile) {
  const std::string db = Garbage("");
  const std::string wal = "old write-ahead log bytes";
  WriteBytes(path, db);
  WriteBytes(path + "-wal", wal);

  SettingsStore store;
  ASSERT_TRUE(store.Open(path).ok());
  std::vector<fs::path> aside = DamagedFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadBytes(aside[0]) == db);
  EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), wal);
  // The new store may keep a log of its own under this name, so the check is that the old bytes
  // are gone, not that the file is.
  EXPECT_NE(ReadBytes(path + "-wal"), wal);
  ASSERT_TRUE(store.SetString("k", "v").ok());
}

// Another program's database with writes still in its log: checking it must not checkpoint the log
// into the file, or the moved-aside pair would no longer be the original bytes.
TEST_F(SettingsStoreDamageFiles, ForeignDatabaseWithALiveLogIsMovedUntouched) {
  TempDir scratch;
  std::string live = scratch / "live.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; CREATE TABLE scores(name TEXT, points INTEGER);"
                         "INSERT INTO scores VALUES('ann', 10), ('bob', 20);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Both files are read while the connection is open, because closing it would fold the log into
  // the database and delete the log.
  const std::string dbBytes = ReadBytes(live);
  const std::string walBytes = ReadBytes(live + "-wal");
  sqlite3_close(db);
  ASSERT_FALSE(walBytes.empty());
  WriteBytes(path, dbBytes);
  WriteBytes(path + "-wal", walBytes);

  SettingsStore store;
  ASSERT_TRUE(store.Open(path).ok());
  std::vector<fs::path> aside = DamagedFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadBytes(aside[0]) == dbBytes);
  EXPECT_TRUE(ReadBytes(aside[0].string() + "-wal") == walBytes);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("wrong schema"), std::string::npos) << log.errors()[0];
  // The table was created after the switch to WAL, so it exists only in the log; seeing its name
  // shows that the check read the log too.
  EXPECT_NE(log.errors()[0].find("scores"), std::string::npos) << log.errors()[0];
  EXPECT_FALSE(store.HasKey("ann"));
}

TEST_F(SettingsStoreDamageFiles, RepeatedDamageKeepsEveryCopy) {
  const std::string first = Garbage("") + "first";
  const std::string second = Garbage("") + "second";
  SettingsStore store;
  WriteBytes(path, first);
  ASSERT_TRUE(store.Open(path).ok());
  store.Close();
  // Clears whatever the working store left, so the second garbage file is alone. Removing a
  // missing file is not an error.
  fs::remove(path + "-wal");
  fs::remove(path + "-shm");
  WriteBytes(path, second);
  ASSERT_TRUE(store.Open(path).ok());

  std::vector<fs::path> aside = DamagedFiles(dir.path());
  ASSERT_EQ(aside.size(), 2u);
  // The two opens can fall within the same second, so the test searches for each content rather
  // than relying on name order.
  std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
  EXPECT_NE(std::find(contents.begin(), contents.end(), first), contents.end());
  EXPECT_NE(std::find(contents.begin(), contents.end(), second), contents.end());
  EXPECT_EQ(log.errors().size(), 2u);
}

}  // namespace
