/*
 * Runs a table of valid and broken byte strings through the UTF-8 sanitizer and the search for the
 * first bad byte.
 */
#include <gtest/gtest.h>

#include "engine/core/Utf8.h"

namespace {

struct Case {
  const char* name;
  std::string in;
  std::string out;
  // Byte offset into `in`, not a character index; npos means the text is valid.
  std::size_t firstBad;
};

TEST(Utf8, SanitizingReplacesEachStrayByteAndKeepsValidText) {
  // U+FFFD, the replacement character, in UTF-8.
  const std::string r = "\xEF\xBF\xBD";
  const std::size_t none = std::string::npos;
  const Case cases[] = {
      {"ascii", "Room=DfO", "Room=DfO", none},
      {"chinese", "关卡 1", "关卡 1", none},
      {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", none},
      {"two stray bytes", "\xff\xfe", r + r, 0},
      {"lead byte then ascii", "a\xc3\x28", "a" + r + "(", 1},
      {"overlong slash", "\xC0\xAF", r + r, 0},
      {"surrogate", "x\xED\xA0\x80", "x" + r + r + r, 1},
      {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r, 0},
      {"cut short at the end", "ok\xE5\x85", "ok" + r + r, 2},
      {"empty", "", "", none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::SanitizeUtf8(c.in), c.out) << c.name;
    EXPECT_EQ(engine::FirstBadUtf8(c.in), c.firstBad) << c.name;
    // Sanitized text must itself be valid, so a second pass would find nothing to replace.
    EXPECT_EQ(engine::FirstBadUtf8(engine::SanitizeUtf8(c.in)), none) << c.name;
  }
}

}  // namespace
