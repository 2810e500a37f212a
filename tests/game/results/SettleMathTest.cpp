// Settlement totals, the ad multiplier's bands and gold credited near the top of the int range.
#include <gtest/gtest.h>

#include <climits>

#include "game/results/SettleMath.h"

namespace {

using game::SettleMath;

// Checks the settlement arithmetic as plain numbers, with no scene. The table rows run through
// WinTotal and MultForThumb, and two plain tests cover FailTotal and Multiply; totals too large
// for an int must stop at INT_MAX.
struct WinCase {
  const char* name;
  long long gain, wait, mult;
  int total;
};

class WinTotals : public ::testing::TestWithParam<WinCase> {};

// The gain has already been credited once, so only mult - 1 more shares of it are paid, while the
// waiting gold is paid mult times: 20 × 2 + 100 × 3 = 340, and 37 × 4 + 100 × 5 = 648.
TEST_P(WinTotals, CountCreditedCoinsMultTimesInAll) {
  const WinCase& c = GetParam();
  EXPECT_EQ(SettleMath::WinTotal(c.gain, c.wait, c.mult), c.total);
}

INSTANTIATE_TEST_SUITE_P(
    SettleMath, WinTotals,
    ::testing::Values(WinCase{"DoorTimesThreeWithWinBonus", 20, 100, 3, 340},
                      WinCase{"NoDoorMultiplier", 20, 100, 1, 100},
                      WinCase{"KissEndingHasNothing", 0, 0, 1, 0}, WinCase{"TopDoor", 37, 100, 5, 648},
                      WinCase{"PastTheIntRangeSaturates", INT_MAX, INT_MAX, 5, INT_MAX},
                      WinCase{"ProductPastTheRangeSaturates", 1'000'000'000, 0, 5, INT_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettleMath, FailureTotalIsTheCoinsTimesTheMultiplier) {
  EXPECT_EQ(SettleMath::FailTotal(35, 1), 35);
  EXPECT_EQ(SettleMath::FailTotal(35, 3), 105);
  EXPECT_EQ(SettleMath::FailTotal(0, 5), 0);
  EXPECT_EQ(SettleMath::FailTotal(INT_MAX, 2), INT_MAX);
}

TEST(SettleMath, MultipliedAmountsSaturate) {
  EXPECT_EQ(SettleMath::Multiply(340, 5), 1700);
  // Half the range times 3 is about 3.2 billion, which would wrap in a 32-bit int.
  EXPECT_EQ(SettleMath::Multiply(INT_MAX / 2, 3), INT_MAX);
}

struct Band {
  float x;
  int mult;
};

class ThumbBands : public ::testing::TestWithParam<Band> {};

// The sign of x does not matter, and both limits are inclusive: 55 still gives 5 while 55.01 gives
// 3, and 155 gives 3 while 155.01 gives 2.
TEST_P(ThumbBands, EdgesBelongToTheInnerBand) {
  EXPECT_EQ(SettleMath::MultForThumb(GetParam().x), GetParam().mult) << "x = " << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(SettleMath, ThumbBands,
                         ::testing::Values(Band{0, 5}, Band{55, 5}, Band{-55, 5}, Band{55.01f, 3},
                                           Band{-55.01f, 3}, Band{155, 3}, Band{-155, 3}, Band{155.01f, 2},
                                           Band{-155.01f, 2}, Band{210, 2}, Band{-210, 2}));

}  // namespace
