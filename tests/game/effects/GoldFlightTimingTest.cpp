/*
 * Checks the delay before each coin of a gold flight leaves. Each row gives a coin count and
 * whether the coins spread out first, and the delays are compared coin by coin.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/effects/GoldFlightTiming.h"

using game::GoldFlightTiming;

namespace {

struct TimingCase {
  int count;
  bool spread;
  std::vector<float> expected;
};

std::ostream& operator<<(std::ostream& os, const TimingCase& c) {
  return os << c.count << (c.spread ? " spread" : " no spread");
}

class CoinDepartures : public ::testing::TestWithParam<TimingCase> {};

TEST_P(CoinDepartures, CoinsLeaveInPairsFiveHundredthsApart) {
  const TimingCase& c = GetParam();
  std::vector<float> got = GoldFlightTiming::DepartureDelays(c.count, c.spread);
  // Stops on a size mismatch, because the loop below indexes both vectors.
  ASSERT_EQ(got.size(), c.expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << "coin " << i;
}

// Coin i waits 0.05 * (i / 2) s with whole-number division, plus 0.25 s when spreading. Coin 13 of
// a spreading flight therefore waits 0.25 + 0.30 = 0.55 s. With an odd count the last coin leaves
// alone, and a count of 0 gives an empty list.
INSTANTIATE_TEST_SUITE_P(Table, CoinDepartures,
                         ::testing::Values(TimingCase{14,
                                                      true,
                                                      {0.25f, 0.25f, 0.30f, 0.30f, 0.35f, 0.35f, 0.40f, 0.40f,
                                                       0.45f, 0.45f, 0.50f, 0.50f, 0.55f, 0.55f}},
                                           TimingCase{14,
                                                      false,
                                                      {0, 0, 0.05f, 0.05f, 0.10f, 0.10f, 0.15f, 0.15f, 0.20f,
                                                       0.20f, 0.25f, 0.25f, 0.30f, 0.30f}},
                                           TimingCase{3, true, {0.25f, 0.25f, 0.30f}},
                                           TimingCase{1, false, {0}}, TimingCase{0, true, {}}));

}  // namespace
