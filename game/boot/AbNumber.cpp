/*
 * Turns A/B text into a float that is finite and, when parsed, within its range. AbNumber fetches
 * the text and ParseAbNumber checks it, while Complain logs a bad value once per key and world.
 */
#include "game/boot/AbNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/FloatChars.h"
#include "engine/log/Log.h"
#include "game/boot/LoadManager.h"
#include "game/common/WorldState.h"

namespace game {
namespace {

// Values read on every fur build would repeat the same complaint: one line per key and world.
struct Reported {
  std::set<std::string> keys;
};

void Complain(const std::string& key, const std::string& line) {
  // With no current registry there is nowhere to remember keys, so each complaint is logged.
  if (engine::ServiceRegistry::Current() && !CurrentWorldState<Reported>().keys.insert(key).second) return;
  engine::Log::Error(line);
}

std::string Shown(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

}  // namespace

float ParseAbNumber(const std::string& key, const std::string& text, AbNumberRange range) {
  float v = 0;
  // The finite check matters because NaN would pass through std::clamp unchanged.
  bool parsed = engine::FloatFromChars(text, v) && std::isfinite(v);
  if (!parsed) {
    Complain(key, "A/B value '" + key + "' is '" + text + "', not a number; using the default " +
                      Shown(range.def));
    return range.def;
  }
  // With kSpeedScaleRange, "3" becomes 2 and is reported, while "1.5" passes silently.
  float clamped = std::clamp(v, range.min, range.max);
  if (clamped != v) {
    Complain(key, "A/B value '" + key + "' is " + text + ", outside " + Shown(range.min) + ".." +
                      Shown(range.max) + "; using " + Shown(clamped));
  }
  return clamped;
}

float AbNumber(const std::string& key, AbNumberRange range) {
  return ParseAbNumber(key, LoadManager::GetABTestValueByKey(key, "1.0"), range);
}

}  // namespace game
