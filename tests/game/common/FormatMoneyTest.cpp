/*
 * Checks the text of whole money amounts, with one table run through FormatMoney and through
 * BigNumber::ToString. Both must give the same text for a number, so a change to the grouping in
 * one of them shows up as a mismatch here.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/common/BigNumber.h"
#include "game/common/FloatExtensions.h"

namespace {

struct MoneyCase {
  int n;
  const char* text;
};

std::ostream& operator<<(std::ostream& os, const MoneyCase& c) { return os << c.n; }

class MoneyText : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyText, GroupsOfThreeFromTheRight) {
  const MoneyCase& c = GetParam();
  EXPECT_EQ(game::FloatExtensions::FormatMoney(c.n, 3), c.text);
  // commaPos does not change the grouping.
  EXPECT_EQ(game::FloatExtensions::FormatMoney(c.n, 4), c.text);
  // Every gold label is this text.
  EXPECT_EQ(game::BigNumber(c.n, 0, 1000).ToString(), c.text);
}

// Grouping stops at 2,100,000,000 in either direction: 2099999999 still gets commas, 2100000000 is
// plain digits. The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an
// int literal.
INSTANTIATE_TEST_SUITE_P(
    Table, MoneyText,
    ::testing::Values(MoneyCase{0, "0"}, MoneyCase{7, "7"}, MoneyCase{999, "999"}, MoneyCase{1000, "1,000"},
                      MoneyCase{12345, "12,345"}, MoneyCase{100000, "100,000"},
                      MoneyCase{1234567, "1,234,567"}, MoneyCase{-1, "-1"}, MoneyCase{-123, "-123"},
                      MoneyCase{-1234, "-1,234"}, MoneyCase{-123456, "-123,456"},
                      MoneyCase{-1234567, "-1,234,567"}, MoneyCase{2099999999, "2,099,999,999"},
                      MoneyCase{2100000000, "2100000000"}, MoneyCase{2147483647, "2147483647"},
                      MoneyCase{-2099999999, "-2,099,999,999"}, MoneyCase{-2100000000, "-2100000000"},
                      MoneyCase{-2147483647 - 1, "-2147483648"}));

}  // namespace
