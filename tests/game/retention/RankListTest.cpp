// The reveal list: queued entries pop into their rank's row one by one; the player's row pulses.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/retention/RankList.h"
#include "tests/support/TestWorld.h"

namespace {

using game::RankInfo;
using game::RankList;

// Exercises the reveal list on a hand-built hierarchy of three rows, ord1 to ord3, each with a
// canvas group and two text labels. The queue is static and belongs to no instance, so a test can
// fill it before the component exists; the component starts revealing once the world steps. Tests
// read progress from the labels, alpha and scale of the rows. The destructor destroys the list
// unless the test has done so and cleared the pointer.
class RankListTest : public ::testing::Test {
 protected:
  RankListTest() {
    list = world.Make("List");
    for (int rank = 1; rank <= 3; ++rank) {
      engine::GameObject* row = world.Make("ord" + std::to_string(rank), list);
      row->AddComponent<engine::CanvasGroup>();
      world.Make("nameText", row)->AddComponent<engine::Text>();
      world.Make("goldText", row)->AddComponent<engine::Text>();
    }
  }
  ~RankListTest() override {
    if (list) world->DestroyImmediate(list);
  }
  engine::GameObject& Row(int rank) {
    // The result of Find is dereferenced at once, so rank must be 1 to 3.
    return list->transform().Find("ord" + std::to_string(rank))->gameObject();
  }
  float Alpha(int rank) { return Row(rank).GetComponent<engine::CanvasGroup>()->alpha; }
  std::string Label(int rank, const char* part) {
    return Row(rank).transform().Find(part)->gameObject().GetComponent<engine::Text>()->text;
  }
  float Scale(int rank) { return Row(rank).transform().localScale().x; }

  testing_support::TestWorld world;
  engine::GameObject* list = nullptr;
};

TEST_F(RankListTest, RevealsOneQueuedEntryEveryWaitStartingOnTheFirstFrame) {
  RankList::AddRank({2, "Ann", 120});
  RankList::AddRank({1, "Me", 300});
  RankList::AddRank({7, "Nobody", 5});  // no row for it: skipped
  RankList::AddRank({3, "Ben", 40});
  list->AddComponent<RankList>();
  EXPECT_FLOAT_EQ(Alpha(3), 1) << "rows stay as authored until the list starts";
  world.Step();
  EXPECT_EQ(Label(2, "nameText"), "Ann");
  EXPECT_EQ(Label(2, "goldText"), "120");
  EXPECT_FLOAT_EQ(Alpha(1), 0);
  EXPECT_FLOAT_EQ(Alpha(3), 0);
  // Four entries were queued and the first frame took one, leaving ranks 1, 7 and 3.
  EXPECT_EQ(RankList::rankQueue().size(), 3u);
  world.RunFor(0.1f);
  EXPECT_EQ(Label(1, "nameText"), "") << "the next entry waits 0.2 s";
  // About 0.25 s have now passed since the first reveal, which is beyond the 0.2 s wait and also
  // long enough for row 2 to finish its pop.
  world.RunFor(0.15f);
  EXPECT_EQ(Label(1, "nameText"), "Me");
  EXPECT_FLOAT_EQ(Alpha(2), 1);
  EXPECT_FLOAT_EQ(Scale(2), 1);
  // Ben is due by about 0.6 s even if the skipped entry uses up a wait of its own; this runs to
  // about 1.05 s.
  world.RunFor(0.8f);
  EXPECT_EQ(Label(3, "nameText"), "Ben");
  EXPECT_TRUE(RankList::rankQueue().empty());
  EXPECT_FLOAT_EQ(Scale(3), 1) << "the others settle at full size";
  // The player's row pulses between 1 and 1.1 in 1 s swings.
  float least = 2, most = 0;
  // The starting values lie outside the pulse's range, so the first sample replaces both. The loop
  // has to span a full swing each way to see both ends.
  for (int i = 0; i < 150; ++i) {
    world.Step();
    least = std::min(least, Scale(1));
    most = std::max(most, Scale(1));
  }
  EXPECT_GT(most, 1.09f);
  EXPECT_LT(least, 1.01f);
  EXPECT_GE(least, 1.0f);
}

TEST_F(RankListTest, DestroyingTheListForgetsTheQueue) {
  list->AddComponent<RankList>();
  world.Step();
  RankList::AddRank({1, "Me", 10});
  RankList::AddRank({2, "Ann", 5});
  world->DestroyImmediate(list);
  // Keeps the fixture's destructor from destroying the list a second time.
  list = nullptr;
  EXPECT_TRUE(RankList::rankQueue().empty());
  // Running on gives anything still scheduled a chance to touch the destroyed rows.
  world.RunFor(1);
}

}  // namespace
