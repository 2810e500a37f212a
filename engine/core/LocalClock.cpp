/*
 * Gives local wall-clock readings and converts them to and from calendar dates. NowSeconds prefers
 * the source stored in the current ServiceRegistry and falls back to the system clock shifted by
 * the zone offset. DateOf and SecondsAt are pure arithmetic on local readings and never consult
 * the zone.
 */
#include "engine/core/LocalClock.h"

#include <chrono>
#include <ctime>

#include "engine/core/ServiceRegistry.h"

namespace engine {
namespace {

// A world's own clock; the system's when unset.
struct LocalClockSource {
  std::function<double()> source;
};

}  // namespace

double LocalClock::NowSeconds() {
  ServiceRegistry* services = ServiceRegistry::Current();
  LocalClockSource* own = services ? services->Find<LocalClockSource>() : nullptr;
  if (own && own->source) return own->source();
  return SystemSeconds();
}

void LocalClock::SetSource(std::function<double()> source) {
  ServiceRegistry* services = ServiceRegistry::Current();
  // Without a current registry there is nowhere to keep the source, so it is dropped.
  if (!services) return;
  services->Get<LocalClockSource>().source = std::move(source);
}

double LocalClock::SystemSeconds() {
  double utc = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  return utc + static_cast<double>(ZoneOffset(static_cast<std::int64_t>(utc)));
}

std::int64_t LocalClock::ZoneOffset(std::int64_t utcSeconds) {
  // The C library's zone rules (TZ, else /etc/localtime); its tm_gmtoff already holds summer time.
  std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  // A failed conversion counts as zero offset, which makes the local reading equal UTC.
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<std::int64_t>(local.tm_gmtoff);
}

CivilDate LocalClock::DateOf(std::int64_t localSeconds) {
  using namespace std::chrono;
  // floor, not truncation, keeps readings before 1970 on the right day: -1 is 1969-12-31.
  const year_month_day ymd{floor<days>(sys_seconds{seconds{localSeconds}})};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::int64_t LocalClock::SecondsAt(CivilDate date, int hour, int minute, int second) {
  using namespace std::chrono;
  // 1970-01-02 at 01:00 gives 86400 + 3600 = 90000.
  const sys_days day{year{date.year} / month{static_cast<unsigned>(date.month)} /
                     std::chrono::day{static_cast<unsigned>(date.day)}};
  return duration_cast<seconds>(day.time_since_epoch()).count() + hour * 3600LL + minute * 60LL + second;
}

}  // namespace engine
