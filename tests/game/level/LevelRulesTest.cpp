// The pure rules of the level flow: level rows by number, colours from hex text, the level bar.
#include <gtest/gtest.h>

#include <cmath>

#include "game/level/GameUI.h"
#include "game/level/Level.h"
#include "game/level/LevelBar.h"

namespace {

using game::Level;
using game::LevelBar;

TEST(LevelId, RowsInOrderThenCyclingFromRowEleven) {
  struct Case {
    int loading, rows, expected;
  };
  // The first number counts from zero, so while it is below the row count the result is one more.
  // After that the rows from 11 on repeat: 51 of 30 rows is 21 past the table, 21 modulo the 20
  // repeating rows is 1, and that gives row 12. A negative number or an empty table gives row 1.
  const Case cases[] = {
      {0, 30, 1},
      {29, 30, 30},
      {30, 30, 11},
      {49, 30, 30},
      {50, 30, 11},
      {51, 30, 12},
      {14, 15, 15},
      {15, 15, 11},
      {19, 15, 15},
      {20, 15, 11},
      {-3, 30, 1},
      {12, 11, 11},
      {13, 11, 11},
      // Ten rows or fewer have nothing past row ten to cycle through: all rows cycle.
      {10, 10, 1},
      {13, 10, 4},
      {5, 3, 3},
      {7, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Level::LevelIdFor(c.loading, c.rows), c.expected) << c.loading << " of " << c.rows << " rows";
  }
}

TEST(HexToColor, PairsOfHexDigitsAndOptionalAlpha) {
  struct Case {
    const char* hex;
    engine::Color expected;
  };
  // Missing colour pairs read as 0, but a missing alpha pair reads as 1, so "FF" is opaque red.
  const Case cases[] = {
      {"FF8000", {1, 128 / 255.0f, 0, 1}},
      {"FF800080", {1, 128 / 255.0f, 0, 128 / 255.0f}},
      {"000000", {0, 0, 0, 1}},
      {"8fd3ff", {143 / 255.0f, 211 / 255.0f, 1, 1}},
      {"F2A07BFF", {242 / 255.0f, 160 / 255.0f, 123 / 255.0f, 1}},
      {"FF", {1, 0, 0, 1}},                 // short text: missing pairs read as 0
      {"ZZ8000", {0, 128 / 255.0f, 0, 1}},  // unreadable pair reads as 0
  };
  for (const Case& c : cases) {
    engine::Color got = Level::HexToColor(c.hex);
    EXPECT_NEAR(got.r, c.expected.r, 1e-4f) << c.hex;
    EXPECT_NEAR(got.g, c.expected.g, 1e-4f) << c.hex;
    EXPECT_NEAR(got.b, c.expected.b, 1e-4f) << c.hex;
    EXPECT_NEAR(got.a, c.expected.a, 1e-4f) << c.hex;
  }
}

TEST(LevelBarLayout, TwoLevelsPerSegmentAndTheIconsOfTheTen) {
  struct Case {
    int levelId, rows;
    int startRow, goalRow;
    std::vector<int> texts;
    std::vector<float> fills;
  };
  // Each bar covers ten levels. Level 13 has 3 done in its ten, and at two per segment that fills
  // one and a half. Level 25 would have its goal at row 31, past the 30 rows, so it wraps to 11;
  // with 15 rows, level 33 wraps at both ends while its texts go on counting.
  const Case cases[] = {
      {13, 30, 11, 21, {12, 14, 16, 18, 20}, {1, 0.5f, 0, 0, 0}},
      {25, 30, 21, 11, {22, 24, 26, 28, 30}, {1, 1, 0.5f, 0, 0}},
      {0, 30, 1, 11, {2, 4, 6, 8, 10}, {0, 0, 0, 0, 0}},
      {9, 30, 1, 11, {2, 4, 6, 8, 10}, {1, 1, 1, 1, 0.5f}},
      {10, 30, 11, 21, {12, 14, 16, 18, 20}, {0, 0, 0, 0, 0}},
      {33, 15, 11, 11, {32, 34, 36, 38, 40}, {1, 0.5f, 0, 0, 0}},
      {2, 30, 1, 11, {2, 4, 6, 8, 10}, {1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    LevelBar::Layout got = LevelBar::Compute(c.levelId, c.rows, 5, 5);
    EXPECT_EQ(got.startRow, c.startRow) << "level " << c.levelId;
    EXPECT_EQ(got.goalRow, c.goalRow) << "level " << c.levelId;
    EXPECT_EQ(got.texts, c.texts) << "level " << c.levelId;
    // Exact comparison works here because 0, 0.5 and 1 have exact float values.
    EXPECT_EQ(got.fills, c.fills) << "level " << c.levelId;
  }
}

TEST(LevelCaption, LevelWordAndTheNumberThePlayerSees) {
  // Level ids count from zero, while the caption counts from one.
  EXPECT_EQ(game::GameUI::LevelCaption(0), "关卡1");
  EXPECT_EQ(game::GameUI::LevelCaption(41), "关卡42");
}

}  // namespace
