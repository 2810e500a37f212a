// The board's climbs: slow and fast phases, the skip ahead, recycled rows and the sorted finish.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "tests/game/retention/RankFixture.h"

namespace ranktest {
namespace {

constexpr float kRow = 80;  // the shipped row height

struct Frame {
  float totalMove;
  bool isRoll;
  int shownPlace;  // the player's place label
};

class RankRoll : public RankFixture {
 protected:
  /// Hands the board `reward` and steps until the rows have settled; one frame per frame the rows moved.
  std::vector<Frame> Roll(game::RankUI& board, int reward) {
    board.StartRoll(reward);
    std::vector<Frame> frames;
    bool moved = false;
    for (int i = 0; i < 6000; ++i) {
      world.Step();
      if (board.isMove) {
        moved = true;
        frames.push_back({board.totalMove, board.isRoll, std::stoi(TextOf(board.ownerCell->labelRank))});
      } else if (moved || (i > 60 && board.upLevel == 0)) {
        break;
      }
    }
    // The rows stopped: remember who stands where before the final sort.
    for (const auto& cell : board.cellList) namesBeforeSort[cell->rankLevel] = cell->name;
    world.RunFor(1.0f);  // the owner's bounce and the rows' 0.4 s moves
    return frames;
  }
  std::map<int, std::string> namesBeforeSort;
};

struct Climb {
  const char* name;
  int places;
  bool fast;  // enters the fast phase
  bool skip;  // jumps ahead to six rows before the end
};

void PrintTo(const Climb& c, std::ostream* os) { *os << c.name; }

class Climbs : public RankRoll, public ::testing::WithParamInterface<Climb> {};

TEST_P(Climbs, ScrollInPhasesAndEndSortedWithConsecutivePlaces) {
  const Climb& c = GetParam();
  const int from = 900, to = from - c.places;
  Store(from, 200);  // on the linear formula: 1000 - (200 - 100)
  game::RankUI* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  engine::Transform& rows = board->content->transform();
  const std::size_t rowObjects = rows.children().size();

  std::vector<Frame> frames = Roll(*board, c.places);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(board->upLevel, c.places);
  EXPECT_EQ(StoredPlace(), to);
  EXPECT_EQ(StoredTotal(), 200 + c.places);

  const float fastEnd = static_cast<float>(c.places - 6) * kRow;
  int jumps = 0, firstFast = -1, jumpFrame = -1;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    if (f.totalMove < 6 * kRow) {
      EXPECT_FALSE(f.isRoll) << "slow for the first six rows, frame " << i;
    }
    if (f.isRoll) {
      EXPECT_LE(f.totalMove, fastEnd) << "slow again for the last six rows, frame " << i;
      if (firstFast < 0) firstFast = static_cast<int>(i);
    }
    if (i > 0) {
      EXPECT_LE(f.shownPlace, frames[i - 1].shownPlace) << "the place only counts down";
      if (f.totalMove - frames[i - 1].totalMove > board->MaxSpeed) {
        ++jumps;
        jumpFrame = static_cast<int>(i);
        EXPECT_FLOAT_EQ(f.totalMove, fastEnd) << "the jump lands six rows before the end";
      }
    }
    EXPECT_GE(f.shownPlace, to);
    EXPECT_LE(f.shownPlace, from);
  }
  EXPECT_EQ(firstFast >= 0, c.fast);
  EXPECT_EQ(jumps, c.skip ? 1 : 0);
  if (c.skip) {
    EXPECT_GE(jumpFrame - firstFast, 119) << "the fast phase runs 2 s before the jump";
  }
  EXPECT_EQ(rows.children().size(), rowObjects) << "rows are recycled, not spawned";

  // The finish: the player at the new place, everyone numbered consecutively around it.
  ASSERT_EQ(board->cellList.size(), 8u);
  const auto owner =
      std::find(board->cellList.begin(), board->cellList.end(), board->ownerCell) - board->cellList.begin();
  const engine::Vec2 first = board->cellList.front()->position();
  for (std::size_t i = 0; i < board->cellList.size(); ++i) {
    const game::Cell& cell = *board->cellList[i];
    const int want = to + static_cast<int>(i) - static_cast<int>(owner);
    EXPECT_EQ(cell.rankLevel, want) << "row " << i;
    EXPECT_EQ(TextOf(cell.labelRank), std::to_string(want)) << "row " << i;
    EXPECT_FLOAT_EQ(cell.position().y, first.y - kRow * static_cast<float>(i)) << "row " << i;
    EXPECT_EQ(Shown(cell.labelScore), &cell == board->ownerCell.get()) << "row " << i;
  }
  EXPECT_EQ(board->ownerCell->name, "你");
  EXPECT_EQ(TextOf(board->ownerCell->labelScore), std::to_string(200 + c.places));
  EXPECT_EQ(board->totalReward, 200 + c.places);
  EXPECT_NEAR(board->ownerCell->position().y, -3 * kRow, board->MaxSpeed) << "the player's row stays put";
  EXPECT_EQ(board->ownerCell->transform()->transform().localScale(), engine::Vec3(1, 1, 1));
  // Ties: the rival that showed the new place ends one place below the player, keeping its name.
  ASSERT_TRUE(namesBeforeSort.count(to));
  EXPECT_EQ(board->cellList[owner + 1]->name, namesBeforeSort[to]);
  EXPECT_EQ(board->cellList[owner - 1]->name, namesBeforeSort[to - 1]);
  EXPECT_FALSE(engine::tween::IsTweening(board)) << "the landing bounce has ended";
}

INSTANTIATE_TEST_SUITE_P(RankUI, Climbs,
                         ::testing::Values(Climb{"FivePlaces", 5, false, false},
                                           Climb{"ElevenPlaces", 11, false, false},
                                           Climb{"ThirteenPlaces", 13, true, false},
                                           Climb{"ThirtyPlacesFastReachesTheEnd", 30, true, false},
                                           Climb{"HundredPlaces", 100, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankRoll, AClimbToTheClampedTopKeepsThreeRivalsAbove) {
  Store(10, 1090);
  game::RankUI* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  Roll(*board, 500);
  EXPECT_EQ(StoredPlace(), 4);
  std::vector<int> places;
  for (const auto& cell : board->cellList) places.push_back(cell->rankLevel);
  const auto owner =
      std::find(board->cellList.begin(), board->cellList.end(), board->ownerCell) - board->cellList.begin();
  EXPECT_EQ(board->cellList[owner]->rankLevel, 4);
  EXPECT_EQ(board->cellList[owner - 3]->rankLevel, 1);
  EXPECT_EQ(board->cellList[owner - 1]->rankLevel, 3);
}

TEST_F(RankRoll, ABoardDestroyedMidRollStopsAndHasStoredAlready) {
  Store(900, 200);
  game::RankUI* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  board->StartRoll(100);
  world.RunFor(1.2f);  // past the bounce, into the scroll
  ASSERT_TRUE(board->isMove);
  world->Destroy(&board->gameObject());
  world.RunFor(3);
  EXPECT_EQ(StoredPlace(), 800);
  EXPECT_EQ(StoredTotal(), 300);
}

TEST_F(RankRoll, ABoardDestroyedDuringItsBounceKillsTheSequence) {
  Store(900, 200);
  game::RankUI* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  board->StartRoll(100);
  world.RunFor(0.6f);
  ASSERT_TRUE(engine::tween::IsTweening(board)) << "bouncing";
  engine::Ref<engine::GameObject> boardObject(&board->gameObject());
  world->Destroy(&board->gameObject());
  world.RunFor(1);  // the killed sequence's end must not reach the destroyed board
  EXPECT_FALSE(boardObject);
}

}  // namespace
}  // namespace ranktest
