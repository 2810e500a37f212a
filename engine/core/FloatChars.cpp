/*
 * Converts floats to text that reads back exactly, and text to float or double. The build picks
 * one of two implementations by whether the C++ library is libc++: charconv, or snprintf with
 * strtof and strtod. Both FloatFromChars overloads use whichever Parse was compiled.
 */
#include "engine/core/FloatChars.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace engine {

#ifndef _LIBCPP_VERSION

char* FloatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value).ptr; }

namespace {
template <class T>
bool Parse(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over after the number fails, so "1.5x" is rejected.
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

#else

char* FloatToChars(char* first, char* last, float value) {
  char buffer[32];
  int n = 0;
  for (int digits = 1; digits <= 9; ++digits) {
    // 0.1f stops at one digit; NaN never compares equal, so it runs through all nine.
    n = std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  if (n < 0 || n > last - first) return first;
  for (int i = 0; i < n; ++i) first[i] = buffer[i];
  return first + n;
}

namespace {
template <class T>
bool Parse(std::string_view text, T& value) {
  if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t') return false;
  // strtof and strtod need a terminated string, which a string_view may not be.
  std::string copy(text);
  char* end = nullptr;
  errno = 0;
  T parsed = std::is_same_v<T, float> ? std::strtof(copy.c_str(), &end) : std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  value = parsed;
  return true;
}
}  // namespace

#endif

bool FloatFromChars(std::string_view text, float& value) { return Parse(text, value); }
bool FloatFromChars(std::string_view text, double& value) { return Parse(text, value); }

}  // namespace engine
