// Damaged saved profile values are recovered or clamped with a line naming the key and what was used,
// the level id and gold never wrap, and a settlement's reward survives a stop before it is paid.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <string>

#include "game/profile/SavedInt.h"
#include "tests/game/profile/ProfileFixture.h"
#include "tests/support/TestWorld.h"

namespace {

using boottest::ProfileFixture;
using game::UserModel;

class ProfileRecovery : public ProfileFixture {
 protected:
  // Writes a value the game would never write, through a second connection to the same file.
  void WriteRaw(const std::string& key, int kind, const std::string& valueSql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("settings.db").c_str(), &db), SQLITE_OK);
    std::string sql = "INSERT INTO settings(key, kind, value) VALUES('" + key + "', " + std::to_string(kind) +
                      ", " + valueSql +
                      ") ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
};

struct SavedCase {
  const char* name;
  int kind;              // the store's declared kind: 0 int, 1 float, 2 string
  const char* valueSql;  // as SQLite holds it
  int expected;
  const char* logged;  // fragment of the error line, or null for none
};

std::ostream& operator<<(std::ostream& os, const SavedCase& c) { return os << c.name; }

class SavedLevelId : public ProfileRecovery, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedLevelId, IsRecoveredOrClampedAndReported) {
  const SavedCase& c = GetParam();
  WriteRaw("d_67levelId", c.kind, c.valueSql);
  testing_support::LogCapture log;
  EXPECT_EQ(UserModel::Instance().LevelId(), c.expected);
  if (c.logged) {
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.HasError("'d_67levelId'")) << log.errors()[0];
    EXPECT_TRUE(log.HasError(c.logged)) << log.errors()[0];
    std::string line = log.errors()[0];
    std::string used = " " + std::to_string(c.expected);
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), used.size())), used) << line;
  } else {
    EXPECT_TRUE(log.errors().empty());
  }
  // Reading never writes: the damaged value stays until the profile saves the key.
  EXPECT_EQ(Reopen().LevelId(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SavedLevelId,
    ::testing::Values(SavedCase{"plain", 0, "12", 12, nullptr},
                      SavedCase{"text", 2, "'12'", 12, "the text '12'"},
                      SavedCase{"text_under_int_kind", 0, "' 12 '", 12, "the text ' 12 '"},
                      SavedCase{"float", 1, "12.0", 12, "the float 12"},
                      SavedCase{"float_with_fraction", 1, "12.75", 12, "the float 12.75"},
                      SavedCase{"wide", 0, "4294967301", UserModel::kMaxLevelId, "4294967301, outside"},
                      SavedCase{"int_max", 0, "2147483647", UserModel::kMaxLevelId, "2147483647, outside"},
                      SavedCase{"negative", 0, "-5", 0, "-5, outside"},
                      SavedCase{"null", 0, "NULL", 0, "no value (NULL)"},
                      SavedCase{"junk_text", 2, "'twelve'", 0, "the text 'twelve'"},
                      SavedCase{"blob", 0, "x'0c'", 0, "binary data"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileRecovery, LevelIdAtTheTopStaysThereAfterAWin) {
  store.SetInt("d_67levelId", UserModel::kMaxLevelId);
  testing_support::LogCapture log;
  UserModel& user = UserModel::Instance();
  user.AdvanceLevel(100);
  EXPECT_EQ(user.LevelId(), UserModel::kMaxLevelId);
  EXPECT_EQ(store.GetInt("d_67levelId"), UserModel::kMaxLevelId);
  EXPECT_TRUE(log.HasError("is the last one"));
  user.SetLevelId(-3);
  EXPECT_EQ(store.GetInt("d_67levelId"), 0);
  EXPECT_TRUE(log.HasError("level id -3 is outside"));
}

TEST_F(ProfileRecovery, GoldAtTheCapKeepsTheCapForCoinsAndRewards) {
  store.SetInt("d_67gold", INT_MAX - 1);
  testing_support::LogCapture log;
  UserModel& user = UserModel::Instance();
  user.AddGold(1);
  user.AddGold(1);
  EXPECT_EQ(user.Gold(), INT_MAX);
  user.PayReward(500);
  EXPECT_EQ(store.GetInt("d_67gold"), INT_MAX);
  EXPECT_EQ(log.errors().size(), 1u) << "one line when the balance first reaches the top";
  user.AddGold(-10);
  EXPECT_EQ(user.Gold(), INT_MAX - 10);
  // A balance that went below zero still takes a reward.
  user.SetGold(-50);
  user.PayReward(340);
  EXPECT_EQ(Reopen().Gold(), 290);
}

TEST_F(ProfileRecovery, AnUnpaidRewardIsPaidOnceOnTheNextStart) {
  store.SetInt("d_67gold", 40);
  UserModel::Instance().AdvanceLevel(340);
  EXPECT_EQ(store.GetInt("d_67levelId"), 1);
  EXPECT_EQ(store.GetInt("d_67pendingReward"), 340);
  EXPECT_EQ(store.GetInt("d_67gold"), 40) << "the gold arrives with the coins, not with the advance";

  testing_support::LogCapture log;
  UserModel& next = Reopen();  // the game was stopped before the coin flight paid
  EXPECT_EQ(next.Gold(), 380);
  EXPECT_EQ(next.LevelId(), 1);
  EXPECT_EQ(next.PendingReward(), 0);
  EXPECT_FALSE(store.HasKey("d_67pendingReward"));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(Reopen().Gold(), 380) << "paid once";
}

TEST_F(ProfileRecovery, APaidRewardIsNotPaidAgain) {
  UserModel& user = UserModel::Instance();
  user.AdvanceLevel(200);
  user.HoldReward(600);  // the ad multiplied it
  EXPECT_EQ(store.GetInt("d_67pendingReward"), 600);
  int changes = 0;
  user.OnGoldChange.Connect([&changes](int) { ++changes; });
  user.PayReward(600);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(store.HasKey("d_67pendingReward"));
  EXPECT_EQ(Reopen().Gold(), 600);
  // A settlement with nothing to pay leaves nothing pending.
  Reopen().AdvanceLevel(0);
  EXPECT_FALSE(store.HasKey("d_67pendingReward"));
}

}  // namespace
