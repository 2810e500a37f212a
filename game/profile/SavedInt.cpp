/*
 * Reads an int setting that may be stored in another form, and always returns a usable number. A
 * missing key gives the default and an int within range is returned as it is, both silently. Any
 * other content is converted or clamped where possible, else replaced by the default, and logged
 * with what was found and what is used. The stored value itself is not rewritten here.
 */
#include "game/profile/SavedInt.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/FloatChars.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"

namespace game {
namespace {

using engine::StoredValue;

// Keeps the log line short and on one line: at most 40 bytes, with control characters shown as
// "?".
std::string Shown(std::string_view text) {
  constexpr std::size_t kLimit = 40;
  std::string out(text.substr(0, kLimit));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return "'" + out + (text.size() > kLimit ? "...'" : "'");
}

// 17 significant digits are enough to tell any two doubles apart.
std::string Number(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// A number written as text (a whole one, or a float whose fraction is dropped), spaces around allowed.
bool ParseText(std::string_view text, double& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  std::int64_t whole = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
  // A whole number must use up the entire text. "3.9" stops at the point, and a number too big for
  // 64 bits reports an error; both go on to the float reading.
  if (ec == std::errc() && end == text.data() + text.size()) {
    out = static_cast<double>(whole);
    return true;
  }
  double real = 0;
  if (!engine::FloatFromChars(text, real) || !std::isfinite(real)) return false;
  out = real;
  return true;
}

int Clamp(double v, SavedIntRange range) {
  if (v < range.min) return range.min;
  if (v > range.max) return range.max;
  return static_cast<int>(std::trunc(v));
}

}  // namespace

int ReadSavedInt(std::string_view key, int def, SavedIntRange range) {
  StoredValue stored = engine::Prefs::Peek(key);
  std::string held;
  double value = 0;
  bool readable = false;
  switch (stored.type) {
    case StoredValue::Type::Missing:
      return def;
    case StoredValue::Type::Int:
      // The common case: an int the profile wrote itself. A wider one is still read, then clamped.
      if (stored.integer >= range.min && stored.integer <= range.max) return static_cast<int>(stored.integer);
      held = "the whole number " + std::to_string(stored.integer);
      value = static_cast<double>(stored.integer);
      readable = true;
      break;
    case StoredValue::Type::Float:
      held = "the float " + Number(stored.real);
      value = stored.real;
      readable = std::isfinite(stored.real);
      break;
    case StoredValue::Type::Text:
      held = "the text " + Shown(stored.text);
      readable = ParseText(stored.text, value);
      break;
    case StoredValue::Type::Null:
      held = "no value (NULL)";
      break;
    case StoredValue::Type::Blob:
      held = "binary data";
      break;
  }
  // With a range of 0..10, a float 3.7 gives 3, a 25 gives 10, and unreadable text gives def,
  // which is not clamped.
  int used = readable ? Clamp(value, range) : def;
  std::string why;
  if (!readable) {
    why = "nothing readable; using the default ";
  } else if (value < range.min || value > range.max) {
    why = "outside " + std::to_string(range.min) + ".." + std::to_string(range.max) + "; using ";
  } else {
    why = "where a whole number belongs; using ";
  }
  engine::Log::Error("profile: saved '" + std::string(key) + "' holds " + held + ", " + why +
                     std::to_string(used));
  return used;
}

}  // namespace game
