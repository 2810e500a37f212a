// Numeric A/B values: a value that does not parse gives the default, one out of range is clamped, and
// either says so once, naming the key and the value used.
#include <gtest/gtest.h>

#include "game/boot/AbNumber.h"
#include "tests/support/TestWorld.h"

namespace {

struct AbCase {
  const char* text;
  float expected;
  const char* logged;  // fragment of the error line, or null for none
};

std::ostream& operator<<(std::ostream& os, const AbCase& c) { return os << "'" << c.text << "'"; }

class SpeedScaleValue : public ::testing::TestWithParam<AbCase> {
 protected:
  testing_support::TestWorld world;
};

TEST_P(SpeedScaleValue, StaysWithinAPlayableRange) {
  const AbCase& c = GetParam();
  testing_support::LogCapture log;
  EXPECT_FLOAT_EQ(game::ParseAbNumber("SpeedScale", c.text, game::kSpeedScaleRange), c.expected);
  if (!c.logged) {
    EXPECT_TRUE(log.errors().empty());
    return;
  }
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(log.HasError("'SpeedScale'")) << log.errors()[0];
  EXPECT_TRUE(log.HasError(c.logged)) << log.errors()[0];
  // Read again (every fur build reads its scale): no second line.
  game::ParseAbNumber("SpeedScale", c.text, game::kSpeedScaleRange);
  EXPECT_EQ(log.errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedScaleValue,
                         ::testing::Values(AbCase{"1.0", 1.0f, nullptr}, AbCase{"1.5", 1.5f, nullptr},
                                           AbCase{"0", 0.5f, "outside 0.5..2; using 0.5"},
                                           AbCase{"-1", 0.5f, "outside 0.5..2; using 0.5"},
                                           AbCase{"1e30", 2.0f, "outside 0.5..2; using 2"},
                                           AbCase{"fast", 1.0f, "'fast', not a number; using the default 1"},
                                           AbCase{"nan", 1.0f, "not a number"},
                                           AbCase{"", 1.0f, "not a number"}));

}  // namespace
