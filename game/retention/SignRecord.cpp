/*
 * Reads, checks and writes the sign-in progress in the settings store. The stamp decides whether
 * the saved progress counts: a missing or empty one leaves the day count as read, a valid one is
 * returned with it, and a damaged one clears both keys. Keys that belong together change inside
 * one transaction. Claims are compared by local day number, not by elapsed seconds.
 */
#include "game/retention/SignRecord.h"

#include <charconv>
#include <chrono>

#include "engine/core/LocalClock.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "game/profile/SavedInt.h"
#include "game/profile/UserModel.h"
#include "game/services/UtcClock.h"

namespace game {
namespace {

// Stamps from year 1 to year 9999: anything outside is not a moment a device clock gives.
const std::int64_t kEarliestStamp = engine::LocalClock::SecondsAt({1, 1, 1});
// Exclusive bound: the first second of year 10000 is already refused.
const std::int64_t kLatestStamp = engine::LocalClock::SecondsAt({10000, 1, 1});

// The floor rounds towards the past, also before 1970: 86399 gives day 0, 86400 gives day 1, and
// -1 gives day -1 where plain division would give 0.
std::int64_t LocalDayNumber(std::int64_t localSeconds) {
  using namespace std::chrono;
  return floor<days>(sys_seconds{seconds{localSeconds}}).time_since_epoch().count();
}

std::optional<std::int64_t> ParseSignStamp(const std::string& text) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parser stops at the first character that is no digit, so "123abc" yields 123 without an
  // error; only the end check turns it down.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < kEarliestStamp || value >= kLatestStamp) return std::nullopt;
  return value;
}

std::string DescribedStamp(const engine::StoredValue& v) {
  switch (v.type) {
    case engine::StoredValue::Type::Text:
      return "'" + v.text.substr(0, 40) + (v.text.size() > 40 ? "...'" : "'");
    case engine::StoredValue::Type::Int:
      return "the number " + std::to_string(v.integer) + " (not text)";
    case engine::StoredValue::Type::Float:
      return "a float (not text)";
    case engine::StoredValue::Type::Null:
      return "no value (NULL)";
    case engine::StoredValue::Type::Blob:
      return "binary data";
    case engine::StoredValue::Type::Missing:
      break;
  }
  return "nothing";
}

}  // namespace

SignRecord SignRecord::Read() {
  SignRecord record;
  record.day = ReadSavedInt(kSignDayKey, 0, {0, kDays});
  const engine::StoredValue stored = engine::Prefs::Peek(kSignDateKey);
  if (stored.type == engine::StoredValue::Type::Missing) return record;
  if (stored.type == engine::StoredValue::Type::Text) {
    if (stored.text.empty()) return record;
    if ((record.stamp = ParseSignStamp(stored.text))) return record;
  }
  engine::Log::Error(std::string("sign-in: saved '") + kSignDateKey + "' holds " + DescribedStamp(stored) +
                     ", not the time of a claim; the sign-in calendar starts again from day 1");
  engine::Prefs::Transaction([] {
    engine::Prefs::DeleteKey(kSignDayKey);
    engine::Prefs::DeleteKey(kSignDateKey);
  });
  // A new record, not the local one, whose day was read before the keys were cleared.
  return {};
}

void SignRecord::Store(int day, const std::string& stamp) {
  engine::Prefs::Transaction([&] {
    engine::Prefs::SetInt(kSignDayKey, day);
    engine::Prefs::SetString(kSignDateKey, stamp);
  });
}

std::int64_t SignRecord::Now() { return UtcClock::RoundSeconds(engine::LocalClock::NowSeconds()); }

// One second can be enough: a claim at 86399 allows the next at 86400, while one at 0 still blocks
// 86399.
bool SignRecord::AllowsClaim(std::int64_t last, std::int64_t now) {
  return LocalDayNumber(now) > LocalDayNumber(last);
}

bool SignRecord::SameDay(std::int64_t a, std::int64_t b) { return LocalDayNumber(a) == LocalDayNumber(b); }

void SignRecord::GrantPendingSkin() {
  if (!engine::Prefs::HasKey(kPendingSkinKey)) return;
  // The value -1 stands for no skin: nothing is unlocked, but the key is still removed below.
  const int index = ReadSavedInt(kPendingSkinKey, -1, {-1, 9999});
  engine::Prefs::Transaction([&] {
    UserModel& profile = UserModel::Instance();
    // Unlocking and clearing the key share the transaction, so the debt is not dropped without the
    // skin being stored.
    if (index >= 0 && !profile.IsUnlockSkin(index)) {
      engine::Log::Info("sign-in: granting skin " + std::to_string(index + 1) +
                        ", claimed before the last stop");
      profile.UnlockSkin(index);
    }
    engine::Prefs::DeleteKey(kPendingSkinKey);
  });
}

}  // namespace game
