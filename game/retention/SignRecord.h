#pragma once
// What the settings store keeps of the daily sign-in: how many days have been claimed and the local
// wall-clock moment of the last claim.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct SignRecord {
  /// Settings-store keys: days claimed (0..7) and the last claim's local stamp (decimal seconds).
  static constexpr const char* kSignDayKey = "SIGNDAY";
  static constexpr const char* kSignDateKey = "SIGNDATE";
  /// A claimed skin (its index) whose flight has not landed yet: kept with the claim, so that a stop
  /// during the flight cannot lose a day's skin; the next start grants it.
  static constexpr const char* kPendingSkinKey = "SIGNSKIN";
  /// Days in the calendar; after the last one nothing more is offered.
  static constexpr int kDays = 7;

  int day = 0;
  /// Local seconds of the last claim; none before the first.
  std::optional<std::int64_t> stamp;

  /// Reads both keys. A stamp that is not a decimal count of seconds (or names no plausible date) gets
  /// one error line and the calendar starts afresh: both keys are cleared, nothing else is touched. A
  /// damaged day count is recovered into 0..7 and reported.
  static SignRecord Read();
  /// Stores a claim: the day count and the stamp, together or not at all.
  static void Store(int day, const std::string& stamp);

  /// Unlocks the pending skin, if any (a start after a stop mid-flight), and clears it.
  static void GrantPendingSkin();

  /// The current local stamp: seconds on the local wall clock since 1970-01-01 00:00, rounded to the
  /// nearest second (halves to even).
  static std::int64_t Now();
  /// Whether a claim at local stamp `now` may follow one at `last`: only on a later calendar day, so
  /// a clock set back never gives a second claim on a day that already had one.
  static bool AllowsClaim(std::int64_t last, std::int64_t now);
  /// Whether both stamps fall on the same local calendar day.
  static bool SameDay(std::int64_t a, std::int64_t b);
};

}  // namespace game
