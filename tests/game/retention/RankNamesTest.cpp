// Rival names: drawn from the name table without repeating a recent pick, whatever the table's size.
#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/game/retention/RankFixture.h"

namespace ranktest {
namespace {

// Checks how the ranking board draws rival names and what it does when the name table is unusable.
// The Names cases fill nameList directly and compare randomNameList before and after each pick,
// which shows whether the pick was added, the history was trimmed or it started over.
// BadNameTables works from the other end: it spoils the table file first, then opens the shipped
// board and runs a whole climb.
struct NameTable {
  const char* name;
  std::vector<std::string> names;
  int picks;
};

void PrintTo(const NameTable& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back("N" + std::to_string(i));
  return out;
}

class Names : public RankFixture, public ::testing::WithParamInterface<NameTable> {};

TEST_P(Names, NeverRepeatARecentPickAndAlwaysReturn) {
  const NameTable& t = GetParam();
  auto* board = world.Make("Board")->AddComponent<game::RankUI>();
  for (const auto& n : t.names) board->nameList.push_back({n});
  const std::set<std::string> distinct(t.names.begin(), t.names.end());
  std::size_t forgotten = 0;
  // A fixed count of picks: every one returns, since a table whose names are all recent starts over.
  for (int i = 0; i < t.picks; ++i) {
    // A copy, because RandomName changes the list; `after` below refers to the live one.
    const std::vector<std::string> before = board->randomNameList;
    const std::string pick = board->RandomName();
    ASSERT_TRUE(distinct.count(pick)) << pick;
    const std::vector<std::string>& after = board->randomNameList;
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), pick);
    if (after.size() < before.size() + 1) {
      // Picks are forgotten only as the oldest 50 of more than 50, or all at once when none is left.
      ++forgotten;
      // With 51 recent names the next pick drops the oldest 50, keeps one and adds itself, leaving
      // 51 - 50 + 1 = 2. The size tests come first so that std::equal stays inside `before`.
      const bool trimmed = before.size() > 50 && after.size() == before.size() - 50 + 1 &&
                           std::equal(after.begin(), after.end() - 1, before.begin() + 50);
      // Counts distinct names, not rows: Ann, Ann, Ben is used up after two picks.
      const bool exhausted = std::all_of(distinct.begin(), distinct.end(), [&](const std::string& n) {
        return std::find(before.begin(), before.end(), n) != before.end();
      });
      EXPECT_TRUE(trimmed || (exhausted && after.size() == 1)) << "pick " << i;
      if (!exhausted) {
        // After a trim only the names past the oldest 50 are still recent, so the pick must differ
        // from those.
        EXPECT_EQ(std::find(before.begin() + 50, before.end(), pick), before.end()) << "pick " << i;
      }
    } else {
      EXPECT_EQ(std::find(before.begin(), before.end(), pick), before.end())
          << "a recent pick came back, pick " << i;
    }
    // Trimming waits until more than 50 are held, so the list peaks at 51 before the next pick
    // cuts it.
    EXPECT_LE(after.size(), 51u);
  }
  EXPECT_GT(forgotten, 0u) << "the case reaches the point where picks are forgotten";
}

// The sizes sit around the limit of 50. Sixty-four names are trimmed before they run out, fifty
// run out at exactly 50 and start over untrimmed, and with fifty-one both conditions hold at once.
INSTANTIATE_TEST_SUITE_P(RankUI, Names,
                         ::testing::Values(NameTable{"SixtyFourNames", Numbered(64), 300},
                                           NameTable{"FiftyOneNames", Numbered(51), 300},
                                           NameTable{"FiftyNames", Numbered(50), 300},
                                           NameTable{"ThreeNames", Numbered(3), 60},
                                           NameTable{"OneName", Numbered(1), 10},
                                           NameTable{"RepeatedRows", {"Ann", "Ann", "Ben"}, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fourth pick finds all three names used and starts over, so rounds line up with the history.
// A name may still repeat across two rounds, as last of one and first of the next.
TEST_F(RankFixture, ASmallTableCyclesThroughEveryNameBeforeAnyRepeats) {
  auto* board = world.Make("Board")->AddComponent<game::RankUI>();
  board->nameList = {{"Ann"}, {"Ben"}, {"Cleo"}};
  for (int round = 0; round < 5; ++round) {
    std::set<std::string> seen;
    for (int i = 0; i < 3; ++i) seen.insert(board->RandomName());
    EXPECT_EQ(seen.size(), 3u) << "round " << round;
  }
}

TEST_F(RankFixture, AnEmptyTableGivesNoName) {
  auto* board = world.Make("Board")->AddComponent<game::RankUI>();
  EXPECT_EQ(board->RandomName(), "");
  EXPECT_TRUE(board->randomNameList.empty());
}

struct BadTable {
  const char* name;
  const char* bytes;  // null: a valid table with no rows; "" with `missing`: no file
  bool missing;
  const char* error;
};

void PrintTo(const BadTable& c, std::ostream* os) { *os << c.name; }

class BadNameTables : public RankFixture, public ::testing::WithParamInterface<BadTable> {};

TEST_P(BadNameTables, GiveOneErrorLineAndABoardThatStillRolls) {
  const BadTable& b = GetParam();
  // The fixture's constructor already wrote 64 valid names here, so each case must replace or
  // delete them before the board opens.
  const std::string file = dir.File("content/tables/Name.bytes");
  if (b.missing) {
    std::filesystem::remove(file);
  } else if (b.bytes) {
    testing_support::WriteBytes(file, b.bytes);
  } else {
    WriteNames(0);
  }
  // Fits the linear tuning: 1000 - (200 - 100) = 900, and a reward of 20 then climbs to 880.
  Store(900, 200);
  testing_support::LogCapture log;
  game::RankUI* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.errors());
  EXPECT_TRUE(log.HasError(b.error)) << log.errors()[0];
  ASSERT_EQ(board->cellList.size(), 7u);
  for (const auto& cell : board->cellList) EXPECT_EQ(TextOf(cell->labelName), "");
  board->StartRoll(20);
  world.RunFor(6);
  EXPECT_EQ(StoredPlace(), 880);
  EXPECT_EQ(board->ownerCell->rankLevel, 880);
  // Still the one line from opening; the climb itself logs no further error.
  EXPECT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.errors());
}

INSTANTIATE_TEST_SUITE_P(RankUI, BadNameTables,
                         ::testing::Values(BadTable{"NoRows", nullptr, false, "the name table has no rows"},
                                           BadTable{"NoFile", "", true, "Name.bytes"},
                                           BadTable{"NotATableStream", "not a table", false, "Name.bytes"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ranktest
