#include <gtest/gtest.h>

#include <vector>

#include "game/common/Common.h"
#include "tests/support/TestWorld.h"

using game::Common;

namespace {

struct SequenceCase {
  int seed;
  int max;
  std::vector<int> expected;
};

std::ostream& operator<<(std::ostream& os, const SequenceCase& c) {
  return os << "seed " << c.seed << " max " << c.max;
}

class SeededSequence : public ::testing::TestWithParam<SequenceCase> {};

// Expected values come from an independent model of the generator, written apart from the game code.
TEST_P(SeededSequence, SameSeedGivesTheSameValues) {
  testing_support::TestWorld w;  // the generator state belongs to the world
  const SequenceCase& c = GetParam();
  for (int run = 0; run < 2; ++run) {
    Common::SetSeed(c.seed);
    std::vector<int> got;
    for (std::size_t i = 0; i < c.expected.size(); ++i) got.push_back(Common::GetRandomNum(c.max));
    EXPECT_EQ(got, c.expected) << "run " << run;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SeededSequence,
    ::testing::Values(
        // With the largest max the raw states show through.
        SequenceCase{1000000, Common::RANDOM_MAX, {1774614471, 1692524561, 691908565, 283303450, 509838751}},
        SequenceCase{9999998, Common::RANDOM_MAX, {566241920, 1327909583, 1526301857, 863147184, 662686003}},
        // 127773 * 100: the step goes negative and is folded by its absolute value (283600), where
        // adding the modulus would have given 2147200047.
        SequenceCase{12777300, Common::RANDOM_MAX, {283600, 471497906, 250648712, 1437470817}},
        SequenceCase{1000000, 10, {1, 1, 5, 0, 1, 7, 2, 2, 8, 6}}, SequenceCase{1000000, 1, {0, 0, 0}}));

TEST(SeededSequence, StateAdvancesOnlyWhenDrawing) {
  testing_support::TestWorld w;  // the generator state belongs to the world
  Common::SetSeed(12777300);
  EXPECT_EQ(Common::Seed(), 12777300);
  Common::GetRandomNum(7);
  EXPECT_EQ(Common::Seed(), 283600);
  // A draw on equal bounds does not touch the generator.
  EXPECT_EQ(Common::GetRandomNumEx(5, 5), 5);
  EXPECT_EQ(Common::Seed(), 283600);
}

TEST(SeededSequence, FoldedStatesNeverGoNegative) {
  testing_support::TestWorld w;  // the generator state belongs to the world
  Common::SetSeed(1000000);
  for (int i = 0; i < 100000; ++i) ASSERT_GE(Common::GetRandomNum(Common::RANDOM_MAX), 0);
}

struct RangeCase {
  int min;
  int max;
  int lo;  // smallest value allowed
  int hi;  // largest value allowed
};

std::ostream& operator<<(std::ostream& os, const RangeCase& c) {
  return os << "(" << c.min << ", " << c.max << ")";
}

class SeededRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SeededRange, ValuesStayWithinTheBoundsAndReachBothEnds) {
  testing_support::TestWorld w;  // the generator state belongs to the world
  const RangeCase& c = GetParam();
  Common::SetSeed(4242421);
  int seenLo = c.hi, seenHi = c.lo;
  for (int i = 0; i < 20000; ++i) {
    int v = Common::GetRandomNumEx(c.min, c.max);
    ASSERT_GE(v, c.lo);
    ASSERT_LE(v, c.hi);
    seenLo = std::min(seenLo, v);
    seenHi = std::max(seenHi, v);
  }
  EXPECT_EQ(seenLo, c.lo);
  EXPECT_EQ(seenHi, c.hi);
}

INSTANTIATE_TEST_SUITE_P(Table, SeededRange,
                         ::testing::Values(RangeCase{-75, 75, -75, 74}, RangeCase{0, 1, 0, 0},
                                           RangeCase{3, 10, 3, 9}, RangeCase{10, 3, 3, 9},
                                           RangeCase{5, 5, 5, 5}, RangeCase{-10, -20, -20, -11}));

TEST(SeededRange, SwappedBoundsGiveTheSameValues) {
  testing_support::TestWorld w;  // the generator state belongs to the world
  std::vector<int> forward, swapped;
  Common::SetSeed(1234567);
  for (int i = 0; i < 50; ++i) forward.push_back(Common::GetRandomNumEx(3, 10));
  Common::SetSeed(1234567);
  for (int i = 0; i < 50; ++i) swapped.push_back(Common::GetRandomNumEx(10, 3));
  EXPECT_EQ(forward, swapped);
}

TEST(SeededRange, LowBoundPlusTheDrawOverTheSpan) {
  testing_support::TestWorld w;  // the generator state belongs to the world
  Common::SetSeed(1234567);
  std::vector<int> got;
  for (int i = 0; i < 10; ++i) got.push_back(Common::GetRandomNumEx(-75, 75));
  EXPECT_EQ(got, (std::vector<int>{-29, -16, 1, 63, -57, -44, 10, 60, -26, 1}));
}

TEST(SeededSequence, EachWorldStartsFromItsOwnStateDrawnInRange) {
  int first = 0;
  {
    testing_support::TestWorld w;
    first = Common::Seed();
    EXPECT_GE(first, 1000000);
    EXPECT_LT(first, 9999999);
    Common::SetSeed(42);
    {
      testing_support::TestWorld other;
      EXPECT_EQ(Common::Seed(), first) << "a second world does not see the first one's state";
    }
    EXPECT_EQ(Common::Seed(), 42);
  }
  testing_support::TestWorld again;
  EXPECT_EQ(Common::Seed(), first) << "a fresh world with the same engine seed starts the same";
}

}  // namespace
