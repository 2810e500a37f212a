// Shortest float text that reads back exactly, and whole-text float parsing, on every C++ library.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/FloatChars.h"

namespace engine {
namespace {

// Round-trips floats through FloatToChars and FloatFromChars, then checks which texts the parser
// accepts for both double and float. Text builds its string from the buffer's start and the
// returned end pointer, so no terminating zero is needed.
std::string Text(float v) {
  char buffer[32];
  return std::string(buffer, FloatToChars(buffer, buffer + sizeof buffer, v));
}

TEST(FloatChars, ShortestTextReadsBackAsTheSameFloat) {
  const float values[] = {0.0f,          -0.0f,           1.0f,      0.1f, 360.0f, 1e-7f,
                          3.4028235e38f, 1.17549435e-38f, -123.456f, 0.3f, 2.5e10f};
  for (float v : values) {
    std::string t = Text(v);
    float back = 0;
    ASSERT_TRUE(FloatFromChars(t, back)) << t;
    // Equality alone would miss a lost minus sign, since -0.0f == 0.0f.
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << t;
    EXPECT_EQ(back, v) << t;
  }
  EXPECT_EQ(Text(0.1f), "0.1");
  EXPECT_EQ(Text(360.0f), "360");
}

TEST(FloatChars, ParsingTakesTheWholeTextOrNothing) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // 1e999 is well formed but beyond even double's range, so overflow must be refused too.
  const Case cases[] = {{"1.5", true, 1.5}, {"-2", true, -2},   {"1e3", true, 1000}, {"", false, 0},
                        {" 1", false, 0},   {"+1", false, 0},   {"1x", false, 0},    {"1.5 ", false, 0},
                        {"abc", false, 0},  {"1e999", false, 0}};
  for (const Case& c : cases) {
    double d = -7;
    EXPECT_EQ(FloatFromChars(c.text, d), c.ok) << '"' << c.text << '"';
    // For refused text only the return value is checked, not what is left in d.
    if (c.ok) {
      EXPECT_EQ(d, c.value) << c.text;
    }
    float f = -7;
    EXPECT_EQ(FloatFromChars(c.text, f), c.ok) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace engine
