#pragma once
// The device's local wall clock: the date and time its calendar and clock face show, in its own time
// zone. Readings are seconds from 1970-01-01 00:00 on that same wall clock (no conversion to UTC), so a
// local midnight is always a whole number of days.
#include <cstdint>
#include <functional>

namespace engine {

/// A calendar date (proleptic Gregorian).
struct CivilDate {
  int year = 1970;
  int month = 1;  ///< 1..12
  int day = 1;    ///< 1..31
  bool operator==(const CivilDate&) const = default;
};

class LocalClock {
 public:
  /// The current local reading: the current world's own clock when one is set, else the system's.
  static double NowSeconds();
  /// Gives the current world its own clock (local readings, for tests); null gives back the system's.
  static void SetSource(std::function<double()> source);
  /// The system's reading: the UTC time plus the offset of the local time zone (the TZ setting, else
  /// the system's zone) at this moment.
  static double SystemSeconds();
  /// The local zone's offset from UTC, in seconds, at the UTC moment `utcSeconds`.
  static std::int64_t ZoneOffset(std::int64_t utcSeconds);

  /// The calendar date of a local reading.
  static CivilDate DateOf(std::int64_t localSeconds);
  /// The local reading of a date and time of day.
  static std::int64_t SecondsAt(CivilDate date, int hour = 0, int minute = 0, int second = 0);
};

}  // namespace engine
