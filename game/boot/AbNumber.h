#pragma once
// A/B values that are numbers: a value that does not parse falls back to the default, one out of its
// range is clamped into it, and either gives one error line naming the key, the value and what is used.
#include <string>

namespace game {

struct AbNumberRange {
  float def;
  float min;
  float max;
};

/// `text` read as a float for the A/B key `key` (the name is only for the log line).
float ParseAbNumber(const std::string& key, const std::string& text, AbNumberRange range);

/// The A/B value of `key` read as a float (see ParseAbNumber); "1.0" is the call-site default.
float AbNumber(const std::string& key, AbNumberRange range);

/// The runner's forward speed factor: below half or above double speed a level stops being playable.
inline constexpr AbNumberRange kSpeedScaleRange{1.0f, 0.5f, 2.0f};
/// The fur strands' length factor.
inline constexpr AbNumberRange kFurScaleRange{1.0f, 0.1f, 10.0f};

}  // namespace game
