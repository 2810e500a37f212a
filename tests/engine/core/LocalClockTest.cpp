// The local wall clock: calendar dates of local readings, the system's zone, and a world's own clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/LocalClock.h"
#include "tests/support/TestWorld.h"

using engine::CivilDate;
using engine::LocalClock;

namespace {

struct DateCase {
  std::int64_t seconds;
  CivilDate date;
};

TEST(LocalClock, ReadingsFallOnTheirCalendarDay) {
  const DateCase cases[] = {
      {0, {1970, 1, 1}},           {86399, {1970, 1, 1}},      {86400, {1970, 1, 2}},
      {-1, {1969, 12, 31}},        {951782400, {2000, 2, 29}},  // a leap day of a century year
      {1709251199, {2024, 2, 29}}, {1709251200, {2024, 3, 1}}, {253402300799, {9999, 12, 31}},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(LocalClock::DateOf(c.seconds), c.date) << c.seconds;
    EXPECT_EQ(LocalClock::SecondsAt(c.date), c.seconds - ((c.seconds % 86400) + 86400) % 86400) << c.seconds;
  }
  EXPECT_EQ(LocalClock::SecondsAt({2027, 1, 3}, 23, 59, 30) - LocalClock::SecondsAt({2027, 1, 3}), 86370);
}

// Sets TZ for the test's length and gives back the old one.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(LocalClock, TheSystemsReadingIsUtcPlusTheZonesOffset) {
  // POSIX zone strings, so no zone database is needed: the sign is west-positive.
  const struct {
    const char* tz;
    std::int64_t offset;
  } zones[] = {{"UTC0", 0}, {"<+08>-8", 8 * 3600}, {"<-0530>5:30", -(5 * 3600 + 1800)}};
  for (const auto& z : zones) {
    ZoneScope zone(z.tz);
    EXPECT_EQ(LocalClock::ZoneOffset(1'800'000'000), z.offset) << z.tz;
    const double utc =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(LocalClock::SystemSeconds() - utc, static_cast<double>(z.offset), 2.0) << z.tz;
  }
  // Summer time moves the offset with the date.
  ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(LocalClock::ZoneOffset(1'704'067'200), 3600);  // 2024-01-01
  EXPECT_EQ(LocalClock::ZoneOffset(1'719'792'000), 7200);  // 2024-07-01
}

TEST(LocalClock, AWorldsOwnClockIsItsAloneAndCanBeGivenBack) {
  auto a = std::make_unique<testing_support::TestWorld>();
  LocalClock::SetSource([] { return 1'000.5; });
  EXPECT_EQ(LocalClock::NowSeconds(), 1'000.5);
  {
    testing_support::TestWorld b;  // the newer world is current, and reads the system's clock
    EXPECT_GT(LocalClock::NowSeconds(), 1.7e9);
  }
  EXPECT_EQ(LocalClock::NowSeconds(), 1'000.5);
  LocalClock::SetSource(nullptr);
  EXPECT_GT(LocalClock::NowSeconds(), 1.7e9);
}

}  // namespace
