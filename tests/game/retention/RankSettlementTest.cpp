// What one settlement does to the stored place and total, and how the board opens.
#include <climits>

#include "engine/ui/Image.h"
#include "tests/game/retention/RankFixture.h"

namespace ranktest {
namespace {

// Covers the arithmetic of a settlement and the state a board opens in, using the settings store
// as input and output. Tests put a place and total in the store, open a board that reads them, and
// hand it a reward through StartRoll. The new values are stored on the next frame, ahead of the
// bounce and the scroll, so the stored result doesn't depend on the animation finishing. Further
// tables call the place formula directly and feed the board out-of-range stored values.
struct Settlement {
  const char* name;
  int storedPlace;  // -1: nothing stored (first settlement ever)
  int storedTotal;
  int reward;
  int place;  // stored afterwards
  int total;
  int up;
};

void PrintTo(const Settlement& c, std::ostream* os) { *os << c.name; }

class Settlements : public RankFixture, public ::testing::WithParamInterface<Settlement> {};

TEST_P(Settlements, StoreTheNewPlaceAndTotalOnTheNextFrame) {
  const Settlement& s = GetParam();
  // For a first settlement the store is left without either key. StoredPlace then returns its
  // default of -1, which is also the storedPlace of those cases, so the check before the first
  // step holds for them too.
  if (s.storedPlace >= 0) Store(s.storedPlace, s.storedTotal);
  game::RankUI* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  const std::string scoreBefore = TextOf(board->ownerCell->labelScore);
  board->StartRoll(s.reward);
  EXPECT_EQ(StoredPlace(), s.storedPlace) << "nothing happens before the next frame";
  world.Step();
  // FirstSettlementPastBase: 130 coins are 30 past the base, so the place is 1000 - 30 = 970, and
  // the 30 places gained count from the worst place. ClampedToTheBestPlace: 1090 + 20 = 1110 would
  // give -10, which is held at 4, so only 6 places are gained from 10.
  EXPECT_EQ(StoredPlace(), s.place);
  // The sum must not overflow: INT_MAX - 5 plus 100 is stored as INT_MAX. A negative reward leaves
  // the total as it was.
  EXPECT_EQ(StoredTotal(), s.total);
  EXPECT_EQ(board->upLevel, s.up);
  world.RunFor(1.0f);  // past the 0.9 s bounce
  EXPECT_EQ(board->isMove, s.up > 0) << "rolls only when the place improves";
  if (s.up == 0) {
    world.RunFor(2);
    // The store and the label differ on purpose here: in TotalStillBelowBase the stored total goes
    // from 30 to 99 while the label is not rewritten.
    EXPECT_EQ(TextOf(board->ownerCell->labelScore), scoreBefore) << "the row keeps the previous total";
    EXPECT_FLOAT_EQ(board->cellList.front()->position().y, 0) << "nothing moves";
  }
}

// Linear tuning: max 1000, baseNum 100, one place per coin past it; the best place is 4.
INSTANTIATE_TEST_SUITE_P(
    RankUI, Settlements,
    ::testing::Values(Settlement{"FirstSettlementBelowBase", -1, 0, 60, 1000, 60, 0},
                      Settlement{"FirstSettlementPastBase", -1, 0, 130, 970, 130, 30},
                      Settlement{"TotalStillBelowBase", 1000, 30, 69, 1000, 99, 0},
                      Settlement{"TotalReachesBase", 1000, 30, 70, 1000, 100, 0},
                      Settlement{"ZeroReward", 950, 150, 0, 950, 150, 0},
                      Settlement{"NegativeRewardCountsNothing", 950, 150, -40, 950, 150, 0},
                      Settlement{"ClampedToTheBestPlace", 10, 1090, 20, 4, 1110, 6},
                      Settlement{"AtTheBestPlaceAlready", 4, 1200, 300, 4, 1500, 0},
                      Settlement{"TotalSaturatesAtTheStoreLimit", 4, INT_MAX - 5, 100, 4, INT_MAX, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankFixture, TheFirstBoardOpensAtTheWorstPlaceWithTheRivalsAroundThePlayer) {
  game::RankUI* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->rankLevel, 1000);
  EXPECT_EQ(board->totalReward, 0);
  ASSERT_EQ(board->cellList.size(), 7u);
  // 1000 is left out because the player holds it, and the player's row is not in cellList before a
  // roll. The y values skip -240 for the same reason: with rows 80 high, that is the fourth slot,
  // checked on ownerCell below.
  const int want[] = {997, 998, 999, 1001, 1002, 1003, 1004};
  const float y[] = {0, -80, -160, -320, -400, -480, -560};
  for (std::size_t i = 0; i < 7; ++i) {
    const game::Cell& cell = *board->cellList[i];
    EXPECT_EQ(cell.rankLevel, want[i]);
    EXPECT_EQ(TextOf(cell.labelRank), std::to_string(want[i]));
    EXPECT_FALSE(cell.name.empty());
    EXPECT_EQ(TextOf(cell.labelName), cell.name);
    EXPECT_FALSE(Shown(cell.labelScore));
    EXPECT_FLOAT_EQ(cell.position().y, y[i]);
    EXPECT_EQ(cell.imageBg->sprite()->name(), "rank_cell");
  }
  const game::Cell& me = *board->ownerCell;
  EXPECT_EQ(TextOf(me.labelName), "你");
  EXPECT_EQ(TextOf(me.labelRank), "1000");
  EXPECT_EQ(TextOf(me.labelScore), "0");
  EXPECT_TRUE(Shown(me.labelScore));
  EXPECT_FLOAT_EQ(me.position().y, -240);
  EXPECT_EQ(me.imageBg->sprite()->name(), "rank_cell_me");
  EXPECT_EQ(me.imageRank->sprite()->name(), "rank_badge_me");
  EXPECT_EQ(board->cellList[0]->imageRank->sprite()->name(), "rank_badge")
      << "rivals keep the template's badge";
  engine::Transform& rows = board->content->transform();
  EXPECT_EQ(rows.children().back(), &me.transform()->transform()) << "drawn above the rivals";
  EXPECT_FALSE(board->cellItem->gameObject().activeSelf()) << "the template is hidden";
  // topCell and topLevel describe the highest rival on the board, three places above the player.
  EXPECT_EQ(board->topCell, board->cellList.front());
  EXPECT_EQ(board->topLevel, 997);
}

TEST_F(RankFixture, ASecondRollIsRefusedAndCountsNothing) {
  Store(900, 200);
  game::RankUI* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  testing_support::LogCapture log;
  board->StartRoll(50);
  // Comes before any step, so the first reward is still pending when this one is refused. The
  // total is therefore 200 + 50 = 250, not 300, and the place 1000 - 150 = 850.
  board->StartRoll(50);
  world.Step();
  EXPECT_EQ(StoredTotal(), 250);
  EXPECT_EQ(StoredPlace(), 850);
  EXPECT_TRUE(log.HasError("rolled already")) << ::testing::PrintToString(log.errors());
}

// One tuning and a gold total with the place they give. The expected places follow max minus the
// rounded index-th root of (gold - baseNum) / multiple, held between 4 and max, where max is 1000.
struct Formula {
  const char* name;
  float baseNum, multiple, index;
  double gold;
  int place;
};

void PrintTo(const Formula& c, std::ostream* os) { *os << c.name; }

class PlaceFormula : public RankFixture, public ::testing::WithParamInterface<Formula> {};

TEST_P(PlaceFormula, RoundsHalvesToEvenAndStaysInRange) {
  const Formula& f = GetParam();
  game::RankUI* board = OpenBoard({1000, f.baseNum, f.multiple, f.index});
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->PlaceFor(f.gold), f.place);
}

// The cases cover the edges of the formula. HugeTotalClamps divides 2e9 by 1e-6, about 2e15, which
// is far beyond an int, yet the place must still be 4. NoDivisorStaysPut has zero over zero and
// must give the worst place.
INSTANTIATE_TEST_SUITE_P(
    RankUI, PlaceFormula,
    ::testing::Values(Formula{"AtBase", 100, 1, 1, 100, 1000}, Formula{"BelowBase", 100, 1, 1, 99, 1000},
                      Formula{"SquareRoot", 100, 0.05f, 2, 105, 990},    // sqrt(5 / 0.05) = 10
                      Formula{"HalfRoundsDownToEven", 0, 2, 1, 5, 998},  // 2.5 -> 2
                      Formula{"HalfRoundsUpToEven", 0, 2, 1, 7, 996},    // 3.5 -> 4
                      Formula{"AboveHalfRoundsUp", 0, 2, 1, 5.2, 997},   // 2.6 -> 3
                      Formula{"PastTheTopClamps", 0, 1, 1, 5000, 4},
                      Formula{"HugeTotalClamps", 0, 1e-6f, 1, 2e9, 4},
                      Formula{"NoDivisorStaysPut", 0, 0, 1, 0, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

// Stored values where one of the two is out of range, the values the board should read instead,
// and part of the expected error line.
struct BadStore {
  const char* name;
  int place, total;
  int readPlace, readTotal;
  const char* error;
};

void PrintTo(const BadStore& c, std::ostream* os) { *os << c.name; }

class DamagedStore : public RankFixture, public ::testing::WithParamInterface<BadStore> {};

TEST_P(DamagedStore, ReadsASoundPlaceAndTotalWithOneErrorLine) {
  const BadStore& b = GetParam();
  Store(b.place, b.total);
  // Opened before the board, which reads the store and reports the bad value while it starts.
  testing_support::LogCapture log;
  game::RankUI* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  // Only the bad value is replaced: a place of 2 is read as 4 while the total stays 500, and a
  // total of -7 is read as 0 while the place stays 800.
  EXPECT_EQ(board->rankLevel, b.readPlace);
  EXPECT_EQ(board->totalReward, b.readTotal);
  // Stops the test on an empty log, since the next line reads the first entry.
  ASSERT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.errors());
  EXPECT_TRUE(log.HasError(b.error)) << log.errors()[0];
}

INSTANTIATE_TEST_SUITE_P(RankUI, DamagedStore,
                         ::testing::Values(BadStore{"PlaceAboveTheTop", 2, 500, 4, 500, "RANKLEVEL holds 2"},
                                           BadStore{"NegativeTotal", 800, -7, 800, 0,
                                                    "RANKTOTALREWARD holds -7"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ranktest
